// The start-up scene. Its first job is to install the level files, before any level can be
// opened; the home screen's own objects are added to it by the front-end.

#include "level/move_json.h"
#include "platform/core/engine.h"
#include "scenes/scenes.h"

namespace bloc {

void buildHomeScene(Engine& engine) {
  MoveJSON& installer = engine.createObject("MoveJSON").addComponent<MoveJSON>();
  makeInstallPanel(engine, installer);
  createAdsObject(engine);
}

}  // namespace bloc
