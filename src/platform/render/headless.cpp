/*
 * Opens a hidden display and a renderer on it, and hooks both into an engine's render stage so
 * that its frames are drawn and presented there. The free function wraps the whole sequence: open,
 * attach, run the frames, save, detach.
 */
#include "platform/render/headless.h"

#include <algorithm>

namespace bloc {

Result<std::unique_ptr<HeadlessRenderer>> HeadlessRenderer::open(int width, int height, int antiAliasing) {
  DisplayOptions options;
  options.title = "Bloc (headless)";
  options.width = width;
  options.height = height;
  options.resizable = false;
  options.headless = true;
  options.vsync = false;
  options.antiAliasing = antiAliasing;
  Result<std::unique_ptr<Display>> display = Display::open(options);
  if (!display) return failure(display.error());
  Result<std::unique_ptr<Renderer>> renderer = Renderer::create(**display);
  if (!renderer) return failure(renderer.error());
  std::unique_ptr<HeadlessRenderer> headless(new HeadlessRenderer());
  // Only the owning pointer moves; the display stays at the address the renderer was created with.
  headless->display_ = std::move(*display);
  headless->renderer_ = std::move(*renderer);
  return headless;
}

void HeadlessRenderer::attach(Engine& engine) {
  // The stage holds plain references to this object and the engine, so it must be replaced or
  // cleared before either goes away.
  engine.setRenderStage([this, &engine] {
    renderer_->render(engine);
    display_->present();
  });
}

Status HeadlessRenderer::renderFramesToPng(Engine& engine, int frames, const std::filesystem::path& file) {
  attach(engine);
  for (int i = 0; i < std::max(1, frames); ++i) engine.frame(engine.fixedStep());
  return renderer_->writeScreenPng(file);
}

Status renderFramesToPng(Engine& engine, int frames, const std::filesystem::path& file, int width,
                         int height) {
  Result<std::unique_ptr<HeadlessRenderer>> headless = HeadlessRenderer::open(width, height);
  if (!headless) return failure(headless.error());
  Status saved = (*headless)->renderFramesToPng(engine, frames, file);
  // Cleared even when saving failed, because the stage refers to the headless renderer that is
  // destroyed on return.
  engine.setRenderStage({});
  return saved;
}

}  // namespace bloc
