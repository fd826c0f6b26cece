#pragma once
// The platform-neutral events the app feeds into Input between frames. Positions are pixels
// from the bottom-left corner, y up, whatever the device reports natively.

#include <cstdint>
#include <glm/vec2.hpp>
#include <string>
#include <utility>

namespace bloc {

enum class Key { Escape, LeftArrow, RightArrow, UpArrow, DownArrow, LeftAlt, LeftControl, Space, E };
inline constexpr int kKeyCount = 9;

// Mouse buttons as Input numbers them.
inline constexpr int kMouseLeft = 0;
inline constexpr int kMouseRight = 1;
inline constexpr int kMouseMiddle = 2;
inline constexpr int kMouseButtonCount = 3;

struct InputEvent {
  enum class Type {
    FingerDown,
    FingerMove,
    FingerUp,
    FingerCancel,
    MouseDown,
    MouseUp,
    MouseMove,
    Wheel,
    KeyDown,
    KeyUp,
    ScreenSize,
    FileDrop,  // a file dropped onto the window
  };

  Type type = Type::MouseMove;
  // Finger events: the device's id for the finger, unique among fingers that are down. Touches
  // get their own small ids (see Touch::fingerId).
  int64_t pointer = 0;
  int button = kMouseLeft;   // mouse button events
  glm::vec2 position{0.0f};  // finger and mouse events
  glm::vec2 wheel{0.0f};     // notches; y positive away from the user (up), x positive right
  Key key = Key::Escape;     // key events
  int width = 0;             // screen size: pixels
  int height = 0;
  std::string path;  // file drops: the file, as the system names it

  static InputEvent finger(Type type, int64_t pointer, glm::vec2 position) {
    InputEvent e;
    e.type = type;
    e.pointer = pointer;
    e.position = position;
    return e;
  }
  static InputEvent fingerDown(int64_t pointer, glm::vec2 p) { return finger(Type::FingerDown, pointer, p); }
  static InputEvent fingerMove(int64_t pointer, glm::vec2 p) { return finger(Type::FingerMove, pointer, p); }
  static InputEvent fingerUp(int64_t pointer, glm::vec2 p) { return finger(Type::FingerUp, pointer, p); }
  static InputEvent fingerCancel(int64_t pointer, glm::vec2 p) {
    return finger(Type::FingerCancel, pointer, p);
  }

  static InputEvent mouse(Type type, int button, glm::vec2 position) {
    InputEvent e;
    e.type = type;
    e.button = button;
    e.position = position;
    return e;
  }
  static InputEvent mouseDown(int button, glm::vec2 p) { return mouse(Type::MouseDown, button, p); }
  static InputEvent mouseUp(int button, glm::vec2 p) { return mouse(Type::MouseUp, button, p); }
  static InputEvent mouseMove(glm::vec2 p) { return mouse(Type::MouseMove, kMouseLeft, p); }
  static InputEvent mouseWheel(glm::vec2 notches) {
    InputEvent e;
    e.type = Type::Wheel;
    e.wheel = notches;
    return e;
  }

  static InputEvent keyDown(Key key) {
    InputEvent e;
    e.type = Type::KeyDown;
    e.key = key;
    return e;
  }
  static InputEvent keyUp(Key key) {
    InputEvent e;
    e.type = Type::KeyUp;
    e.key = key;
    return e;
  }

  static InputEvent fileDrop(std::string path) {
    InputEvent e;
    e.type = Type::FileDrop;
    e.path = std::move(path);
    return e;
  }

  static InputEvent screenSize(int width, int height) {
    InputEvent e;
    e.type = Type::ScreenSize;
    e.width = width;
    e.height = height;
    return e;
  }
};

}  // namespace bloc
