/*
 * Turns button, motion and wheel calls into finger operations queued on the shared tracker, with
 * at most one gesture running at a time. A plain left press becomes a single finger; the other
 * gestures drive a pair held as a centre and a spacing. Button gestures queue their moves as calls
 * arrive, while a wheel pinch only collects notches that beginFrame plays out over later frames.
 */
#include "platform/input/mouse_touches.h"

#include <algorithm>

#include "platform/input/desktop_gestures.h"

namespace bloc {
namespace {

namespace dg = desktop_gestures;

// The source is part of the key, so id 0 here cannot collide with a real finger's id 0.
constexpr PointerKey kMouseFinger{PointerKey::Source::Mouse, 0};
constexpr std::array<PointerKey, 2> kEmulatedFingers{PointerKey{PointerKey::Source::Emulated, 0},
                                                     PointerKey{PointerKey::Source::Emulated, 1}};

}  // namespace

void MouseTouches::setEmulation(bool on) {
  if (on == emulation_) return;
  // A single mouse finger does not depend on the switch and carries on.
  if (!on && gesture_ != Gesture::None && gesture_ != Gesture::Finger) {
    // Read before endTwoFingers resets the owner to -1; a wheel pinch has no button to mark.
    if (owner_ >= 0) ignored_[owner_] = true;
    endTwoFingers(true);
  }
  emulation_ = on;
}

void MouseTouches::buttonDown(int button, glm::vec2 position) {
  pointer_ = position;
  if (gesture_ != Gesture::None) {
    ignored_[button] = true;
    return;
  }
  // With emulation off, holding control changes nothing and the press is a plain finger.
  if (button == kMouseLeft && !(emulation_ && control_)) {
    gesture_ = Gesture::Finger;
    owner_ = button;
    tracker_.down(kMouseFinger, position);
  } else if (button == kMouseLeft) {
    startTwoFingers(Gesture::DragPinch, button, position);
  } else if (button == kMouseRight && emulation_) {
    startTwoFingers(Gesture::Pan, button, position);
  }
}

void MouseTouches::buttonUp(int button, glm::vec2 position) {
  pointer_ = position;
  if (ignored_[button]) {
    ignored_[button] = false;
    return;
  }
  if (button != owner_) return;
  if (gesture_ == Gesture::Finger) {
    tracker_.up(kMouseFinger, position);
    gesture_ = Gesture::None;
    owner_ = -1;
  } else {
    // Brings centre or spacing up to the release point first, so both fingers lift from where the
    // drag really ended.
    moved(position);
    endTwoFingers(false);
  }
}

void MouseTouches::moved(glm::vec2 position) {
  pointer_ = position;
  switch (gesture_) {
    case Gesture::Finger:
      tracker_.move(kMouseFinger, position);
      break;
    case Gesture::Pan:
      centre_ = position;
      moveTwoFingers();
      break;
    case Gesture::DragPinch:
      // Measured from the press height instead of summed per event, so repeated moves build up no
      // error; sideways motion has no effect.
      spacing_ = std::max(dg::kMinSpacing, dg::kSpacing + (position.y - anchorY_) * dg::kDragSpreadPerPixel);
      moveTwoFingers();
      break;
    case Gesture::WheelPinch:
    case Gesture::None:
      break;
  }
}

void MouseTouches::wheel(float notches) {
  if (!emulation_ || notches == 0.0f) return;
  // Starting zeroes wheelSpread_, so it has to come before the notches are added. Notches during a
  // button gesture are dropped.
  if (gesture_ == Gesture::None) startTwoFingers(Gesture::WheelPinch, -1, pointer_);
  if (gesture_ == Gesture::WheelPinch) wheelSpread_ += notches * dg::kWheelNotchSpread;
}

void MouseTouches::beginFrame() {
  if (gesture_ != Gesture::WheelPinch) return;
  // The tracker has yet to apply the queued downs; a move now would merge into Began, whose delta
  // is zero, and that spread would go unseen.
  if (wheelStarted_) {
    wheelStarted_ = false;
    return;
  }
  if (wheelSpread_ == 0.0f) {
    endTwoFingers(false);
    return;
  }
  // A spread of 2.5 times the limit plays as steps of 1, 1 and 0.5 limits, and the frame after
  // that lifts the fingers. The last step is the remainder itself, so the spread reaches exactly
  // zero.
  const float step = std::clamp(wheelSpread_, -dg::kWheelSpreadPerFrame, dg::kWheelSpreadPerFrame);
  wheelSpread_ -= step;
  spacing_ += step;
  if (spacing_ <= dg::kMinSpacing) {
    // The fingers cannot get any closer: the rest of the notches would only hold them still.
    spacing_ = dg::kMinSpacing;
    wheelSpread_ = 0.0f;
  }
  moveTwoFingers();
}

// Queues no up or cancel, so fingers already down stay in the tracker unless it is cleared too.
void MouseTouches::clear() {
  control_ = false;
  gesture_ = Gesture::None;
  owner_ = -1;
  ignored_ = {};
  pointer_ = glm::vec2(0.0f);
  wheelSpread_ = 0.0f;
  wheelStarted_ = false;
}

void MouseTouches::startTwoFingers(Gesture gesture, int button, glm::vec2 centre) {
  gesture_ = gesture;
  owner_ = button;
  centre_ = centre;
  anchorY_ = centre.y;
  spacing_ = dg::kSpacing;
  wheelSpread_ = 0.0f;
  wheelStarted_ = gesture == Gesture::WheelPinch;
  for (int side = 0; side < 2; ++side) tracker_.down(kEmulatedFingers[side], fingerPosition(side));
}

void MouseTouches::moveTwoFingers() {
  for (int side = 0; side < 2; ++side) tracker_.move(kEmulatedFingers[side], fingerPosition(side));
}

void MouseTouches::endTwoFingers(bool canceled) {
  for (int side = 0; side < 2; ++side) {
    if (canceled) {
      tracker_.cancel(kEmulatedFingers[side], fingerPosition(side));
    } else {
      tracker_.up(kEmulatedFingers[side], fingerPosition(side));
    }
  }
  gesture_ = Gesture::None;
  owner_ = -1;
}

// With the centre at x 300 and a spacing of 100, side 0 is at 250 and side 1 at 350, both at the
// centre's height.
glm::vec2 MouseTouches::fingerPosition(int side) const {
  const float half = spacing_ * 0.5f;
  return centre_ + glm::vec2(side == 0 ? -half : half, 0.0f);
}

}  // namespace bloc
