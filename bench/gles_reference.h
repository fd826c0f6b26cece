#pragma once
// The draws of the engine's scene made by a bare GLES 3 program: the same meshes, materials,
// cameras and instances, each (camera, mesh, material) pair one instanced draw, with no scene
// walk, batching, culling or state tracking of the engine's. Its frame time is about the least
// that drawing the frame costs on this GL; the engine's time over it is what the engine adds.
//
// It records what the scene holds when it is made, and draws into the display's own
// framebuffer; the engine's renderer must not draw in between.

#include <memory>
#include <vector>

#include "platform/core/result.h"

namespace bloc {

class Engine;

class GlesReference {
 public:
  static Result<std::unique_ptr<GlesReference>> record(const Engine& engine, int width, int height);
  ~GlesReference();
  GlesReference(const GlesReference&) = delete;
  GlesReference& operator=(const GlesReference&) = delete;

  // One frame, finished: it waits for the rasteriser.
  void drawFrame();
  int drawCalls() const { return drawCalls_; }

 private:
  struct Draw;
  struct Pass;
  GlesReference() = default;

  int width_ = 0;
  int height_ = 0;
  unsigned program_ = 0;
  std::vector<Pass> passes_;
  std::vector<unsigned> vertexArrays_;
  std::vector<unsigned> buffers_;
  int drawCalls_ = 0;
};

}  // namespace bloc
