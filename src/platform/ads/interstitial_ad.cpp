/*
 * Loads go to the ad network, which answers through finishLoad(); a fill sets the flag that show()
 * tests before raising the event, so a handler may call show() at once.
 */
#include "platform/ads/interstitial_ad.h"

namespace bloc {

std::shared_ptr<InterstitialAd> InterstitialAd::create(std::string unitId) {
  return std::shared_ptr<InterstitialAd>(new InterstitialAd(std::move(unitId)));
}

void InterstitialAd::loadAd(const AdRequest& request) {
  // Passed weakly, so a pending load does not by itself keep the ad alive.
  AdNetwork::instance().load(weak_from_this(), AdKind::Interstitial, request);
}

void InterstitialAd::show() {
  if (isLoaded()) AdNetwork::instance().showInterstitial(shared_from_this());
}

void InterstitialAd::finishLoad(bool filled, const std::string& message) {
  if (filled) {
    loaded_ = true;
    onAdLoaded.raise(this, {});
  } else {
    onAdFailedToLoad.raise(this, {message});
  }
}

}  // namespace bloc
