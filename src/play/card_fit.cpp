/*
 * Turns the eight corners of the scaled bounding box, takes the axis-aligned box around them, and
 * scales the level's proportions so that box's longest side comes out at `side`.
 */
#include "play/card_fit.h"

#include <algorithm>
#include <cmath>
#include <glm/common.hpp>

#include "platform/render/mesh.h"

namespace bloc {

glm::vec3 cardFit(const Mesh* mesh, glm::vec3 levelScale, glm::quat rotation, float side) {
  glm::vec3 low(-0.5f), high(0.5f);
  if (mesh && mesh->vertexCount() > 0) {
    low = high = mesh->vertices().front();
    for (const glm::vec3& v : mesh->vertices()) {
      low = glm::min(low, v);
      high = glm::max(high, v);
    }
  }
  // The box of the turned, scaled mesh, as the card sees it.
  glm::vec3 seenLow(INFINITY), seenHigh(-INFINITY);
  for (int corner = 0; corner < 8; ++corner) {
    const glm::vec3 at{corner & 1 ? high.x : low.x, corner & 2 ? high.y : low.y, corner & 4 ? high.z : low.z};
    const glm::vec3 seen = rotation * (at * levelScale);
    seenLow = glm::min(seenLow, seen);
    seenHigh = glm::max(seenHigh, seen);
  }
  const glm::vec3 extent = seenHigh - seenLow;
  const float largest = std::max({extent.x, extent.y, extent.z});
  // A level scale of zero shrinks the box to a point, so it comes back unchanged instead of
  // dividing by zero. With a longest side of 2 and `side` 15 the factor is 7.5.
  if (!(largest > 0.0f)) return levelScale;
  return levelScale * (side / largest);
}

}  // namespace bloc
