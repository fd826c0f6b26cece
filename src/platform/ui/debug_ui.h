#pragma once
// Immediate-mode controls over the game for debugging and tools (Dear ImGui): small windows
// with buttons and text, asked for anew every frame, drawn over the finished frame.
//
// A frame: newFrame() before game code asks for controls (the app loop does it in the input
// stage), then windows, buttons and text from any update of that frame, then render() once the
// game's renderer drew its cameras (the app loop makes it the renderer's overlay). Controls
// asked for outside a frame are not shown, and button() is false then; controls outside a
// window go into one called "Debug". Windows left open are closed by render().
//
// Input: each SDL event goes to handleEvent before the game's Input, which gets only the events
// it did not take. A press (mouse button, finger, wheel) is taken when it lands on one of the
// debug UI's windows as last drawn, and the release of a taken press is taken too, so the game
// never sees half a click. Moves, keys and everything else go on to the game as well.
//
// There is one at a time, and its display must stay open while it lives.

#include <cstdint>
#include <glm/vec2.hpp>
#include <memory>
#include <string_view>
#include <vector>

#include "platform/core/result.h"
#include "platform/render/rect.h"
#include "platform/window/display.h"

struct ImGuiContext;

namespace bloc {

class DebugUi {
 public:
  static Result<std::unique_ptr<DebugUi>> create(Display& display);
  // The open debug UI, or null: components that offer debug controls ask for it each frame, so
  // players (whose builds open none) never see them.
  static DebugUi* current();
  ~DebugUi();
  DebugUi(const DebugUi&) = delete;
  DebugUi& operator=(const DebugUi&) = delete;

  // True when the event is taken: the game's Input should not see it.
  bool handleEvent(const DisplayEvent& event);

  void newFrame();
  // A window sized to its controls, first shown with its top-left corner at `position` (window
  // points from the top-left corner, as SDL counts). False while it is folded up, when its
  // controls may be left out; endWindow() is due either way.
  bool beginWindow(std::string_view title, glm::vec2 position = {10.0f, 10.0f});
  void endWindow();
  // True in the frame the button was clicked (pressed and released over it).
  bool button(std::string_view label);
  // A button of its own at a fixed place on the screen, not in a window: `rect` in window
  // points from the top-left corner (x, y, width, height). Presses on it are the debug UI's.
  bool buttonAt(std::string_view label, Rect rect);
  void text(std::string_view line);
  // Draws the frame's controls into what is bound for drawing.
  void render();

 private:
  static constexpr int kButtons = 3;  // left, right, middle, as ImGui numbers them

  // Window points, top-left origin.
  struct Area {
    glm::vec2 min;
    glm::vec2 max;
  };

  DebugUi() = default;
  void makeCurrent() const;
  // Keeps track of the pointer; true when the event is a press taken or the end of one.
  bool followPointer(const void* sdlEvent);
  bool onWindow(glm::vec2 point) const;

  ImGuiContext* context_ = nullptr;
  bool platformReady_ = false;
  bool rendererReady_ = false;
  std::uint64_t glContext_ = 0;
  bool inFrame_ = false;
  int openWindows_ = 0;
  std::vector<Area> windows_;  // of the frame being built
  std::vector<Area> shown_;    // as last drawn
  // The pointer as the events told it; it goes to ImGui at each newFrame.
  glm::vec2 pointer_{-1.0f};
  bool pointerInside_ = false;
  bool held_[kButtons] = {};
  bool pressedSinceFrame_[kButtons] = {};
  bool takenButtons_[kButtons] = {};
  std::vector<std::int64_t> takenFingers_;
};

}  // namespace bloc
