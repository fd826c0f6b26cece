#pragma once
// Makes touches out of the mouse: the left button as one finger and, when switched on, the
// desktop two-finger gestures described in desktop_gestures.h.

#include <array>
#include <glm/vec2.hpp>

#include "platform/input/input_event.h"
#include "platform/input/touch_tracker.h"

namespace bloc {

class MouseTouches {
 public:
  explicit MouseTouches(TouchTracker& tracker) : tracker_(tracker) {}

  // Switching off cancels a running two-finger gesture.
  void setEmulation(bool on);
  bool emulation() const { return emulation_; }

  void buttonDown(int button, glm::vec2 position);
  void buttonUp(int button, glm::vec2 position);
  void moved(glm::vec2 position);
  void wheel(float notches);
  void controlKey(bool held) { control_ = held; }

  // Plays the wheel pinch on by one frame; called before the tracker's frame.
  void beginFrame();
  // Forgets every gesture; keeps the emulation switch.
  void clear();

 private:
  enum class Gesture { None, Finger, Pan, DragPinch, WheelPinch };

  void startTwoFingers(Gesture gesture, int button, glm::vec2 centre);
  void moveTwoFingers();
  void endTwoFingers(bool canceled);
  glm::vec2 fingerPosition(int side) const;

  TouchTracker& tracker_;
  bool emulation_ = true;
  bool control_ = false;
  Gesture gesture_ = Gesture::None;
  int owner_ = -1;                                 // the button that drives the gesture
  std::array<bool, kMouseButtonCount> ignored_{};  // pressed during another gesture: nothing until released
  glm::vec2 pointer_{0.0f};
  glm::vec2 centre_{0.0f};
  float spacing_ = 0.0f;
  float anchorY_ = 0.0f;
  float wheelSpread_ = 0.0f;   // spacing the wheel pinch has still to play out
  bool wheelStarted_ = false;  // began since the last frame: its first frame is Began only
};

}  // namespace bloc
