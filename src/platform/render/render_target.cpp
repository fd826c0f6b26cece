/*
 * Splits a render target into a size, which exists without a GL context, and a TargetGpu with the
 * GL objects, made when first needed. A frame goes through bindForDrawing(), the drawing itself
 * and then resolve(), after which the colour can be sampled or read. With samples, drawing goes to
 * a separate multisampled framebuffer; without, both framebuffer names are the same. The objects
 * belong to the context they were made in, so it is checked before they are used or deleted.
 */
#include "platform/render/render_target.h"

#include <algorithm>

#include "platform/core/log.h"
#include "platform/render/internal/target_gpu.h"

namespace bloc {

RenderTarget::RenderTarget(int width, int height)
    : width_(std::max(1, width)), height_(std::max(1, height)) {}

// Defined here because unique_ptr needs the complete TargetGpu to delete it.
RenderTarget::~RenderTarget() = default;

void RenderTarget::resize(int width, int height) {
  width = std::max(1, width);
  height = std::max(1, height);
  if (width == width_ && height == height_) return;
  width_ = width;
  height_ = height;
  // Drops the picture along with the GL objects; gpuOf() makes a new holder on the next use.
  gpu_.reset();
}

// The result covers only the part inside the target: asking a 64x64 target for 50x20 pixels from
// (-10, 0) gives 40x20. It is black when there is nothing to read from. Multisampled drawing shows
// up only after resolve().
Picture RenderTarget::readPixels(RectInt rect) const {
  const RectInt inside = rect.intersection({0, 0, width_, height_});
  if (inside.empty()) return {};
  Picture picture(inside.width, inside.height, 3);
  if (!gpu_ || !gpu_->bindForReading()) return picture;
  // RGBA is the one read format every GLES 3 context must take.
  std::vector<std::uint8_t> rgba(static_cast<std::size_t>(inside.width) * inside.height * 4);
  // Rows must come without padding to fit the buffer; an alignment of 8 left set elsewhere would
  // pad rows of an odd width.
  glPixelStorei(GL_PACK_ALIGNMENT, 1);
  glReadPixels(inside.x, inside.y, inside.width, inside.height, GL_RGBA, GL_UNSIGNED_BYTE, rgba.data());
  std::uint8_t* out = picture.bytes().data();
  for (std::size_t i = 0, n = rgba.size() / 4; i < n; ++i) {
    out[i * 3 + 0] = rgba[i * 4 + 0];
    out[i * 3 + 1] = rgba[i * 4 + 1];
    out[i * 3 + 2] = rgba[i * 4 + 2];
  }
  return picture;
}

Status RenderTarget::savePng(const std::filesystem::path& file) const {
  return readPixels({0, 0, width_, height_}).savePng(file);
}

TargetGpu& gpuOf(const RenderTarget& target) {
  if (!target.gpu_) target.gpu_ = std::make_unique<TargetGpu>();
  return *target.gpu_;
}

TargetGpu::~TargetGpu() { release(); }

void TargetGpu::release() {
  // Once the context is gone its objects are gone too, and in a newer context the same numbers may
  // name other objects.
  if (gl::isLive(context_)) {
    // Without samples both names are one framebuffer, which is deleted once, below. GL ignores
    // names that are 0.
    if (drawFramebuffer_ != readFramebuffer_) glDeleteFramebuffers(1, &drawFramebuffer_);
    glDeleteFramebuffers(1, &readFramebuffer_);
    const GLuint renderbuffers[] = {sampledColor_, depth_};
    glDeleteRenderbuffers(2, renderbuffers);
    glDeleteTextures(1, &color_);
  }
  context_ = 0;
  drawFramebuffer_ = sampledColor_ = depth_ = readFramebuffer_ = color_ = 0;
  unresolved_ = false;
}

// Replaces whatever was there. The colour texture always belongs to the read framebuffer; a
// multisampled target adds a second framebuffer with its own colour renderbuffer.
void TargetGpu::make(int width, int height, int samples) {
  release();
  context_ = gl::liveContext();
  width_ = width;
  height_ = height;
  samples_ = samples;
  auto renderbuffer = [&](GLenum format, int count) {
    GLuint name = 0;
    glGenRenderbuffers(1, &name);
    glBindRenderbuffer(GL_RENDERBUFFER, name);
    if (count > 0) {
      glRenderbufferStorageMultisample(GL_RENDERBUFFER, count, format, width, height);
    } else {
      glRenderbufferStorage(GL_RENDERBUFFER, format, width, height);
    }
    return name;
  };
  glGenFramebuffers(1, &readFramebuffer_);
  glBindFramebuffer(GL_FRAMEBUFFER, readFramebuffer_);
  glGenTextures(1, &color_);
  glBindTexture(GL_TEXTURE_2D, color_);
  glTexStorage2D(GL_TEXTURE_2D, 1, GL_RGBA8, width, height);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
  glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, color_, 0);
  if (samples > 0) {
    glGenFramebuffers(1, &drawFramebuffer_);
    glBindFramebuffer(GL_FRAMEBUFFER, drawFramebuffer_);
    sampledColor_ = renderbuffer(GL_RGBA8, samples);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, sampledColor_);
  } else {
    drawFramebuffer_ = readFramebuffer_;
  }
  // Attached to the framebuffer bound last, which is the drawing one in both cases. Its sample
  // count must match the colour's, or the framebuffer is incomplete.
  depth_ = renderbuffer(GL_DEPTH_COMPONENT24, samples);
  glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, depth_);
  if (glCheckFramebufferStatus(GL_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE) {
    Log::error("A " + std::to_string(width) + "x" + std::to_string(height) + " render target with " +
               std::to_string(samples) + " samples is not complete; its frames stay black");
  }
  // A new target starts black, as a target that was never drawn reads.
  const GLuint framebuffers[] = {readFramebuffer_, drawFramebuffer_};
  // Both need clearing when they differ, since new storage has undefined content. The drawing
  // framebuffer comes last and stays bound.
  for (GLuint framebuffer : framebuffers) {
    glBindFramebuffer(GL_FRAMEBUFFER, framebuffer);
    glClearColor(0, 0, 0, 1);
    glClear(GL_COLOR_BUFFER_BIT);
  }
}

