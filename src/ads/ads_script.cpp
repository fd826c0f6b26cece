/*
 * Forwards banner, interstitial and rewarded video calls to the wrapper in `ads`, and skips them
 * while that reference is empty. start() makes this object `current` and sets off the first
 * requests; afterwards update() polls two atomic flags and asks for a replacement ad when it finds
 * one raised. The static helpers reach the same object through `current`.
 */
#include "ads/ads_script.h"

#include "ads/ads_demo_script.h"
#include "platform/core/engine.h"

namespace bloc {

Ref<Ads_Script> Ads_Script::current;
std::atomic<bool> Ads_Script::Banner_Shown{false};
std::atomic<bool> Ads_Script::IsBanner_Loaded{false};
std::atomic<bool> Ads_Script::Interstitial_Shown{false};
std::atomic<bool> Ads_Script::Reward_Video_Shown{false};
std::atomic<bool> Ads_Script::DontShowOnLoad1{false};
std::atomic<bool> Ads_Script::DontShowOnLoad2{true};
std::atomic<bool> Ads_Script::rewardInterstitalAd{false};

const MethodTable& Ads_Script::methods() const {
  // Built once, on the first call, and shared by all instances. The names start() hands to
  // invoke() are entries here, so a rename has to change both.
  static const MethodTable table = MethodTable::of<Ads_Script>()
                                       .add("RequestBanner1", &Ads_Script::RequestBanner1)
                                       .add("RequestBanner2", &Ads_Script::RequestBanner2)
                                       .add("ShowBanner1", &Ads_Script::ShowBanner1)
                                       .add("ShowBanner2", &Ads_Script::ShowBanner2)
                                       .add("HideBanner1", &Ads_Script::HideBanner1)
                                       .add("HideBanner2", &Ads_Script::HideBanner2)
                                       .add("Show_Interstitial_Ads", &Ads_Script::Show_Interstitial_Ads);
  return table;
}

void Ads_Script::start() {
  current = this;
  engine().keepAcrossScenes(object());
  invoke("RequestBanner1", 0.5f);
  invoke("ShowBanner1", 1.0f);
  if (ads) ads->RequestInterstitial();
}

void Ads_Script::update() {
  if (!ads) return;
  // exchange reads and clears the flag in one step, so a raise from another thread cannot fall
  // between a read and a separate write. Two raises before one update lead to a single request.
  // While `ads` is empty the return above leaves the flags raised for later.
  if (Interstitial_Shown.exchange(false)) ads->RequestInterstitial();
  if (Reward_Video_Shown.exchange(false)) ads->RequestRewardBasedVideo();
}

void Ads_Script::RequestBanner1() {
  if (ads) ads->RequestBanner1();
}

void Ads_Script::RequestBanner2() {
  if (ads) ads->RequestBanner2();
}

void Ads_Script::ShowBanner1() {
  if (ads) ads->ShowBanner1();
  // Changes even when `ads` is empty: the flag records the last show or hide call, not what is on
  // screen.
  DontShowOnLoad1 = false;
}

void Ads_Script::ShowBanner2() {
  if (ads) ads->ShowBanner2();
  DontShowOnLoad2 = false;
}

void Ads_Script::HideBanner1() {
  if (ads) ads->HideBanner1();
  DontShowOnLoad1 = true;
}

void Ads_Script::HideBanner2() {
  if (ads) ads->HideBanner2();
  DontShowOnLoad2 = true;
}

bool Ads_Script::IsInterReady() const { return ads && ads->isInterReady(); }

void Ads_Script::Show_Interstitial_Ads() {
  if (ads) ads->ShowInterstitial();
}

void Ads_Script::Show_Video_Ads() {
  if (ads) ads->ShowInterstitial();
}

void Ads_Script::ShowFullScreenAd() {
  if (IsInterReady()) {
    Show_Interstitial_Ads();
  } else {
    Show_Video_Ads();
  }
}

bool Ads_Script::ShowRewardedVideoAd() {
  if (!ads) return true;
  if (ads->checkIsVideoLoaded()) {
    ads->ShowRewardBasedVideo();
  } else if (IsInterReady()) {
    // Raised before the show call, so it is already true for anything that runs during it.
    rewardInterstitalAd = true;
    ads->ShowInterstitial();
  }
  return true;
}

bool Ads_Script::interstitialReady() { return current && current->IsInterReady(); }

bool Ads_Script::rewardedVideoReady() {
  return current && current->ads && current->ads->checkIsVideoLoaded();
}

bool Ads_Script::showRewardedVideo() { return current && current->ShowRewardedVideoAd(); }

void Ads_Script::resetFlags() {
  Banner_Shown = false;
  IsBanner_Loaded = false;
  Interstitial_Shown = false;
  Reward_Video_Shown = false;
  DontShowOnLoad1 = false;
  DontShowOnLoad2 = true;
  rewardInterstitalAd = false;
}

}  // namespace bloc
