#pragma once
// Every scene of the game, registered by name with the engine.

namespace bloc {

class Engine;
class MoveJSON;
class SceneObject;

void registerScenes(Engine& engine);

// Scene builders, one file each.
void buildHomeScene(Engine& engine);
void buildMainScene(Engine& engine);
void buildGalleryScene(Engine& engine);

// Objects that several scenes create.
SceneObject& createMusicObject(Engine& engine);
// Owned by the current scene; the home screen copies it on the first visit of a process.
SceneObject& createMusicTemplate(Engine& engine);
// The start-up scene's panel that shows the level installation's progress.
void makeInstallPanel(Engine& engine, MoveJSON& installer);
// The creator of the process's ads object; the object itself is made once, by the first one.
SceneObject& createAdsObject(Engine& engine);
// The process's object that takes files dropped onto the window, made once by the first scene
// that asks.
SceneObject& createMyModelsObject(Engine& engine);
// Owned by the current scene; copies start inactive and open with openTutorialPanel.
SceneObject& createTutorialPanelTemplate(Engine& engine);

}  // namespace bloc
