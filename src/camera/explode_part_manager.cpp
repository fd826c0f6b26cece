/*
 * Animates an assembly by moving a time value between 0 and m_animationTime, easing it and passing
 * it to the pieces that awake collected. A key release in update flips the direction and replaces
 * the running routine. The progress lives in the component, not in the routine, so the new one
 * carries on from the pose already reached.
 */
#include "camera/explode_part_manager.h"

#include <algorithm>
#include <cmath>
#include <glm/gtc/constants.hpp>

#include "camera/explode_part.h"
#include "platform/core/engine.h"
#include "platform/core/scene_object.h"
#include "platform/input/input.h"

namespace bloc {

void ExplodePartManager::awake() {
  m_animationProgress = 0.0f;
  // Starting in Reverse makes the first key release flip to Forward.
  m_currentDirection = AnimationDirection::Reverse;
  m_explodeParts.clear();
  for (ExplodePart* part : object().getComponentsInChildren<ExplodePart>(true))
    m_explodeParts.emplace_back(*part);
}

void ExplodePartManager::update() {
  if (!Input::getKeyUp(m_key)) return;
  m_currentDirection = m_currentDirection == AnimationDirection::Forward ? AnimationDirection::Reverse
                                                                         : AnimationDirection::Forward;
  // Two routines at once would both advance the same progress.
  if (running_ != 0) stopRoutine(running_);
  running_ = startRoutine(PlayExplodeAnimation());
}

void ExplodePartManager::ApplyExplodeOffset(float offset) {
  for (const Ref<ExplodePart>& part : m_explodeParts) {
    if (part) part->ApplyExplodeOffset(offset);
  }
}

float ExplodePartManager::EaseInOutSine(float value) {
  // Maps 0 to 0, 0.25 to about 0.15, 0.5 to 0.5 and 1 to 1.
  return -0.5f * (std::cos(glm::pi<float>() * value) - 1.0f);
}

void ExplodePartManager::applyProgress() {
  // An animation of no length jumps to the end it heads for, instead of dividing by zero.
  const float t = m_animationTime > 0.0f ? m_animationProgress / m_animationTime
                                         : (m_currentDirection == AnimationDirection::Forward ? 1.0f : 0.0f);
  ApplyExplodeOffset(EaseInOutSine(t));
}

Routine ExplodePartManager::PlayExplodeAnimation() {
  applyProgress();
  // The routine cannot finish before this wait, so its reset of running_ comes after update has
  // stored the id.
  co_await nextFrame();
  const float end = std::max(m_animationTime, 0.0f);
  for (;;) {
    const float step = engine().deltaTime();
    m_animationProgress += m_currentDirection == AnimationDirection::Forward ? step : -step;
    if (m_animationProgress <= 0.0f || m_animationProgress >= end) {
      // Cuts off the overshoot of the last frame: 1.01 of 1 second becomes exactly 1.
      m_animationProgress = std::clamp(m_animationProgress, 0.0f, end);
      applyProgress();
      running_ = 0;
      co_return;
    }
    applyProgress();
    co_await nextFrame();
  }
}

}  // namespace bloc
