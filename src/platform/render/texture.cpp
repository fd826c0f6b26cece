/*
 * Uploads a texture's picture to OpenGL at its first bind and only binds it after that. gpuOf
 * makes the GPU side on demand, and bind uploads again from the kept picture when the context it
 * used has gone.
 */
#include "platform/render/texture.h"

#include "platform/render/internal/texture_gpu.h"

namespace bloc {
namespace {

struct Format {
  GLint internal;
  GLenum layout;
  GLint swizzle[4];
};

// Grey pictures read as grey, not red, and without alpha as opaque.
Format formatOf(int channels) {
  switch (channels) {
    case 1:
      return {GL_R8, GL_RED, {GL_RED, GL_RED, GL_RED, GL_ONE}};
    case 2:
      // Two channels are grey and alpha: the bytes (200, 128) read as (200, 200, 200, 128).
      return {GL_RG8, GL_RG, {GL_RED, GL_RED, GL_RED, GL_GREEN}};
    case 3:
      return {GL_RGB8, GL_RGB, {GL_RED, GL_GREEN, GL_BLUE, GL_ONE}};
    default:
      return {GL_RGBA8, GL_RGBA, {GL_RED, GL_GREEN, GL_BLUE, GL_ALPHA}};
  }
}

void applyWrap(Texture::Wrap wrap) {
  const GLint mode = wrap == Texture::Wrap::Repeat ? GL_REPEAT : GL_CLAMP_TO_EDGE;
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, mode);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, mode);
}

}  // namespace

Texture::Texture(Picture picture) : picture_(std::move(picture)) {}

Texture::~Texture() = default;

TextureGpu& gpuOf(const Texture& texture) {
  if (!texture.gpu_) texture.gpu_ = std::make_unique<TextureGpu>();
  return *texture.gpu_;
}

TextureGpu::~TextureGpu() {
  if (gl::isLive(context_)) glDeleteTextures(1, &name_);
}

bool TextureGpu::bind(const Texture& texture) {
  if (gl::isLive(context_)) {
    glBindTexture(GL_TEXTURE_2D, name_);
    // wrap is a public field that may change between binds, so it is compared each time.
    if (wrap_ != texture.wrap) applyWrap(wrap_ = texture.wrap);
    return true;
  }
  const Picture& picture = texture.picture();
  if (picture.empty()) return false;
  context_ = gl::liveContext();
  glGenTextures(1, &name_);
  glBindTexture(GL_TEXTURE_2D, name_);
  const Format format = formatOf(picture.channels());
  // Rows are tightly packed. With GL's default alignment of 4, a row of 5 RGB pixels, 15 bytes,
  // would be read as 16.
  glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
  glTexImage2D(GL_TEXTURE_2D, 0, format.internal, picture.width(), picture.height(), 0, format.layout,
               GL_UNSIGNED_BYTE, picture.bytes().data());
  // The default minifying filter needs mipmaps, and none are made here.
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
  applyWrap(wrap_ = texture.wrap);
  const GLenum swizzles[4] = {GL_TEXTURE_SWIZZLE_R, GL_TEXTURE_SWIZZLE_G, GL_TEXTURE_SWIZZLE_B,
                              GL_TEXTURE_SWIZZLE_A};
  for (int i = 0; i < 4; ++i) glTexParameteri(GL_TEXTURE_2D, swizzles[i], format.swizzle[i]);
  return true;
}

}  // namespace bloc
