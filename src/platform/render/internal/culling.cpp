#include "platform/render/internal/culling.h"

#include <array>
#include <cmath>
#include <glm/common.hpp>

namespace bloc {

bool drawsNothing(const glm::mat4& clipFromLocal, const Bounds& box, const std::optional<RectInt>& clip,
                  glm::ivec2 target) {
  std::array<glm::vec4, 8> corners;
  for (int i = 0; i < 8; ++i) {
    const glm::vec3 local{(i & 1) ? box.max.x : box.min.x, (i & 2) ? box.max.y : box.min.y,
                          (i & 4) ? box.max.z : box.min.z};
    corners[static_cast<std::size_t>(i)] = clipFromLocal * glm::vec4(local, 1.0f);
  }
  // The six sides of the view volume: -w <= x, y, z <= w.
  for (int axis = 0; axis < 3; ++axis) {
    bool allBelow = true;
    bool allAbove = true;
    for (const glm::vec4& c : corners) {
      allBelow = allBelow && c[axis] < -c.w;
      allAbove = allAbove && c[axis] > c.w;
    }
    if (allBelow || allAbove) return true;
  }
  if (!clip) return false;
  if (clip->empty()) return true;

  glm::vec2 low(INFINITY);
  glm::vec2 high(-INFINITY);
  for (const glm::vec4& c : corners) {
    // A corner behind the camera has no place on screen; the box may then reach anywhere.
    if (c.w <= 0.0f) return false;
    const glm::vec2 pixel = (glm::vec2(c) / c.w * 0.5f + 0.5f) * glm::vec2(target);
    low = glm::min(low, pixel);
    high = glm::max(high, pixel);
  }
  return high.x <= static_cast<float>(clip->x) || low.x >= static_cast<float>(clip->x + clip->width) ||
         high.y <= static_cast<float>(clip->y) || low.y >= static_cast<float>(clip->y + clip->height);
}

}  // namespace bloc
