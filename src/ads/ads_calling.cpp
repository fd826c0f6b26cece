#include "ads/ads_calling.h"

#include <exception>
#include <string>

#include "platform/core/engine.h"
#include "platform/core/log.h"

namespace bloc {

void AdsCalling::googleInterstitialAds() {
  // Leaving a screen must never hang on an ad: whatever goes wrong here is only noted.
  try {
    if (SceneObject* ads = engine().find(kAdsObjectName)) ads->sendMessage(kInterstitialMessage);
  } catch (const std::exception& e) {
    Log::info(std::string("No interstitial: ") + e.what(), &object());
  }
}

void AdsCalling::rewardVideoAds() { engine().sendMessage(kAdsObjectName, kInterstitialMessage); }

}  // namespace bloc
