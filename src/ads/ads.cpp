#include "ads/ads.h"

#include "ads/ads_script.h"
#include "level/global_values.h"
#include "platform/core/engine.h"
#include "platform/core/log.h"

namespace bloc {

void Ads::start() {
  if (GlobalValues::adsActive) return;
  if (!myAds) {
    Log::error("The ads creator has no ads template; no ads this session");
    return;
  }
  SceneObject& ads = engine().instantiate(*myAds);
  ads.setName(Ads_Script::kObjectName);
  // Kept from the moment it exists: a scene that loads another in its first frame would
  // otherwise take the ads object with it before the scheduler's start could keep it.
  engine().keepAcrossScenes(ads);
  GlobalValues::adsActive = true;
}

}  // namespace bloc
