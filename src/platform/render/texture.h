#pragma once
// A picture on the GPU, for materials and sprites. It is uploaded at its first use and sampled
// with linear filtering; coordinates beyond 0..1 are clamped to its edges or, for a pattern
// that repeats (a scrolling background), wrap round. Texture coordinate (0, 0) is the picture's
// bottom-left corner.

#include <memory>

#include "platform/render/picture.h"

namespace bloc {

class TextureGpu;

class Texture {
 public:
  enum class Wrap { Clamp, Repeat };

  explicit Texture(Picture picture);
  ~Texture();
  Texture(const Texture&) = delete;
  Texture& operator=(const Texture&) = delete;

  int width() const { return picture_.width(); }
  int height() const { return picture_.height(); }
  bool hasAlpha() const { return picture_.channels() == 2 || picture_.channels() == 4; }
  // Kept so the texture can be uploaded again into a new context.
  const Picture& picture() const { return picture_; }

  Wrap wrap = Wrap::Clamp;

 private:
  friend TextureGpu& gpuOf(const Texture& texture);

  Picture picture_;
  mutable std::unique_ptr<TextureGpu> gpu_;
};

}  // namespace bloc
