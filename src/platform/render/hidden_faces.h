#pragma once
// Faces of placed meshes that nobody can see: a triangle lying flat against a face of another,
// closed mesh (the same plane, facing the other way, and wholly inside that face) is inside the
// other's solid from every side it could be seen from, so a model made of parts that touch
// face to face can leave those triangles out without a pixel changing.
//
// Only that case is taken: meshes that merely come close, cross each other, touch along an
// edge or meet only part of a face keep every triangle, and a mesh that is not closed (an edge
// without a triangle on its other side) covers nothing, since one could look past it.

#include <cstdint>
#include <glm/mat4x4.hpp>
#include <glm/vec3.hpp>
#include <span>
#include <unordered_map>
#include <vector>

#include "platform/render/mesh.h"

namespace bloc {

struct PlacedMesh {
  const Mesh* mesh = nullptr;
  glm::mat4 toSpace{1.0f};  // from the mesh's own space into the common one
};

class HiddenFaces {
 public:
  // Faces this far apart, as a share of the smaller mesh's smallest size, count as touching:
  // level files keep four decimals, so neighbours meet only to about that.
  static constexpr float kTouchShare = 0.005f;

  // Per placed mesh, one flag per triangle (in index order): true where it cannot be seen.
  // Meshes in `placed` may repeat; what is learnt of each mesh is kept for the next call.
  std::vector<std::vector<bool>> find(std::span<const PlacedMesh> placed);

 private:
  // A flat face of a mesh: its coplanar triangles, facing the same way.
  struct Face {
    glm::vec3 normal{0.0f};
    std::vector<std::uint32_t> triangles;  // indices into the mesh's triangles
    std::vector<std::uint32_t> corners;    // the vertices they use
    float area = 0.0f;
  };
  struct Shape {
    std::uint64_t version = 0;
    bool closed = false;
    std::vector<Face> faces;
  };

  const Shape& shapeOf(const Mesh& mesh);

  std::unordered_map<const Mesh*, Shape> shapes_;
};

}  // namespace bloc
