// The ads object's template and its creator. The creator makes the ads object once per
// process (the first scene that has one); the object then lives across every scene.

#include "ads/ads.h"
#include "ads/ads_demo_script.h"
#include "ads/ads_script.h"
#include "platform/core/engine.h"
#include "scenes/scenes.h"

namespace bloc {

SceneObject& createAdsObject(Engine& engine) {
  Engine::BuildScope building(engine);
  SceneObject& pattern = engine.createTemplate("Ads Template");
  AdsDemoScript& wrapper = pattern.addComponent<AdsDemoScript>();
  pattern.addComponent<Ads_Script>().ads = wrapper;
  SceneObject& creator = engine.createObject("Ads Creator");
  creator.addComponent<Ads>().myAds = pattern;
  return creator;
}

}  // namespace bloc
