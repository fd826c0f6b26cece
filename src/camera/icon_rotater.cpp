/*
 * Multiplies a fixed turn onto the right of the local rotation, which keeps the axis the object's
 * own.
 */
#include "camera/icon_rotater.h"

#include <glm/gtc/quaternion.hpp>

#include "platform/core/transform.h"

namespace bloc {

void IconRotater::update() {
  const glm::quat step = glm::angleAxis(glm::radians(kDegreesPerFrame), glm::vec3(0.0f, 0.0f, 1.0f));
  transform().setLocalRotation(transform().localRotation() * step);
}

}  // namespace bloc
