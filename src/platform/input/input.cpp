/*
 * Collects input events between frames and turns them into a state that stays the same for a whole
 * frame. handleEvent only queues or accumulates in one shared InputState: fingers go to the touch
 * tracker, mouse events to both the button edges and the mouse gestures, keys to their own edges.
 * beginFrame then publishes all of it, and the queries read what it published. A claimed frame
 * hides touches, buttons, keys and wheel from the queries without stopping the tracking
 * underneath. All of this is static state without locks, so events, frames and queries belong on
 * one thread.
 */
#include "platform/input/input.h"

#include <set>
#include <string>
#include <utility>

#include "platform/core/log.h"
#include "platform/input/button_edges.h"
#include "platform/input/mouse_touches.h"
#include "platform/input/touch_tracker.h"

namespace bloc {
namespace {

#if defined(__ANDROID__)
constexpr bool kEmulateByDefault = false;
#else
constexpr bool kEmulateByDefault = true;
#endif

struct InputState {
  // Members are built in the order they are declared, so the tracker stands before mouseTouches,
  // which is given it.
  TouchTracker tracker;
  MouseTouches mouseTouches{tracker};
  ButtonEdges keys{kKeyCount};
  ButtonEdges mouseButtons{kMouseButtonCount};

  // The mouse as it was at the last event, and as this frame shows it. Its first sighting is
  // not a movement.
  bool mouseSeen = false;
  // True once a frame has published a position. Until then there is nothing to measure from, and a
  // first sighting at (400, 300) would read as a jump from (0, 0).
  bool mouseShown = false;
  glm::vec2 mouseLatest{0.0f};
  glm::vec2 mouseFrame{0.0f};
  glm::vec2 mouseDelta{0.0f};
  glm::vec2 scrollPending{0.0f};
  glm::vec2 scrollFrame{0.0f};

  std::vector<std::filesystem::path> dropsPending;  // not yet seen by a frame
  std::vector<std::filesystem::path> drops;         // seen, not yet taken

  // Names getAxis has already complained about. reset() leaves them alone, so a name is logged
  // once per process and not once per scene.
  std::set<std::string, std::less<>> unknownAxes;
  bool claimed = false;

