#pragma once
// An offscreen picture that cameras draw into (Camera::targetTexture) instead of the screen,
// for thumbnails and captures of a given size. It reaches the GPU at its first draw and keeps
// the last frame drawn into it until the next.

#include <filesystem>
#include <memory>

#include "platform/core/result.h"
#include "platform/render/picture.h"
#include "platform/render/rect.h"

namespace bloc {

class TargetGpu;

class RenderTarget {
 public:
  RenderTarget(int width, int height);
  ~RenderTarget();
  RenderTarget(const RenderTarget&) = delete;
  RenderTarget& operator=(const RenderTarget&) = delete;

  int width() const { return width_; }
  int height() const { return height_; }
  // A new size drops the frame it holds: until the next draw it reads as black.
  void resize(int width, int height);

  // Pixels of the last finished frame: RGB, bottom row first. The rectangle is clipped to the
  // target; when nothing of it is inside, the picture is empty (0 x 0). A target that was never
  // drawn into reads as black.
  Picture readPixels(RectInt rect) const;
  // The whole target as a PNG file.
  Status savePng(const std::filesystem::path& file) const;

 private:
  friend TargetGpu& gpuOf(const RenderTarget& target);

  int width_;
  int height_;
  mutable std::unique_ptr<TargetGpu> gpu_;
};

}  // namespace bloc
