#pragma once
// One piece of an assembly that can be shown exploded: it moves, turns and scales relative to
// its parent between its assembled pose (initial) and its exploded pose (final).

#include <glm/gtc/quaternion.hpp>
#include <glm/vec3.hpp>

#include "platform/core/component.h"

namespace bloc {

struct TransformParams {
  glm::vec3 Position{0.0f};
  glm::quat Rotation{1.0f, 0.0f, 0.0f, 0.0f};
  glm::vec3 Scale{1.0f};
};

class ExplodePart final : public Component {
 public:
  TransformParams m_finalTransform;
  TransformParams m_initialTransform;

  const TransformParams& FinalTransform() const { return m_finalTransform; }
  void setFinalTransform(const TransformParams& pose) { m_finalTransform = pose; }
  const TransformParams& InitialTransform() const { return m_initialTransform; }
  void setInitialTransform(const TransformParams& pose) { m_initialTransform = pose; }

  // 0 puts the piece in its assembled pose, 1 in its exploded one; values outside are clamped.
  void ApplyExplodeOffset(float offset);
};

}  // namespace bloc
