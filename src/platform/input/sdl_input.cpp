// SDL's events in Input's terms. Only this file of the input module sees SDL.

#include <SDL.h>

#include <optional>

#include "platform/input/input.h"

namespace bloc {
namespace {

std::optional<Key> keyOf(const SDL_Keysym& sym) {
  switch (sym.scancode) {
    case SDL_SCANCODE_ESCAPE:
    case SDL_SCANCODE_AC_BACK:  // the Android back key
      return Key::Escape;
    case SDL_SCANCODE_LEFT:
      return Key::LeftArrow;
    case SDL_SCANCODE_RIGHT:
      return Key::RightArrow;
    case SDL_SCANCODE_UP:
      return Key::UpArrow;
    case SDL_SCANCODE_DOWN:
      return Key::DownArrow;
    case SDL_SCANCODE_LALT:
      return Key::LeftAlt;
    case SDL_SCANCODE_LCTRL:
      return Key::LeftControl;
    case SDL_SCANCODE_SPACE:
      return Key::Space;
    case SDL_SCANCODE_E:
      return Key::E;
    default:
      // Some Android devices send the back key with a keycode but no scancode.
      if (sym.sym == SDLK_AC_BACK) return Key::Escape;
      return std::nullopt;
  }
}

std::optional<int> buttonOf(Uint8 sdlButton) {
  switch (sdlButton) {
    case SDL_BUTTON_LEFT:
      return kMouseLeft;
    case SDL_BUTTON_RIGHT:
      return kMouseRight;
    case SDL_BUTTON_MIDDLE:
      return kMouseMiddle;
    default:
      return std::nullopt;
  }
}

// Mouse coordinates come in window points, top-left origin; on high-density displays a point is
// several pixels. Without a window (tests) points are pixels.
glm::vec2 mousePixels(Uint32 windowId, int x, int y) {
  glm::vec2 scale(1.0f);
  if (SDL_Window* window = SDL_GetWindowFromID(windowId)) {
    int pointsW = 0, pointsH = 0, pixelsW = 0, pixelsH = 0;
    SDL_GetWindowSize(window, &pointsW, &pointsH);
    SDL_GetWindowSizeInPixels(window, &pixelsW, &pixelsH);
    if (pointsW > 0 && pointsH > 0) {
      scale = glm::vec2(float(pixelsW) / float(pointsW), float(pixelsH) / float(pointsH));
    }
  }
  return {float(x) * scale.x, float(Screen::height()) - float(y) * scale.y};
}

// Finger coordinates are 0..1 across the window, top-left origin.
glm::vec2 fingerPixels(const SDL_TouchFingerEvent& f) {
  return {f.x * float(Screen::width()), (1.0f - f.y) * float(Screen::height())};
}

// One id per finger across all touch devices.
int64_t pointerOf(const SDL_TouchFingerEvent& f) {
  return static_cast<int64_t>((static_cast<uint64_t>(f.touchId) << 32) ^ static_cast<uint64_t>(f.fingerId));
}

std::optional<InputEvent> convert(const SDL_Event& e) {
  switch (e.type) {
    case SDL_FINGERDOWN:
    case SDL_FINGERMOTION:
    case SDL_FINGERUP: {
      if (e.tfinger.touchId == SDL_MOUSE_TOUCHID) return std::nullopt;  // made from the mouse
      const auto type = e.type == SDL_FINGERDOWN ? InputEvent::Type::FingerDown
                        : e.type == SDL_FINGERUP ? InputEvent::Type::FingerUp
                                                 : InputEvent::Type::FingerMove;
      return InputEvent::finger(type, pointerOf(e.tfinger), fingerPixels(e.tfinger));
    }
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP: {
      if (e.button.which == SDL_TOUCH_MOUSEID) return std::nullopt;  // made from a finger
      const auto button = buttonOf(e.button.button);
      if (!button) return std::nullopt;
      const auto type =
          e.type == SDL_MOUSEBUTTONDOWN ? InputEvent::Type::MouseDown : InputEvent::Type::MouseUp;
      return InputEvent::mouse(type, *button, mousePixels(e.button.windowID, e.button.x, e.button.y));
    }
    case SDL_MOUSEMOTION:
      if (e.motion.which == SDL_TOUCH_MOUSEID) return std::nullopt;
      return InputEvent::mouseMove(mousePixels(e.motion.windowID, e.motion.x, e.motion.y));
    case SDL_MOUSEWHEEL: {
      if (e.wheel.which == SDL_TOUCH_MOUSEID) return std::nullopt;
      const float flip = e.wheel.direction == SDL_MOUSEWHEEL_FLIPPED ? -1.0f : 1.0f;
      return InputEvent::mouseWheel(glm::vec2(e.wheel.preciseX, e.wheel.preciseY) * flip);
    }
    case SDL_KEYDOWN:
    case SDL_KEYUP: {
      if (e.key.repeat) return std::nullopt;
      const auto key = keyOf(e.key.keysym);
      if (!key) return std::nullopt;
      return e.type == SDL_KEYDOWN ? InputEvent::keyDown(*key) : InputEvent::keyUp(*key);
    }
    case SDL_DROPFILE:
      // The name is SDL's to free, after every handler has seen the event.
      if (!e.drop.file) return std::nullopt;
      return InputEvent::fileDrop(e.drop.file);
    case SDL_WINDOWEVENT: {
      if (e.window.event != SDL_WINDOWEVENT_SIZE_CHANGED) return std::nullopt;
      int w = e.window.data1, h = e.window.data2;
      if (SDL_Window* window = SDL_GetWindowFromID(e.window.windowID))
        SDL_GetWindowSizeInPixels(window, &w, &h);
      return InputEvent::screenSize(w, h);
    }
    default:
      return std::nullopt;
  }
}

}  // namespace

void Input::handleSdlEvent(const void* sdlEvent) {
  if (!sdlEvent) return;
  if (auto event = convert(*static_cast<const SDL_Event*>(sdlEvent))) handleEvent(*event);
}

}  // namespace bloc
