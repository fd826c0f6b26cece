/*
 * Holds the geometry lists of a mesh and makes the built-in cube and quad out of square faces.
 * Each setter replaces its data unchecked and raises the version, so lists of different lengths
 * may stand between calls; validate() judges them together afterwards. The GPU side hangs off the
 * mesh and is created by the first gpuOf().
 */
#include "platform/render/mesh.h"

#include <glm/geometric.hpp>

#include "platform/render/internal/mesh_gpu.h"

namespace bloc {
namespace {

// One square face of side 1 around `normal * offset`, its texture upright for someone looking
// at it from outside with `up` as up.
void appendFace(std::vector<glm::vec3>& vertices, std::vector<glm::vec3>& normals,
                std::vector<glm::vec2>& uvs, std::vector<std::uint32_t>& indices, glm::vec3 normal,
                glm::vec3 up, float offset) {
  // For the quad's normal (0, 0, -1) and up (0, 1, 0) this gives (1, 0, 0). Both inputs must be of
  // unit length and perpendicular, or the face is not a square of side 1.
  const glm::vec3 right = glm::cross(up, -normal);
  const glm::vec3 centre = normal * offset;
  // Indices count on from the vertices already there: a cube's second face starts at 4, and its
  // first triangle is 4, 7, 6.
  const auto first = static_cast<std::uint32_t>(vertices.size());
  const glm::vec3 corners[4] = {centre - right * 0.5f - up * 0.5f, centre + right * 0.5f - up * 0.5f,
                                centre + right * 0.5f + up * 0.5f, centre - right * 0.5f + up * 0.5f};
  const glm::vec2 cornerUvs[4] = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};
  for (int i = 0; i < 4; ++i) {
    vertices.push_back(corners[i]);
    normals.push_back(normal);
    uvs.push_back(cornerUvs[i]);
  }
  // Clockwise seen from outside: bottom-left, top-left, top-right, then bottom-right.
  for (std::uint32_t i : {0u, 3u, 2u, 0u, 2u, 1u}) indices.push_back(first + i);
}

}  // namespace

Mesh::Mesh(std::string name) : name(std::move(name)) {}

// Defined here because destroying the unique_ptr needs the full MeshGpu type, which the header
// only declares.
Mesh::~Mesh() = default;

// version_ and gpu_ are not copied: the copy starts at version 1 with no GPU side.
Mesh::Mesh(const Mesh& other)
    : name(other.name),
      vertices_(other.vertices_),
      normals_(other.normals_),
      colors_(other.colors_),
      uvs_(other.uvs_),
      indices_(other.indices_),
      edgeFromLow_(other.edgeFromLow_),
      edgeToHigh_(other.edgeToHigh_) {}

void Mesh::setVertices(std::vector<glm::vec3> vertices) {
  vertices_ = std::move(vertices);
  changed();
}

void Mesh::setNormals(std::vector<glm::vec3> normals) {
  normals_ = std::move(normals);
  changed();
}

void Mesh::setColors(std::vector<glm::vec4> colors) {
  colors_ = std::move(colors);
  changed();
}

void Mesh::setUvs(std::vector<glm::vec2> uvs) {
  uvs_ = std::move(uvs);
  changed();
}

void Mesh::setIndices(std::vector<std::uint32_t> indices) {
  indices_ = std::move(indices);
  changed();
}

void Mesh::setEdgeDistances(std::vector<glm::vec3> fromLow, std::vector<glm::vec3> toHigh) {
  edgeFromLow_ = std::move(fromLow);
  edgeToHigh_ = std::move(toHigh);
  changed();
}

// Stops at the first broken rule and names the numbers involved. Normals are required, while
// colours, texture coordinates and edge distances may be empty; a mesh with no vertices and no
// indices passes.
Status Mesh::validate() const {
  const std::size_t n = vertices_.size();
  const std::string label = "Mesh \"" + name + "\"";
  if (normals_.size() != n) {
    return failure(label + " has " + std::to_string(normals_.size()) + " normals for " + std::to_string(n) +
                   " vertices");
  }
  if (!colors_.empty() && colors_.size() != n) {
    return failure(label + " has " + std::to_string(colors_.size()) + " colours for " + std::to_string(n) +
                   " vertices");
  }
  if (!uvs_.empty() && uvs_.size() != n) {
    return failure(label + " has " + std::to_string(uvs_.size()) + " texture coordinates for " +
                   std::to_string(n) + " vertices");
  }
  if (edgeFromLow_.size() != edgeToHigh_.size() || (!edgeFromLow_.empty() && edgeFromLow_.size() != n)) {
    return failure(label + " has " + std::to_string(edgeFromLow_.size()) + " and " +
                   std::to_string(edgeToHigh_.size()) + " edge distances for " + std::to_string(n) +
                   " vertices");
  }
  if (indices_.size() % 3 != 0) {
    return failure(label + " has " + std::to_string(indices_.size()) + " indices, not a multiple of 3");
  }
  for (std::uint32_t index : indices_) {
    // Indices start at 0, so in a mesh of 24 vertices 23 is the last valid one and 24 fails.
    if (index >= n) {
      return failure(label + " names vertex " + std::to_string(index) + " of " + std::to_string(n));
    }
  }
  return success();
}

std::shared_ptr<Mesh> Mesh::cube() {
  auto mesh = std::make_shared<Mesh>("Cube");
  std::vector<glm::vec3> vertices;
  std::vector<glm::vec3> normals;
  std::vector<glm::vec2> uvs;
  std::vector<std::uint32_t> indices;
  // Each up is at right angles to its normal, so the top and bottom faces take theirs along z. Six
  // faces give 24 vertices and 36 indices.
  const struct {
    glm::vec3 normal;
    glm::vec3 up;
  } faces[6] = {{{1, 0, 0}, {0, 1, 0}},  {{-1, 0, 0}, {0, 1, 0}}, {{0, 0, 1}, {0, 1, 0}},
                {{0, 0, -1}, {0, 1, 0}}, {{0, 1, 0}, {0, 0, 1}},  {{0, -1, 0}, {0, 0, -1}}};
  for (const auto& face : faces) appendFace(vertices, normals, uvs, indices, face.normal, face.up, 0.5f);
  mesh->setVertices(std::move(vertices));
  mesh->setNormals(std::move(normals));
  mesh->setUvs(std::move(uvs));
  mesh->setIndices(std::move(indices));
  return mesh;
}

std::shared_ptr<Mesh> Mesh::quad() {
  auto mesh = std::make_shared<Mesh>("Quad");
  std::vector<glm::vec3> vertices;
  std::vector<glm::vec3> normals;
  std::vector<glm::vec2> uvs;
  std::vector<std::uint32_t> indices;
  // An offset of 0 puts the face through the origin, giving 4 vertices and 6 indices.
  appendFace(vertices, normals, uvs, indices, {0, 0, -1}, {0, 1, 0}, 0.0f);
  mesh->setVertices(std::move(vertices));
  mesh->setNormals(std::move(normals));
  mesh->setUvs(std::move(uvs));
  mesh->setIndices(std::move(indices));
  return mesh;
}

MeshGpu& gpuOf(const Mesh& mesh) {
  // gpu_ is mutable, so even a const mesh can gain it here; the mesh owns it, and the reference
  // must not outlive the mesh.
  if (!mesh.gpu_) mesh.gpu_ = std::make_unique<MeshGpu>();
  return *mesh.gpu_;
}

}  // namespace bloc
