/*
 * Sums each triangle's area as half the absolute cross product of two edges, so winding does not
 * matter and overlapping triangles count twice.
 */
#include "platform/ui/ui_mesh.h"

#include <cmath>

namespace bloc {

float UiMesh::area() const {
  float total = 0.0f;
  for (std::size_t i = 0; i + 2 < indices.size(); i += 3) {
    const glm::vec2 a = vertices[indices[i]].position;
    const glm::vec2 b = vertices[indices[i + 1]].position;
    const glm::vec2 c = vertices[indices[i + 2]].position;
    const glm::vec2 ab = b - a;
    const glm::vec2 ac = c - a;
    total += std::abs(ab.x * ac.y - ab.y * ac.x) * 0.5f;
  }
  return total;
}

}  // namespace bloc
