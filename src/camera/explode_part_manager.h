#pragma once
// Explodes and collapses an assembly: each release of the toggle key turns the animation
// round, from wherever it is, and plays it toward the exploded pose (Forward) or the
// assembled one (Reverse) with a sine ease at both ends. It drives every ExplodePart on its
// object and below, inactive ones included, found when it is created.

#include <vector>

#include "camera/explode_part.h"
#include "platform/core/component.h"
#include "platform/core/ref.h"
#include "platform/input/input_event.h"

namespace bloc {

enum class AnimationDirection { Forward = 0, Reverse = 1 };

class ExplodePartManager final : public Component {
 public:
  float m_animationTime = 1.0f;
  Key m_key = Key::E;
  float m_animationProgress = 0.0f;
  AnimationDirection m_currentDirection = AnimationDirection::Reverse;
  // Pieces destroyed since (a tool rebuilding its groups) drop out by themselves.
  std::vector<Ref<ExplodePart>> m_explodeParts;

  // Puts every piece at `offset` between assembled (0) and exploded (1).
  void ApplyExplodeOffset(float offset);
  static float EaseInOutSine(float value);
  Routine PlayExplodeAnimation();

 protected:
  void awake() override;
  void update() override;

 private:
  // Shows the pose of the current progress.
  void applyProgress();

  RoutineId running_ = 0;
};

}  // namespace bloc
