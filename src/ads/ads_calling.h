#pragma once
// The base of the scene controllers that show ads: it asks the process-wide ads object for an
// interstitial by message, so a controller never needs a link to that object.

#include "platform/core/component.h"

namespace bloc {

class AdsCalling : public Component {
 public:
  // Shows an interstitial if one is loaded. Never fails: without an ads object (or with one
  // that fails) the caller simply goes on.
  void googleInterstitialAds();
  // The same message for the paint-bucket offer, without the guard: a missing ads object is
  // logged as an error.
  void rewardVideoAds();

  static constexpr const char* kAdsObjectName = "Ads";
  static constexpr const char* kInterstitialMessage = "Show_Interstitial_Ads";
};

}  // namespace bloc
