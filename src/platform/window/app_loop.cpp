/*
 * Joins display, renderer and optional debug UI to the engine through two callbacks, one for input
 * and one for rendering. Each turn of `run` drains the events, picks a time step and runs one
 * engine frame, which calls those stages. The callbacks refer to objects the loop owns, so they
 * are removed before those objects are destroyed.
 */
#include "platform/window/app_loop.h"

#include <algorithm>
#include <chrono>

#include "platform/core/engine.h"
#include "platform/core/log.h"
#include "platform/input/input.h"
#include "platform/io/prefs.h"
#include "platform/render/renderer.h"
#include "platform/ui/debug_ui.h"

namespace bloc {

AppLoop::AppLoop(Engine& engine, AppLoopOptions options) : engine_(engine), options_(std::move(options)) {}

Result<std::unique_ptr<AppLoop>> AppLoop::open(Engine& engine, const AppLoopOptions& options) {
  std::unique_ptr<AppLoop> loop(new AppLoop(engine, options));
  auto display = Display::open(options.display);
  if (!display) return failure(display.error());
  loop->display_ = std::move(*display);
  // Needs the display's GL context, so the display is opened first.
  auto renderer = Renderer::create(*loop->display_);
  if (!renderer) return failure(renderer.error());
  loop->renderer_ = std::move(*renderer);

  Display& shown = *loop->display_;
  Renderer& drawing = *loop->renderer_;
  if (options.debugUi) {
    auto debugUi = DebugUi::create(shown);
    if (!debugUi) return failure(debugUi.error());
    loop->debugUi_ = std::move(*debugUi);
    DebugUi& controls = *loop->debugUi_;
    drawing.setOverlay([&controls] { controls.render(); });
    engine.setInputStage([&controls] {
      Input::beginFrame();
      controls.newFrame();
    });
  } else {
    engine.setInputStage([] { Input::beginFrame(); });
  }
  engine.setRenderStage([&engine, &shown, &drawing] {
    drawing.render(engine);
    shown.present();
  });
  return loop;
}

// Also runs when `open` fails halfway, which is why the renderer may still be null here. The
// stages must be cleared because the engine outlives the loop.
AppLoop::~AppLoop() {
  engine_.setInputStage({});
  engine_.setRenderStage({});
  if (renderer_) renderer_->setOverlay({});
}

bool AppLoop::pollEvents() {
  bool running = true;
  display_->pollEvents([&](const DisplayEvent& event) {
    switch (event.kind) {
      case DisplayEventKind::Quit:
        engine_.applicationQuitting();
        // Polling goes on after a quit, so the remaining events are still handled, but `run`
        // starts no further frame.
        running = false;
        break;
      case DisplayEventKind::Background:
        engine_.applicationPaused(true);
        break;
      case DisplayEventKind::Foreground:
        engine_.applicationPaused(false);
        break;
      case DisplayEventKind::Resized:
      case DisplayEventKind::Other:
        if (debugUi_ && debugUi_->handleEvent(event)) break;
        Input::handleSdlEvent(event.sdlEvent);
        break;
    }
  });
  return running;
}

Status AppLoop::run() {
  auto last = std::chrono::steady_clock::now();
  for (int frame = 0; options_.frames <= 0 || frame < options_.frames; ++frame) {
    if (!pollEvents()) break;
    // Headless runs keep this step and ignore the clock.
    double step = engine_.fixedStep();
    if (!display_->headless()) {
      const auto now = std::chrono::steady_clock::now();
      // A long stall (a dragged window, a breakpoint) must not make everything jump.
      step = std::min(std::chrono::duration<double>(now - last).count(), 0.1);
      // The real time is stored even when the step was cut: after a 3 s stall the game advances
      // 0.1 s and the other 2.9 s are dropped, not caught up later.
      last = now;
    }
    engine_.frame(step);
    if (frame == 0 && options_.afterFirstFrame) options_.afterFirstFrame();
    if (engine_.quitRequested()) {
      engine_.applicationQuitting();
      break;
    }
  }
  // A failed flush is only logged; the result of `run` depends on the screenshot alone.
  if (Status flushed = Prefs::flush(); !flushed) Log::error(flushed.error());
  if (options_.screenshot) return renderer_->writeScreenPng(*options_.screenshot);
  return success();
}

}  // namespace bloc
