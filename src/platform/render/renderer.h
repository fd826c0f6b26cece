#pragma once
// Draws the scene: every enabled camera, lowest depth first, into its target or the screen.
// A camera draws each enabled MeshRenderer and ParticleBurst on an active object whose layer is
// in its culling mask, grouped by (mesh, material, sorting order, clip rectangle) into one
// instanced draw per group: opaque groups first, then blended ones by sorting order and, within
// one order, from the farthest to the nearest. A group with a clip rectangle draws through a
// scissor of that rectangle. Renderers merged by a MergedMeshes draw through its meshes
// instead, which it settles before the first camera draws.
//
// After the last camera the overlay, if set, draws straight into the screen (the debug UI);
// it is part of the frame that readPixels and writeScreenPng see.
//
// The frame is drawn into the renderer's own (multisampled) screen target and copied to the
// display, so it can be read back at the end of the frame, after the display presented it.
// The app plugs it into the frame:
//   engine.setRenderStage([&] { renderer->render(engine); display->present(); });

#include <cstdint>
#include <filesystem>
#include <functional>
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
  // What the draws hand the GPU: each mesh's vertices, and the corners of its triangles, times
  // the instances drawn. The vertex shader runs about once per vertex; triangle set-up once per
  // three indices.
  std::int64_t vertices = 0;
  std::int64_t indices = 0;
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

  // Called with the screen bound for drawing, viewport and all; it may change any GL state.
  // Empty: no overlay.
  void setOverlay(std::function<void()> draw) { overlay_ = std::move(draw); }

  // The last finished frame, as RenderTarget::readPixels reads it: RGB, bottom row first,
  // clipped to the screen, empty (0 x 0) when the rectangle misses the screen.
  Picture readPixels(RectInt rect) const;
  // The whole last frame as a PNG file (top row first, as PNG files are).
  Status writeScreenPng(const std::filesystem::path& file) const;

 private:
  explicit Renderer(Display& display);
  void drawCamera(Engine& engine, const Camera& camera);
  // Binds and clears the camera's target, draws the camera and finishes the target's picture.
  void drawInto(Engine& engine, const Camera& camera);
  void tellWatchers(Engine& engine, const Camera& camera);
  // Camera::render: draws the camera into its target now, while a frame is being drawn.
  friend class Camera;
  static bool renderNow(const Camera& camera);
  void pointInstances(std::size_t first) const;

  Display& display_;
  std::unique_ptr<ShaderProgram> program_;
  std::unique_ptr<BatchList> batches_;
  RenderTarget screen_;
  std::uint64_t context_ = 0;
  unsigned instanceBuffer_ = 0;
  RenderStats stats_;
  bool batching_ = true;
  std::function<void()> overlay_;
  Engine* engine_ = nullptr;  // while a frame is drawn
};

}  // namespace bloc
