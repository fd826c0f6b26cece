#pragma once
// The play screen's own controls (UIManager) and the scene's sharing service: the side buttons
// (home, paint buckets, share, save), the paint-bucket panel, the alert line and the camera
// that draws the fireworks over the model. Scene data, like the rest of the play scene.

#include <cstdint>

namespace bloc {

class Engine;
class GameManager;
class SceneObject;
class UIManager;

// The fireworks live in a layer of their own, drawn by their own camera, so a picture of the
// model can leave them out by hiding that camera.
inline constexpr std::int32_t kFireworksLayer = 8;

// The controls' object and the sharing service, before any button is wired to them.
UIManager& makeUiManager(Engine& engine);
// The rest, once the play screen's bars, strip and icons stand under `canvas`.
void makePlayControls(SceneObject& canvas, GameManager& game, UIManager& ui);

}  // namespace bloc
