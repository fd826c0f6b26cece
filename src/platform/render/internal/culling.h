#pragma once
// Skipping what cannot show: a part outside the camera's view, or a part in a scrolled strip
// whose place lies outside the strip's window, costs the GPU its whole mesh for nothing.

#include <glm/mat4x4.hpp>
#include <glm/vec2.hpp>
#include <optional>

#include "platform/render/box_collider.h"
#include "platform/render/rect.h"

namespace bloc {

// Whether a box in an object's own space, taken to clip space by `clipFromLocal` (projection x
// view x model), certainly draws no pixel: all its corners lie beyond one side of the view
// volume, or, all in front of the camera, its screen rectangle misses `clip` (pixels of a
// `target`-sized viewport, bottom-left origin). Never true for a box that might show.
bool drawsNothing(const glm::mat4& clipFromLocal, const Bounds& box, const std::optional<RectInt>& clip,
                  glm::ivec2 target);

}  // namespace bloc
