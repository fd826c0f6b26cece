#include "scenes/scenes.h"

#include "platform/core/engine.h"

namespace bloc {

void registerScenes(Engine& engine) { engine.registerScene("Home", buildHomeScene); }

}  // namespace bloc
