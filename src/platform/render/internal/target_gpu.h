#pragma once
// The framebuffers of a render target: a multisampled one that cameras draw into and a
// single-sampled copy that holds the finished frame for reading and showing. Without
// multisampling both are the same framebuffer.

#include <cstdint>

#include "platform/render/internal/gl.h"
#include "platform/render/render_target.h"

namespace bloc {

class TargetGpu {
 public:
  TargetGpu() = default;
  ~TargetGpu();
  TargetGpu(const TargetGpu&) = delete;
  TargetGpu& operator=(const TargetGpu&) = delete;

  // Binds the framebuffer to draw into, (re)made for this size and sample count if needed.
  void bindForDrawing(int width, int height, int samples);
  // Turns what was drawn into the finished frame.
  void resolve();
  // Binds the finished frame as the read framebuffer; false if the live context has none.
  bool bindForReading() const;
  // Binds the finished frame as a texture to the active texture unit; false if there is none.
  bool bindColorTexture() const;

 private:
  void make(int width, int height, int samples);
  void release();

  std::uint64_t context_ = 0;
  int width_ = 0;
  int height_ = 0;
  int samples_ = 0;
  GLuint drawFramebuffer_ = 0;
  GLuint sampledColor_ = 0;
  GLuint depth_ = 0;
  GLuint readFramebuffer_ = 0;
  GLuint color_ = 0;  // a texture, so materials can show it
  bool unresolved_ = false;
};

TargetGpu& gpuOf(const RenderTarget& target);

}  // namespace bloc
