#pragma once
// Draws the scene: every enabled camera, lowest depth first, into its target or the screen.
// A camera draws each enabled MeshRenderer and ParticleBurst on an active object whose layer is
// in its culling mask, grouped by (mesh, material) into one instanced draw per group: opaque
// groups first, then transparent ones from the farthest to the nearest.
//
// The frame is drawn into the renderer's own (multisampled) screen target and copied to the
// display, so it can be read back at the end of the frame, after the display presented it.
// The app plugs it into the frame:
//   engine.setRenderStage([&] { renderer->render(engine); display->present(); });

#include <filesystem>
#include <memory>

#include "platform/core/engine.h"
#include "platform/core/result.h"
#include "platform/render/picture.h"
#include "platform/render/rect.h"
#include "platform/render/render_target.h"
#include "platform/window/display.h"

namespace bloc {

class Camera;
class ShaderProgram;
class BatchList;

struct RenderStats {
  int drawCalls = 0;
  int instances = 0;
};

class Renderer {
 public:
  static Result<std::unique_ptr<Renderer>> create(Display& display);
  ~Renderer();
  Renderer(const Renderer&) = delete;
  Renderer& operator=(const Renderer&) = delete;

  void render(Engine& engine);
  // Of the last render, all cameras together.
  const RenderStats& stats() const { return stats_; }

  // Off draws every part on its own, to measure what batching saves.
  void setBatching(bool on) { batching_ = on; }
  bool batching() const { return batching_; }

  // The last finished frame, as RenderTarget::readPixels reads it: RGB, bottom row first,
  // clipped to the screen, empty (0 x 0) when the rectangle misses the screen.
  Picture readPixels(RectInt rect) const;
  // The whole last frame as a PNG file (top row first, as PNG files are).
  Status writeScreenPng(const std::filesystem::path& file) const;

 private:
  explicit Renderer(Display& display);
  void drawCamera(Engine& engine, const Camera& camera);
  void pointInstances(std::size_t first) const;

  Display& display_;
  std::unique_ptr<ShaderProgram> program_;
  std::unique_ptr<BatchList> batches_;
  RenderTarget screen_;
  std::uint64_t context_ = 0;
  unsigned instanceBuffer_ = 0;
  RenderStats stats_;
  bool batching_ = true;
};

}  // namespace bloc
