#pragma once
// Shakes its object: each frame of a shake puts it at a random point around where the shake
// began and tilts it at random, by an intensity that falls by a fixed step per frame. The
// debug UI (the authoring window, debug builds) shows a "Shake" button for it; players never
// see one.

#include <glm/gtc/quaternion.hpp>
#include <glm/vec3.hpp>

#include "platform/core/component.h"

namespace bloc {

class ObjectShake final : public Component {
 public:
  glm::vec3 originPosition{0.0f};
  glm::quat originRotation{1.0f, 0.0f, 0.0f, 0.0f};
  float shake_decay = 0.002f;
  float shake_intensity = 0.3f;
  float temp_shake_intensity = 0.0f;

  // Starts a shake from the object's pose now, at full intensity, even during one.
  void Shake();

 protected:
  void update() override;
};

}  // namespace bloc
