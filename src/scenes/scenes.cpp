/*
 * Gives the engine a name and a builder function for each of three scenes.
 */
#include "scenes/scenes.h"

#include "platform/core/engine.h"

namespace bloc {

void registerScenes(Engine& engine) {
  engine.registerScene("Home", buildHomeScene);
  engine.registerScene("Main", buildMainScene);
  engine.registerScene("Gallery", buildGalleryScene);
}

}  // namespace bloc
