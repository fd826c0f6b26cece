#pragma once
// The GPU copy of a texture.

#include <cstdint>

#include "platform/render/internal/gl.h"
#include "platform/render/texture.h"

namespace bloc {

class TextureGpu {
 public:
  TextureGpu() = default;
  ~TextureGpu();
  TextureGpu(const TextureGpu&) = delete;
  TextureGpu& operator=(const TextureGpu&) = delete;

  // Uploads the picture into the live context if it is not there yet, and binds it to the
  // active texture unit. False for an empty picture.
  bool bind(const Texture& texture);

 private:
  std::uint64_t context_ = 0;
  GLuint name_ = 0;
  Texture::Wrap wrap_ = Texture::Wrap::Clamp;
};

TextureGpu& gpuOf(const Texture& texture);

}  // namespace bloc