void TargetGpu::bindForDrawing(int width, int height, int samples) {
  // A lost context, another size or another sample count all mean new objects, and the old picture
  // is lost with them.
  if (!gl::isLive(context_) || width != width_ || height != height_ || samples != samples_) {
    make(width, height, samples);
  }
  glBindFramebuffer(GL_FRAMEBUFFER, drawFramebuffer_);
  glViewport(0, 0, width_, height_);
  unresolved_ = drawFramebuffer_ != readFramebuffer_;
}

// The blit averages each pixel's samples into the texture; depth is not copied. Source and
// destination rectangles are equal, as GLES requires for multisampled sources. A second call
// without new drawing returns at once. Afterwards the single-sample framebuffer is bound for
// drawing, so more drawing needs bindForDrawing() first.
void TargetGpu::resolve() {
  if (!unresolved_ || !gl::isLive(context_)) return;
  unresolved_ = false;
  glBindFramebuffer(GL_READ_FRAMEBUFFER, drawFramebuffer_);
  glBindFramebuffer(GL_DRAW_FRAMEBUFFER, readFramebuffer_);
  glBlitFramebuffer(0, 0, width_, height_, 0, 0, width_, height_, GL_COLOR_BUFFER_BIT, GL_NEAREST);
}

// Binds to whichever texture unit is active. On false nothing was bound, and the unit keeps its
// previous texture.
bool TargetGpu::bindColorTexture() const {
  if (!gl::isLive(context_)) return false;
  glBindTexture(GL_TEXTURE_2D, color_);
  return true;
}

bool TargetGpu::bindForReading() const {
  if (!gl::isLive(context_)) return false;
  glBindFramebuffer(GL_READ_FRAMEBUFFER, readFramebuffer_);
  return true;
}

}  // namespace bloc
