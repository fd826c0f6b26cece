/*
 * Plays a timed list of keys as one finger, sending input events and returning the pose to draw.
 * Each call to advance first delivers the keys whose time has come, in order, then eases between
 * the last one reached and the next. It needs at least one key, and time that does not run
 * backwards, since passed keys are not revisited.
 */
#include "finger_script.h"

#include <glm/common.hpp>
#include <utility>

#include "platform/input/input.h"

namespace bloc {
namespace {

// Any id will do; the game follows whichever finger goes down first.
constexpr int kFinger = 7;

float smooth(float t) {
  t = glm::clamp(t, 0.0f, 1.0f);
  return t * t * (3.0f - 2.0f * t);
}

}  // namespace

FingerScript::FingerScript(std::vector<FingerKey> keys) : keys_(std::move(keys)), places_(keys_.size()) {}

// Asks each key for its place once and keeps the answer, so a target that moves later does not
// bend the path.
glm::vec2 FingerScript::place(std::size_t key) {
  if (!places_[key]) places_[key] = keys_[key].where();
  return *places_[key];
}

void FingerScript::arrive(std::size_t key) {
  const glm::vec2 here = place(key);
  if (keys_[key].down != down_) {
    down_ = keys_[key].down;
    Input::handleEvent(down_ ? InputEvent::fingerDown(kFinger, here) : InputEvent::fingerUp(kFinger, here));
    if (down_) lastPress_ = FingerPress{keys_[key].at, here};
  } else if (down_ && here != sent_) {
    Input::handleEvent(InputEvent::fingerMove(kFinger, here));
  }
  sent_ = here;
  // Where it goes next is looked up now, when it sets off.
  if (key + 1 < keys_.size()) place(key + 1);
}

FingerPose FingerScript::advance(float t) {
  while (next_ < keys_.size() && keys_[next_].at <= t) arrive(next_++);
  if (next_ == 0) return {place(0), keys_[0].down ? 1.0f : 0.0f, keys_[0].shown};
  const FingerKey& from = keys_[next_ - 1];
  if (next_ == keys_.size()) return {place(next_ - 1), from.down ? 1.0f : 0.0f, from.shown};

  const FingerKey& to = keys_[next_];
  // The loop above leaves from.at <= t < to.at, so the divisor is positive. A quarter of the way
  // gives f = 0.156.
  const float f = smooth((t - from.at) / (to.at - from.at));
  const FingerPose pose{glm::mix(place(next_ - 1), place(next_), f),
                        glm::mix(from.down ? 1.0f : 0.0f, to.down ? 1.0f : 0.0f, f),
                        glm::mix(from.shown, to.shown, f)};
  if (down_ && pose.where != sent_) {
    Input::handleEvent(InputEvent::fingerMove(kFinger, pose.where));
    sent_ = pose.where;
  }
  return pose;
}

}  // namespace bloc
