#pragma once
// A hidden display with its renderer, for tests and tools that need real pixels and no screen
// (SDL's offscreen driver, Mesa's software rasteriser without a GPU).

#include <filesystem>
#include <memory>

#include "platform/core/engine.h"
#include "platform/core/result.h"
#include "platform/render/renderer.h"
#include "platform/window/display.h"

namespace bloc {

class HeadlessRenderer {
 public:
  static Result<std::unique_ptr<HeadlessRenderer>> open(int width, int height,
                                                        int antiAliasing = kAutomaticAntiAliasing);

  Display& display() { return *display_; }
  Renderer& renderer() { return *renderer_; }

  // From now on the engine's frames draw through this renderer.
  void attach(Engine& engine);
  // Runs `frames` fixed-step frames (at least one) and saves the last one as a PNG file. The
  // engine stays attached.
  Status renderFramesToPng(Engine& engine, int frames, const std::filesystem::path& file);

 private:
  HeadlessRenderer() = default;

  std::unique_ptr<Display> display_;
  std::unique_ptr<Renderer> renderer_;
};

// The same with a display of its own, closed again afterwards; the engine's render stage is
// cleared then.
Status renderFramesToPng(Engine& engine, int frames, const std::filesystem::path& file, int width = 540,
                         int height = 960);

}  // namespace bloc
