#pragma once
// Triangles of a widget, in its object's own units: what the canvas hands the renderer.
// Triangles wind clockwise as the canvas camera sees them (front faces of the renderer).

#include <cstdint>
#include <vector>

#include <glm/vec2.hpp>
#include <glm/vec4.hpp>

namespace bloc {

struct UiVertex {
  glm::vec2 position{0.0f};
  glm::vec2 uv{0.0f};
  glm::vec4 color{1.0f};
};

struct UiMesh {
  std::vector<UiVertex> vertices;
  std::vector<std::uint32_t> indices;

  bool empty() const { return indices.empty(); }
  // The area the triangles cover, in square units.
  float area() const;
};

}  // namespace bloc
