#pragma once
// The ad scheduler: it lives on the ads object with the wrapper (AdsDemoScript), puts banner
// slot 1 on screen shortly after start, keeps one interstitial and one rewarded video loaded
// by asking for a new one after each is shown, and gives the screens their show calls.
//
// `current` is empty until the ads object exists and again once it is gone; the static
// helpers below answer "not ready" (and show nothing) then, so a screen never has to check.

#include <atomic>

#include "platform/core/component.h"
#include "platform/core/ref.h"

namespace bloc {

class AdsDemoScript;

class Ads_Script : public Component {
 public:
  Ref<AdsDemoScript> ads;
  bool isBannerVisible1 = false;
  bool isBannerVisible2 = false;

  static Ref<Ads_Script> current;
  static std::atomic<bool> Banner_Shown;
  static std::atomic<bool> IsBanner_Loaded;
  static std::atomic<bool> Interstitial_Shown;
  static std::atomic<bool> Reward_Video_Shown;
  static std::atomic<bool> DontShowOnLoad1;
  static std::atomic<bool> DontShowOnLoad2;
  static std::atomic<bool> rewardInterstitalAd;

  // Names the engine calls by.
  static constexpr const char* kObjectName = "Ads";

  void RequestBanner1();
  void RequestBanner2();
  void ShowBanner1();
  void ShowBanner2();
  void HideBanner1();
  void HideBanner2();

  bool IsInterReady() const;
  void Show_Interstitial_Ads();
  void Show_Video_Ads();
  void ShowFullScreenAd();
  // Shows the rewarded video, else an interstitial in its place (which pays on close), else
  // nothing. Always true.
  bool ShowRewardedVideoAd();

  // Safe with or without an ads object.
  static bool interstitialReady();
  static bool rewardedVideoReady();
  static bool rewardedOrInterstitialReady() { return rewardedVideoReady() || interstitialReady(); }
  // ShowRewardedVideoAd of `current`; false when there is no ads object.
  static bool showRewardedVideo();

  // Tests: the flags back to their process-start values.
  static void resetFlags();

  const MethodTable& methods() const override;

 protected:
  void start() override;
  void update() override;
};

}  // namespace bloc
