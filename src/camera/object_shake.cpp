#include "camera/object_shake.h"

#include "platform/core/random.h"
#include "platform/core/transform.h"
#include "platform/ui/debug_ui.h"

namespace bloc {

void ObjectShake::Shake() {
  originPosition = transform().position();
  originRotation = transform().rotation();
  temp_shake_intensity = shake_intensity;
}

void ObjectShake::update() {
  if (temp_shake_intensity > 0.0f) {
    const float i = temp_shake_intensity;
    transform().setPosition(originPosition + Random::insideUnitSphere() * i);
    // Each component of the quaternion is nudged on its own, then made unit again.
    glm::quat shaken = originRotation;
    shaken.x += Random::range(-i, i) * 0.2f;
    shaken.y += Random::range(-i, i) * 0.2f;
    shaken.z += Random::range(-i, i) * 0.2f;
    shaken.w += Random::range(-i, i) * 0.2f;
    transform().setRotation(glm::normalize(shaken));
    temp_shake_intensity -= shake_decay;
  }
  // The button after the frame's shake step: a press starts the shake on the next frame.
  if (DebugUi* ui = DebugUi::current(); ui && ui->buttonAt("Shake", {20, 40, 80, 20})) Shake();
}

}  // namespace bloc
