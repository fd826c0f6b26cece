#pragma once
// Triangle meshes: positions, normals, optional per-vertex colours and texture coordinates, and
// 32-bit indices, three per triangle. Front faces wind clockwise seen from outside (left-handed
// space), so cross(b - a, c - a) points out of the surface.
//
// Meshes are shared (std::shared_ptr) by every renderer that draws them and reach the GPU
// lazily, at their first draw after a change.

#include <cstdint>
#include <glm/vec2.hpp>
#include <glm/vec3.hpp>
#include <glm/vec4.hpp>
#include <memory>
#include <string>
#include <vector>

#include "platform/core/result.h"

namespace bloc {

class MeshGpu;

class Mesh {
 public:
  explicit Mesh(std::string name = {});
  ~Mesh();
  // A copy has the same data and reaches the GPU on its own.
  Mesh(const Mesh& other);
  Mesh& operator=(const Mesh&) = delete;

  std::string name;

  const std::vector<glm::vec3>& vertices() const { return vertices_; }
  const std::vector<glm::vec3>& normals() const { return normals_; }
  const std::vector<glm::vec4>& colors() const { return colors_; }
  const std::vector<glm::vec2>& uvs() const { return uvs_; }
  const std::vector<std::uint32_t>& indices() const { return indices_; }
  // Per vertex, how far it lies inside the low and the high sides of the box whose edges the
  // material's edge lines follow. Empty: the box is the mesh's own bounds. A mesh made of many
  // meshes keeps each one's lines this way.
  const std::vector<glm::vec3>& edgeFromLow() const { return edgeFromLow_; }
  const std::vector<glm::vec3>& edgeToHigh() const { return edgeToHigh_; }
  std::size_t vertexCount() const { return vertices_.size(); }
  std::size_t triangleCount() const { return indices_.size() / 3; }

  void setVertices(std::vector<glm::vec3> vertices);
  void setNormals(std::vector<glm::vec3> normals);
  // Empty: every vertex is white.
  void setColors(std::vector<glm::vec4> colors);
  // Empty: every vertex has (0, 0).
  void setUvs(std::vector<glm::vec2> uvs);
  void setIndices(std::vector<std::uint32_t> indices);
  // Both empty, or both one per vertex.
  void setEdgeDistances(std::vector<glm::vec3> fromLow, std::vector<glm::vec3> toHigh);

  // Normals, colours and texture coordinates match the vertices, and the indices name
  // vertices in threes. A mesh that fails is not drawn (and says why in the log).
  Status validate() const;
  // Changes with every edit; the GPU copy follows it.
  std::uint64_t version() const { return version_; }

  // A cube of side 1 centred on the origin: 24 vertices so each face has its own flat normal.
  static std::shared_ptr<Mesh> cube();
  // A square of side 1 in the xy plane centred on the origin, facing -z (a camera at its
  // default pose sees its front).
  static std::shared_ptr<Mesh> quad();

 private:
  friend MeshGpu& gpuOf(const Mesh& mesh);

  void changed() { ++version_; }

  std::vector<glm::vec3> vertices_;
  std::vector<glm::vec3> normals_;
  std::vector<glm::vec4> colors_;
  std::vector<glm::vec2> uvs_;
  std::vector<std::uint32_t> indices_;
  std::vector<glm::vec3> edgeFromLow_;
  std::vector<glm::vec3> edgeToHigh_;
  std::uint64_t version_ = 1;
  mutable std::unique_ptr<MeshGpu> gpu_;
};

}  // namespace bloc
