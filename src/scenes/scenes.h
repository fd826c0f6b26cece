#pragma once
// Every scene of the game, registered by name with the engine.

namespace bloc {

class Engine;

void registerScenes(Engine& engine);

// Scene builders, one file each.
void buildHomeScene(Engine& engine);

}  // namespace bloc
