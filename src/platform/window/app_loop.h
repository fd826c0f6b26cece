#pragma once
// The app's main loop: a display, a renderer and the engine, with input and the app lifecycle
// passed on. Shared by the game, the tools and the showcase.
//
// With the debug UI on, each frame starts a debug UI frame after the input stage and draws it
// over the renderer's cameras, and SDL events reach the debug UI first: what it takes (presses
// over its windows) the game's Input never sees. See platform/ui/debug_ui.h.

#include <filesystem>
#include <functional>
#include <memory>
#include <optional>

#include "platform/core/result.h"
#include "platform/window/display.h"

namespace bloc {

class DebugUi;
class Engine;
class Renderer;

struct AppLoopOptions {
  DisplayOptions display;
  // Frames to run; 0 runs until the window is closed.
  int frames = 0;
  // After the last frame, the whole screen is written here (headless runs, screenshots).
  std::optional<std::filesystem::path> screenshot;
  // Immediate-mode debug controls over the game; see debugUi().
  bool debugUi = false;
  // Runs once the first frame is shown: start-up work that the first picture need not wait for.
  std::function<void()> afterFirstFrame;
};

class AppLoop {
 public:
  static Result<std::unique_ptr<AppLoop>> open(Engine& engine, const AppLoopOptions& options);
  ~AppLoop();
  AppLoop(const AppLoop&) = delete;
  AppLoop& operator=(const AppLoop&) = delete;

  // Runs frames on the real clock (a fixed step when headless, so runs repeat) until the
  // window closes, game code asks to quit (after that frame) or the frame count is reached.
  // Then the preference store is flushed.
  Status run();

  Display& display() { return *display_; }
  Renderer& renderer() { return *renderer_; }
  // Null unless the options asked for it.
  DebugUi* debugUi() { return debugUi_.get(); }

 private:
  AppLoop(Engine& engine, AppLoopOptions options);
  bool pollEvents();

  Engine& engine_;
  AppLoopOptions options_;
  std::unique_ptr<Display> display_;
  std::unique_ptr<Renderer> renderer_;
  std::unique_ptr<DebugUi> debugUi_;  // ends before the display it draws into
};

}  // namespace bloc
