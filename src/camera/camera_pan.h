#pragma once
// The play scene's camera control, on the main camera object next to the play controller.
//
// One finger turns the group being built about the model's centre marker; two fingers either
// pinch-zoom (by changing the field of view) or pan the camera within the plane z = 0 inside
// fixed bounds. Which of the two a two-finger frame does is debounced: the mode changes only
// after two frames of the other gesture with no frame of the current one between them, so a
// wobbling pinch does not pan and a drag whose fingers drift apart does not zoom. The mode is
// kept from one gesture to the next.
// Nothing happens while a panel is open over the play screen or while a widget holds the
// selection (a part button being pressed or dragged), so the scene's event system should be
// created before this component and update first.
//
// Every build, desktop included, reads touches: the per-frame step calls HandleTouch. The input
// layer already makes the left mouse button one finger, a right-drag a two-finger pan and the
// wheel or a Ctrl+left-drag a pinch, so a mouse goes through the very gestures of a touch screen
// (bounded pan and mode debounce included), and a touch screen on a desktop works as well.
// HandleMouse, the mouse-and-keyboard variant, stays callable but is not used: it reads only
// the mouse, so a touch screen could not turn or zoom, and its only pan is the unbounded arrow
// keys.

#include <array>
#include <cstdint>
#include <glm/vec2.hpp>
#include <glm/vec3.hpp>
#include <optional>

#include "platform/core/component.h"
#include "platform/core/ref.h"

namespace bloc {

class Camera;
class SceneObject;

// What the camera reads of the play controller on every frame: the object the player turns
// (the group being played or viewed, or the whole model in the completion view) and the pivot
// whose world position is the centre of the turn. The play controller implements it.
class CameraSubject {
 public:
  virtual ~CameraSubject() = default;
  virtual SceneObject* turnedObject() const = 0;
  virtual SceneObject* turnPivot() const = 0;
  // The axis a sideways drag turns about: the model's own upright as it rests, so a model that
  // leans toward the player spins on its feet instead of tipping over. The world's vertical
  // for a model that stands upright.
  virtual glm::vec3 turnUpright() const { return {0.0f, 1.0f, 0.0f}; }
};

class CameraPan final : public Component {
 public:
  // Two-finger mode switch debounce: frames of the other gesture seen in a row.
  int32_t percsionFactor = 0;
  bool isPanning = false;  // two-finger mode: false zooms, true pans
  float panSpeed = 0.0f;
  // Half-extents of the pan area: x in [-b0, b0], y in [-b1, b1], world units.
  std::array<int32_t, 2> cameraPositionBounds{};
  float zoomSpeedTouch = 0.0f;
  float zoomSpeedMouse = 0.0f;
  // Field-of-view limits in degrees: minimum, maximum.
  std::array<int32_t, 2> cameraZoomBounds{};
  bool isRotating = false;
  // Finger positions of the last two-finger frame; none before the first one.
  std::optional<std::array<glm::vec2, 2>> perviousZoomPositions;
  float rotationSpeed = 0.0f;  // degrees per pixel
  glm::vec2 currentTouch{0.0f};
  glm::vec2 startTouch{0.0f};
  glm::vec2 perviousTouch{0.0f};
  Ref<Camera> cam;
  // The play controller: a component that implements CameraSubject.
  Ref<Component> gameManager;

  // A one-finger turn inside this many pixels of where it began, per axis, turns nothing.
  static constexpr float kTurnDeadZone = 3.0f;
  // World units per frame that an arrow key pans.
  static constexpr float kKeyPanStep = 0.1f;

  void HandleTouch();
  void rotateCharacter();
  void zoomingAndPanning();
  // Narrows the field of view for a positive offset, in proportion to the current one.
  void ZoomCamera(float offset, float speed);
  // Moves the camera against a screen movement in pixels, so the scene follows the fingers.
  void panning(glm::vec2 directionVector);
  void HandleMouse();
  void panningthroughKeys();

 protected:
  void update() override;

 private:
  const CameraSubject* subject() const;
};

}  // namespace bloc
