#pragma once
// The finger the tutorial clip shows. The game draws none, so a soft round marker on a canvas
// over the whole screen follows the finger the recorder injects, a ring spreads from each
// press, and a veil over everything fades the clip's end into its start. None of it takes
// touches, so the injected finger reaches the game beneath.

#include <glm/vec2.hpp>

#include "platform/core/ref.h"

namespace bloc {

class CanvasGroup;
class Engine;
class Image;
class SceneObject;

// Where the finger is (screen pixels, bottom-left origin), how far it presses down and how
// much of it shows (both 0 to 1).
struct FingerPose {
  glm::vec2 where{0.0f};
  float pressed = 0.0f;
  float shown = 0.0f;
};

class FingerMarker {
 public:
  // Builds the overlay in the current scene, hidden.
  explicit FingerMarker(Engine& engine);

  void show(const FingerPose& pose);
  // The ring `age` seconds after a press at `where`; gone once it has spread.
  void ripple(glm::vec2 where, float age);
  // 0 leaves the screen clear, 1 covers it.
  void veil(float amount);

 private:
  Ref<SceneObject> finger_;
  Ref<CanvasGroup> fingerLook_;
  Ref<Image> ripple_;
  Ref<Image> veil_;
};

}  // namespace bloc
