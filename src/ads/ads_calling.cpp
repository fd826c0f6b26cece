#include "ads/ads_calling.h"

#include "platform/core/engine.h"

namespace bloc {

void AdsCalling::googleInterstitialAds() {
  // Leaving a screen never waits on an ad: without the ads object nothing happens, and an ad
  // that fails is logged by the message call and goes no further.
  if (SceneObject* ads = engine().find(kAdsObjectName)) ads->sendMessage(kInterstitialMessage);
}

void AdsCalling::rewardVideoAds() { engine().sendMessage(kAdsObjectName, kInterstitialMessage); }

}  // namespace bloc