  InputState() { mouseTouches.setEmulation(kEmulateByDefault); }
};

InputState& state() {
  static InputState s;
  return s;
}

// ButtonEdges indexes its vectors unchecked, so a button number from outside must pass here before
// it reaches them.
bool validButton(int button) { return button >= 0 && button < kMouseButtonCount; }

void mouseAt(InputState& s, glm::vec2 position) {
  s.mouseSeen = true;
  s.mouseLatest = position;
}

}  // namespace

void Input::handleEvent(const InputEvent& e) {
  InputState& s = state();
  const PointerKey finger{PointerKey::Source::Finger, e.pointer};
  switch (e.type) {
    case InputEvent::Type::FingerDown:
      s.tracker.down(finger, e.position);
      break;
    case InputEvent::Type::FingerMove:
      s.tracker.move(finger, e.position);
      break;
    case InputEvent::Type::FingerUp:
      s.tracker.up(finger, e.position);
      break;
    case InputEvent::Type::FingerCancel:
      s.tracker.cancel(finger, e.position);
      break;
    case InputEvent::Type::MouseDown:
      // An unknown button drops the whole event, its position included.
      if (!validButton(e.button)) break;
      mouseAt(s, e.position);
      // The press is recorded twice on purpose: as button state for the mouse queries, and as a
      // possible touch or gesture for code that reads touches.
      s.mouseButtons.press(e.button);
      s.mouseTouches.buttonDown(e.button, e.position);
      break;
    case InputEvent::Type::MouseUp:
      if (!validButton(e.button)) break;
      mouseAt(s, e.position);
      s.mouseButtons.release(e.button);
      s.mouseTouches.buttonUp(e.button, e.position);
      break;
    case InputEvent::Type::MouseMove:
      mouseAt(s, e.position);
      s.mouseTouches.moved(e.position);
      break;
    case InputEvent::Type::Wheel:
      // Several wheel events between two frames add up: notches of 1 and 1 are read as 2.
      s.scrollPending += e.wheel;
      s.mouseTouches.wheel(e.wheel.y);
      break;
    case InputEvent::Type::KeyDown:
    case InputEvent::Type::KeyUp: {
      const bool down = e.type == InputEvent::Type::KeyDown;
      const auto key = static_cast<std::size_t>(e.key);
      if (down) {
        s.keys.press(key);
      } else {
        s.keys.release(key);
      }
      // Left Ctrl is still an ordinary key for getKey; the gesture code needs it as well, to tell
      // a pinch from a one-finger drag.
      if (e.key == Key::LeftControl) s.mouseTouches.controlKey(down);
      break;
    }
    case InputEvent::Type::ScreenSize:
      setScreenSize(e.width, e.height);
      break;
    case InputEvent::Type::FileDrop:
      if (!e.path.empty()) s.dropsPending.emplace_back(e.path);
      break;
  }
}

void Input::setScreenSize(int width, int height) {
  // Returning here leaves the last good size in force.
  if (width <= 0 || height <= 0) {
    Log::error("Input: ignored a screen size of " + std::to_string(width) + " x " + std::to_string(height));
    return;
  }
  Screen::setSize(width, height);
}

void Input::setGestureEmulation(bool on) { state().mouseTouches.setEmulation(on); }
bool Input::gestureEmulation() { return state().mouseTouches.emulation(); }

void Input::beginFrame() {
  InputState& s = state();
  // A claim covers one frame, so whatever covers the scene must claim again after every
  // beginFrame.
  s.claimed = false;
  // The mouse gestures take their turn before the tracker, so that touches they make for this
  // frame are counted in it and not one frame late.
  s.mouseTouches.beginFrame();
  s.tracker.beginFrame();
  s.keys.beginFrame();
  s.mouseButtons.beginFrame();
  if (s.mouseSeen) {
    // Measured from the last published position, so the moves in between merge: shown at (100, 50)
    // and now at (130, 40) gives (30, -10). Without new events both positions are equal and the
    // movement is zero. mouseFrame must be updated after this line, not before.
    s.mouseDelta = s.mouseShown ? s.mouseLatest - s.mouseFrame : glm::vec2(0.0f);
    s.mouseFrame = s.mouseLatest;
    s.mouseShown = true;
  }
  s.scrollFrame = s.scrollPending;
  s.scrollPending = glm::vec2(0.0f);
  // Added to the drops not yet taken, where the scroll above replaces the last frame's value: an
  // unread scroll is gone, an unread drop stays.
  s.drops.insert(s.drops.end(), s.dropsPending.begin(), s.dropsPending.end());
  s.dropsPending.clear();
}

void Input::reset() {
  InputState& s = state();
  s.claimed = false;
  s.tracker.clear();
  s.mouseTouches.clear();
  s.keys.clear();
  s.mouseButtons.clear();
  // With both flags off, the next mouse event counts as a first sighting again and makes no
  // movement.
  s.mouseSeen = s.mouseShown = false;
  s.mouseLatest = s.mouseFrame = s.mouseDelta = glm::vec2(0.0f);
  s.scrollPending = s.scrollFrame = glm::vec2(0.0f);
  s.dropsPending.clear();
  s.drops.clear();
}

void Input::claimFrame() { state().claimed = true; }
bool Input::frameClaimed() { return state().claimed; }

int Input::touchCount() { return static_cast<int>(touches().size()); }

Touch Input::getTouch(int index) {
  auto all = touches();
  // touches() is empty on a claimed frame, so even index 0 ends here then and is logged; loops
  // should be bounded by touchCount().
  if (index < 0 || index >= static_cast<int>(all.size())) {
    Log::error("Input: no touch " + std::to_string(index) + " (there are " + std::to_string(all.size()) +
               ")");
    return Touch{-1, glm::vec2(0.0f), glm::vec2(0.0f), TouchPhase::Canceled};
  }
  return all[static_cast<std::size_t>(index)];
}

std::span<const Touch> Input::touches() {
  if (state().claimed) return {};
  return state().tracker.touches();
}

PointerState Input::primaryPointer() {
  auto all = touches();
  // A touch in its last frame still gives its position, but with pressed false, so the release is
  // seen where the finger lifted. On a claimed frame this is skipped and the mouse answers, not
  // pressed.
  if (!all.empty()) return {all.front().position, !isFinished(all.front().phase)};
  return {mousePosition(), getMouseButton(kMouseLeft)};
}

bool Input::getMouseButton(int button) {
  // The range test comes first because held() would index with whatever number it is given.
  return validButton(button) && !state().claimed && state().mouseButtons.held(button);
}
bool Input::getMouseButtonDown(int button) {
  return validButton(button) && !state().claimed && state().mouseButtons.down(button);
}
bool Input::getMouseButtonUp(int button) {
  return validButton(button) && !state().claimed && state().mouseButtons.up(button);
}
// Not hidden by a claim: the pointer has to be somewhere, and a zero would look like a jump to the
// corner.
glm::vec2 Input::mousePosition() { return state().mouseFrame; }
glm::vec2 Input::mouseScrollDelta() { return state().claimed ? glm::vec2(0.0f) : state().scrollFrame; }

// The exchange empties the list as it hands it over, so a second call in the same frame gets
// nothing. A claim does not hold files back.
std::vector<std::filesystem::path> Input::takeDroppedFiles() { return std::exchange(state().drops, {}); }

bool Input::getKey(Key key) { return !state().claimed && state().keys.held(static_cast<std::size_t>(key)); }
bool Input::getKeyDown(Key key) {
  return !state().claimed && state().keys.down(static_cast<std::size_t>(key));
}
bool Input::getKeyUp(Key key) { return !state().claimed && state().keys.up(static_cast<std::size_t>(key)); }

float Input::getAxis(std::string_view name) {
  const InputState& s = state();
  // On a claimed frame this answers for every name with that prefix, before the lookup, so a
  // misspelt "Mouse Z" is not logged until an unclaimed frame asks for it.
  if (s.claimed && name.starts_with("Mouse ")) return 0.0f;
  // A movement of 30 pixels reads as 3.
  if (name == "Mouse X") return s.mouseDelta.x * kMouseAxisScale;
  if (name == "Mouse Y") return s.mouseDelta.y * kMouseAxisScale;
  if (name == "Mouse ScrollWheel") return s.scrollFrame.y * kScrollAxisPerNotch;
  // emplace reports true only when the name is new, which limits the log to one line for an axis
  // asked for every frame.
  if (state().unknownAxes.emplace(name).second) {
    Log::error("Input: no axis named \"" + std::string(name) + "\"");
  }
  return 0.0f;
}

}  // namespace bloc
