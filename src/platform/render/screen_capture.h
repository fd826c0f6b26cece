#pragma once
// The one door through which game code reads the finished frame. The renderer that draws the
// frames attaches itself here when it is made and detaches when it goes; without one nothing
// can be read. Read in a routine after `co_await endOfFrame()`, when the frame is complete.

#include "platform/render/picture.h"
#include "platform/render/rect.h"

namespace bloc {

class Renderer;

class ScreenCapture {
 public:
  ScreenCapture() = delete;

  static bool available();
  // RGB, bottom row first, clipped to the screen; empty without a renderer or off screen.
  static Picture readPixels(RectInt rect);

  static void attach(const Renderer& renderer);
  // Only the renderer attached last lets go; an older one going away changes nothing.
  static void detach(const Renderer& renderer);
};

}  // namespace bloc
