/*
 * Blends local position, rotation and scale between two stored poses by one shared factor; slerp
 * turns the rotation at an even rate as the factor grows.
 */
#include "camera/explode_part.h"

#include <algorithm>
#include <glm/common.hpp>

#include "platform/core/transform.h"

namespace bloc {

void ExplodePart::ApplyExplodeOffset(float offset) {
  const float t = std::clamp(offset, 0.0f, 1.0f);
  transform().setLocal(glm::mix(m_initialTransform.Position, m_finalTransform.Position, t),
                       glm::slerp(m_initialTransform.Rotation, m_finalTransform.Rotation, t),
                       glm::mix(m_initialTransform.Scale, m_finalTransform.Scale, t));
}

}  // namespace bloc
