/*
 * Passes load and show requests for the single rewarded video to the ad network, and turns a
 * load's outcome into the loaded flag and an event.
 */
#include "platform/ads/rewarded_video_ad.h"

namespace bloc {

RewardBasedVideoAd& RewardBasedVideoAd::instance() {
  static RewardBasedVideoAd video;
  return video;
}

void RewardBasedVideoAd::loadAd(const AdRequest& request, const std::string& /*unitId*/) {
  // self_ has an empty deleter, so letting go of it never deletes the static instance.
  AdNetwork::instance().load(self_, AdKind::RewardedVideo, request);
}

void RewardBasedVideoAd::show() {
  if (isLoaded()) AdNetwork::instance().showRewardedVideo(*this);
}

void RewardBasedVideoAd::finishLoad(bool filled, const std::string& message) {
  if (filled) {
    // Set before the event, so a handler that calls show() passes the isLoaded() test.
    loaded_ = true;
    onAdLoaded.raise(this, {});
  } else {
    onAdFailedToLoad.raise(this, {message});
  }
}

void RewardBasedVideoAd::reset() {
  loaded_ = false;
  onAdLoaded.clear();
  onAdFailedToLoad.clear();
  onAdOpening.clear();
  onAdStarted.clear();
  onAdRewarded.clear();
  onAdClosed.clear();
  onAdLeavingApplication.clear();
}

}  // namespace bloc
