/*
 * Runs a Dear ImGui context with its SDL and OpenGL backends and decides which pointer events are
 * kept from the game. Events update the pointer and button state between frames; newFrame() copies
 * that state into ImGui, the control calls build windows, and render() draws them. The rectangles
 * that endWindow() gathers become the hit areas for presses once render() swaps them in.
 */
#include "platform/ui/debug_ui.h"

#include <imgui.h>
#include <imgui_impl_opengl3.h>
#include <imgui_impl_sdl.h>

#include <algorithm>
#include <cfloat>
#include <string>
#include <utility>

#include "platform/window/internal/gl_context.h"
#include "platform/window/internal/sdl_access.h"

namespace bloc {
namespace {

// Not an owner: create() sets it and the destructor clears it, which is how a second instance is
// refused.
DebugUi* openDebugUi = nullptr;

// SDL's button as ImGui numbers them; -1 for the others.
int buttonIndex(Uint8 button) {
  switch (button) {
    case SDL_BUTTON_LEFT:
      return 0;
    case SDL_BUTTON_RIGHT:
      return 1;
    case SDL_BUTTON_MIDDLE:
      return 2;
    default:
      return -1;
  }
}

}  // namespace

Result<std::unique_ptr<DebugUi>> DebugUi::create(Display& display) {
  if (openDebugUi) return failure("A debug UI is already open; there is one at a time");
  if (!gl::isLive(gl::liveContext())) return failure("The debug UI needs an open display");
  IMGUI_CHECKVERSION();
  std::unique_ptr<DebugUi> ui(new DebugUi());
  ui->context_ = ImGui::CreateContext();
  // Set before the steps that can fail: on an early return the unique_ptr destroys the half-built
  // object, and its destructor clears this again and shuts down only the backends marked ready.
  openDebugUi = ui.get();
  ui->makeCurrent();
  ImGuiIO& io = ImGui::GetIO();
  // Nothing of it outlives the run.
  io.IniFilename = nullptr;
  io.LogFilename = nullptr;
  ImGui::StyleColorsDark();
  if (!ImGui_ImplSDL2_InitForOpenGL(sdlWindow(display), SDL_GL_GetCurrentContext())) {
    return failure("The debug UI cannot take the window's input");
  }
  ui->platformReady_ = true;
  if (!ImGui_ImplOpenGL3_Init("#version 300 es")) return failure("The debug UI cannot draw with GLES 3");
  ui->rendererReady_ = true;
  // Kept so that render() and the destructor can tell whether the context with the backend's GL
  // objects is still alive.
  ui->glContext_ = gl::liveContext();
  return ui;
}

DebugUi::~DebugUi() {
  if (!context_) return;
  makeCurrent();
  if (inFrame_) ImGui::EndFrame();
  // Once the context is gone its GL names mean nothing, or name another context's objects.
  if (rendererReady_ && gl::isLive(glContext_)) ImGui_ImplOpenGL3_Shutdown();
  if (platformReady_) ImGui_ImplSDL2_Shutdown();
  ImGui::DestroyContext(context_);
  openDebugUi = nullptr;
}

DebugUi* DebugUi::current() { return openDebugUi; }

// ImGui works on one global current context, so the methods here select theirs before they call
// it.
void DebugUi::makeCurrent() const { ImGui::SetCurrentContext(context_); }

bool DebugUi::handleEvent(const DisplayEvent& event) {
  if (!event.sdlEvent) return false;
  makeCurrent();
  // Keys, text, the wheel and focus as the SDL side of ImGui reads them.
  ImGui_ImplSDL2_ProcessEvent(&sdlEvent(event));
  return followPointer(event.sdlEvent);
}

bool DebugUi::onWindow(glm::vec2 point) const {
  // The left and top edges count, the right and bottom ones do not: a window from x = 10 to x =
  // 110 takes a press at 10 but not at 110.
  return std::any_of(shown_.begin(), shown_.end(), [point](const Area& a) {
    return point.x >= a.min.x && point.y >= a.min.y && point.x < a.max.x && point.y < a.max.y;
  });
}

// Whether a press is on a window is decided by where it lands, not by where the pointer was at
// the last frame: a tap moves the pointer and presses at once.
bool DebugUi::followPointer(const void* sdlEventPointer) {
  const SDL_Event& e = *static_cast<const SDL_Event*>(sdlEventPointer);
  switch (e.type) {
    case SDL_MOUSEMOTION:
      pointer_ = {static_cast<float>(e.motion.x), static_cast<float>(e.motion.y)};
      pointerInside_ = true;
      return false;
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP: {
      pointer_ = {static_cast<float>(e.button.x), static_cast<float>(e.button.y)};
      pointerInside_ = true;
      const int b = buttonIndex(e.button.button);
      // Other buttons have no slot in the arrays below, so they are neither tracked nor taken; -1
      // must not reach them as an index.
      if (b < 0) return false;
      if (e.type == SDL_MOUSEBUTTONDOWN) {
        held_[b] = true;
        pressedSinceFrame_[b] = true;
        takenButtons_[b] = onWindow(pointer_);
        return takenButtons_[b];
      }
      held_[b] = false;
      // The release goes where its press went, wherever the pointer is by now: a press taken on a
      // window and let go outside it is still taken. The exchange also resets the flag for the
      // next press.
      return std::exchange(takenButtons_[b], false);
    }
    case SDL_MOUSEWHEEL:
      return pointerInside_ && onWindow(pointer_);
    case SDL_FINGERDOWN: {
      // SDL gives finger positions as fractions of the window, so they are scaled first: 0.5
      // across a display 400 wide is x = 200.
      const ImVec2 size = ImGui::GetIO().DisplaySize;
      if (!onWindow({e.tfinger.x * size.x, e.tfinger.y * size.y})) return false;
      takenFingers_.push_back(e.tfinger.fingerId);
      return true;
    }
    case SDL_FINGERMOTION:
    case SDL_FINGERUP: {
      // Fingers are followed by id, so the moves and the lift of a taken finger are taken even off
      // the window, while one that landed on the game stays the game's when it crosses a window.
      const auto taken = std::find(takenFingers_.begin(), takenFingers_.end(), e.tfinger.fingerId);
      if (taken == takenFingers_.end()) return false;
      if (e.type == SDL_FINGERUP) takenFingers_.erase(taken);
      return true;
    }
    case SDL_WINDOWEVENT:
      if (e.window.event == SDL_WINDOWEVENT_LEAVE) pointerInside_ = false;
      return false;
    default:
      return false;
  }
}

void DebugUi::newFrame() {
  makeCurrent();
  // A frame still open here was never rendered. It is closed and dropped, and with shown_ empty no
  // press is taken until a render() fills it again.
  if (inFrame_) {
    while (openWindows_ > 0) endWindow();
    ImGui::EndFrame();
    shown_.clear();
  }
  // After the swap in render() this holds the areas of an older frame.
  windows_.clear();
  ImGui_ImplOpenGL3_NewFrame();
  ImGui_ImplSDL2_NewFrame();
  // The pointer as the events said, which also holds for events that SDL itself did not make.
  ImGuiIO& io = ImGui::GetIO();
  // This comes after the SDL backend's NewFrame, so that it has the last word on the mouse, and
  // before ImGui::NewFrame(), which reads it. -FLT_MAX tells ImGui that there is no mouse.
  io.MousePos = pointerInside_ ? ImVec2(pointer_.x, pointer_.y) : ImVec2(-FLT_MAX, -FLT_MAX);
  for (int b = 0; b < kButtons; ++b) {
    // A press and release between two frames still holds the button for one frame.
    io.MouseDown[b] = held_[b] || pressedSinceFrame_[b];
    pressedSinceFrame_[b] = false;
  }
  ImGui::NewFrame();
  inFrame_ = true;
}

bool DebugUi::beginWindow(std::string_view title, glm::vec2 position) {
  if (!inFrame_) return false;
  makeCurrent();
  ImGui::SetNextWindowPos(ImVec2(position.x, position.y), ImGuiCond_FirstUseEver);
  // Counted whatever Begin returns, because ImGui wants an End for each Begin, for a folded window
  // too.
  ++openWindows_;
  return ImGui::Begin(std::string(title).c_str(), nullptr,
                      ImGuiWindowFlags_AlwaysAutoResize | ImGuiWindowFlags_NoSavedSettings);
}

void DebugUi::endWindow() {
  if (!inFrame_ || openWindows_ == 0) return;
  makeCurrent();
  // ImGui reports these for the current window, so they must be read before End.
  const ImVec2 at = ImGui::GetWindowPos();
  const ImVec2 size = ImGui::GetWindowSize();
  windows_.push_back({{at.x, at.y}, {at.x + size.x, at.y + size.y}});
  ImGui::End();
  --openWindows_;
}

bool DebugUi::button(std::string_view label) {
  if (!inFrame_) return false;
  // The window opened here stays open, so later controls of the frame join it until endWindow() or
  // render() closes it.
  if (openWindows_ == 0) beginWindow("Debug");
  makeCurrent();
  return ImGui::Button(std::string(label).c_str());
}

bool DebugUi::buttonAt(std::string_view label, Rect rect) {
  if (!inFrame_) return false;
  makeCurrent();
  // A bare window exactly around the button, named after it so each label keeps its own.
  const std::string title = "##at " + std::string(label);
  ImGui::SetNextWindowPos(ImVec2(rect.x, rect.y), ImGuiCond_Always);
  ImGui::SetNextWindowSize(ImVec2(rect.width, rect.height), ImGuiCond_Always);
  // Default padding would push the button inward, and the default minimum size would widen the
  // window round a small button, so that its hit area reached past it.
  ImGui::PushStyleVar(ImGuiStyleVar_WindowPadding, ImVec2(0, 0));
  ImGui::PushStyleVar(ImGuiStyleVar_WindowBorderSize, 0.0f);
  ImGui::PushStyleVar(ImGuiStyleVar_WindowMinSize, ImVec2(1, 1));
  constexpr ImGuiWindowFlags kBare = ImGuiWindowFlags_NoDecoration | ImGuiWindowFlags_NoBackground |
                                     ImGuiWindowFlags_NoMove | ImGuiWindowFlags_NoSavedSettings |
                                     ImGuiWindowFlags_NoFocusOnAppearing |
                                     ImGuiWindowFlags_NoBringToFrontOnFocus;
  ImGui::Begin(title.c_str(), nullptr, kBare);
  const bool clicked = ImGui::Button(std::string(label).c_str(), ImVec2(rect.width, rect.height));
  // Begin was called directly, so the count is raised by hand; endWindow() records the hit area
  // and lowers it again. A window that was open before this call stays open.
  ++openWindows_;
  endWindow();
  ImGui::PopStyleVar(3);
  return clicked;
}

void DebugUi::text(std::string_view line) {
  if (!inFrame_) return;
  if (openWindows_ == 0) beginWindow("Debug");
  makeCurrent();
  // Given both ends, ImGui needs no terminating null, and a % in the text is printed as it stands.
  ImGui::TextUnformatted(line.data(), line.data() + line.size());
}

void DebugUi::render() {
  if (!inFrame_) return;
  makeCurrent();
  while (openWindows_ > 0) endWindow();
  inFrame_ = false;
  // Without its GL context the frame cannot be drawn, so it is ended and no area is left to take
  // presses.
  if (!gl::isLive(glContext_)) {
    ImGui::EndFrame();
    shown_.clear();
    return;
  }
  shown_.swap(windows_);
  ImGui::Render();
  ImGui_ImplOpenGL3_RenderDrawData(ImGui::GetDrawData());
}

}  // namespace bloc
