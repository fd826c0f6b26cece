/*
 * Holds a pointer to the renderer attached last and passes reads of the finished frame on to it.
 */
#include "platform/render/screen_capture.h"

#include "platform/render/renderer.h"

namespace bloc {
namespace {

// Not owned: a renderer detaches itself in its destructor.
const Renderer*& drawing() {
  static const Renderer* renderer = nullptr;
  return renderer;
}

}  // namespace

bool ScreenCapture::available() { return drawing() != nullptr; }

Picture ScreenCapture::readPixels(RectInt rect) {
  if (!drawing()) return {};
  return drawing()->readPixels(rect);
}

void ScreenCapture::attach(const Renderer& renderer) { drawing() = &renderer; }

void ScreenCapture::detach(const Renderer& renderer) {
  if (drawing() == &renderer) drawing() = nullptr;
}

}  // namespace bloc
