#pragma once
// What the player is doing with fingers, mouse and keys, as game code reads it during a frame.
//
// Events arrive between frames through handleEvent (or handleSdlEvent, which converts SDL's
// events and passes them on); nothing they say is visible until the engine's input stage calls
// beginFrame, which turns them into this frame's state. So every read in one frame agrees, and
// every press is seen for at least one frame: a finger or button that goes down and up between
// two frames is down (Began) in one frame and up (Ended) in the next.
//
// The mouse is one more finger: the left button makes a touch like a phone's, and the desktop
// gestures in desktop_gestures.h make two-finger touches from the right button and the wheel.
// SDL's own stand-ins (mouse events made from touches, touch events made from the mouse) are
// dropped, so nothing is counted twice.
//
// Main thread only. The app wires the frame with engine.setInputStage([] { Input::beginFrame(); }).

#include <filesystem>
#include <glm/vec2.hpp>
#include <span>
#include <string_view>
#include <vector>

#include "platform/input/input_event.h"
#include "platform/input/screen.h"
#include "platform/input/touch.h"

namespace bloc {

// Where the player points: the first touch, or the mouse when there is no touch.
struct PointerState {
  glm::vec2 position{0.0f};  // pixels, bottom-left origin
  bool pressed = false;      // a finger is on the screen or the left button is held
};

class Input {
 public:
  // Mouse movement axes are pixels times this, so that small moves give small numbers.
  static constexpr float kMouseAxisScale = 0.1f;
  // The scroll axis per wheel notch.
  static constexpr float kScrollAxisPerNotch = 0.1f;

  // Between frames.
  static void handleEvent(const InputEvent& event);
  // Takes a `const SDL_Event*`; events that are not input are ignored.
  static void handleSdlEvent(const void* sdlEvent);
  // The drawing surface in pixels; finger positions are scaled to it and y is flipped with it.
  static void setScreenSize(int width, int height);
  // The desktop two-finger gestures; on by default except on Android.
  static void setGestureEmulation(bool on);
  static bool gestureEmulation();

  // The engine's input stage: this frame's state from the events since the last one.
  static void beginFrame();
  // Something over every scene (a full-screen ad) takes this frame's input: until the next
  // beginFrame every query below reads as if nobody touched anything. Tracking goes on, so a
  // finger that stays down is seen again once frames are no longer claimed.
  static void claimFrame();
  static bool frameClaimed();
  // Forgets every touch, press and queued event (tests, scene starts). Keeps the screen size
  // and the gesture switch.
  static void reset();

  // Touches, in order of touch-down. The span lasts until the next beginFrame or reset.
  static int touchCount();
  // An index outside 0..touchCount()-1 is logged and gives a Canceled touch with id -1.
  static Touch getTouch(int index);
  static std::span<const Touch> touches();
  static PointerState primaryPointer();

  // Mouse: buttons 0 left, 1 right, 2 middle; others are never pressed.
  static bool getMouseButton(int button);
  static bool getMouseButtonDown(int button);
  static bool getMouseButtonUp(int button);
  static glm::vec2 mousePosition();
  // Wheel notches this frame; y positive up (away from the user).
  static glm::vec2 mouseScrollDelta();

  // Files dropped onto the window, oldest first, each handed out once. A drop shows from the
  // frame after it, like any event, and waits until it is taken, so one that arrives while a
  // scene loads is not lost.
  static std::vector<std::filesystem::path> takeDroppedFiles();

  static bool getKey(Key key);
  static bool getKeyDown(Key key);
  static bool getKeyUp(Key key);

  // "Mouse X", "Mouse Y": mouse movement this frame in pixels * kMouseAxisScale, y up.
  // "Mouse ScrollWheel": wheel this frame, kScrollAxisPerNotch per notch, positive up.
  // Any other name gives 0 and logs an error, once per name.
  static float getAxis(std::string_view name);
};

}  // namespace bloc
