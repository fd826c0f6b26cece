/*
 * Builds the result in two passes over the parts. The first decides whether the merged mesh has
 * colours and texture coordinates and adds up sizes to reserve; the second walks the triangles and
 * copies a vertex the first time a kept triangle uses it. Vertices are shared within a part but
 * not between parts. The vertex arrays in use grow together, so one index is good for all of them.
 * Parts without a mesh are skipped in both passes.
 */
#include "platform/render/mesh_merge.h"

#include <cstdint>
#include <glm/gtc/matrix_inverse.hpp>
#include <glm/matrix.hpp>

#include "platform/render/box_collider.h"

namespace bloc {

std::shared_ptr<Mesh> mergeMeshes(std::span<const MergePart> parts, std::string name) {
  bool colours = false;
  bool uvs = false;
  std::size_t vertexCount = 0;
  std::size_t indexCount = 0;
  for (const MergePart& part : parts) {
    if (!part.mesh) continue;
    colours = colours || !part.mesh->colors().empty();
    uvs = uvs || !part.mesh->uvs().empty();
    vertexCount += part.mesh->vertexCount();
    indexCount += part.mesh->indices().size();
  }
  std::vector<glm::vec3> vertices;
  std::vector<glm::vec3> normals;
  std::vector<glm::vec4> vertexColours;
  std::vector<glm::vec2> vertexUvs;
  std::vector<glm::vec3> fromLow;
  std::vector<glm::vec3> toHigh;
  std::vector<std::uint32_t> indices;
  vertices.reserve(vertexCount);
  normals.reserve(vertexCount);
  fromLow.reserve(vertexCount);
  toHigh.reserve(vertexCount);
  indices.reserve(indexCount);

  std::vector<std::uint32_t> newIndex;
  for (const MergePart& part : parts) {
    if (!part.mesh) continue;
    const Mesh& mesh = *part.mesh;
    const glm::mat3 linear(part.toSpace);
    // The inverse transpose keeps normals perpendicular to their surface when toSpace scales
    // unevenly.
    const glm::mat3 normalMatrix = glm::inverseTranspose(linear);
    const bool mirrored = glm::determinant(linear) < 0.0f;
    const Bounds box = meshBounds(mesh);
    constexpr std::uint32_t kUnused = UINT32_MAX;
    // Maps this part's vertex numbers to merged ones; refilled for each part because the numbers
    // start again at 0. Vertices used only by hidden triangles keep the marker and are not copied,
    // so the reserved counts are upper bounds.
    newIndex.assign(mesh.vertexCount(), kUnused);
    const auto& source = mesh.indices();
    for (std::size_t t = 0; t + 2 < source.size(); t += 3) {
      // A flag list shorter than the mesh hides nothing past its end.
      if (part.hidden && t / 3 < part.hidden->size() && (*part.hidden)[t / 3]) continue;
      std::uint32_t corners[3];
      for (std::size_t c = 0; c < 3; ++c) {
        const std::uint32_t v = source[t + c];
        if (newIndex[v] == kUnused) {
          newIndex[v] = static_cast<std::uint32_t>(vertices.size());
          const glm::vec3 p = mesh.vertices()[v];
          vertices.emplace_back(part.toSpace * glm::vec4(p, 1.0f));
          normals.push_back(normalMatrix * mesh.normals()[v]);
          // Measured before toSpace is applied: in a box from 0 to 2, a vertex at 0.5 gets 0.5 and
          // 1.5, whatever scale the part is placed at.
          fromLow.push_back(mesh.edgeFromLow().empty() ? p - box.min : mesh.edgeFromLow()[v]);
          toHigh.push_back(mesh.edgeToHigh().empty() ? box.max - p : mesh.edgeToHigh()[v]);
          // White, and (0, 0) below, fill in for a part that lacks what another part has, so these
          // arrays stay as long as the vertices.
          if (colours) vertexColours.push_back(mesh.colors().empty() ? glm::vec4(1.0f) : mesh.colors()[v]);
          if (uvs) vertexUvs.push_back(mesh.uvs().empty() ? glm::vec2(0.0f) : mesh.uvs()[v]);
        }
        corners[c] = newIndex[v];
      }
      indices.push_back(corners[0]);
      // Corners 0, 1, 2 of a mirrored part are written as 0, 2, 1.
      indices.push_back(mirrored ? corners[2] : corners[1]);
      indices.push_back(mirrored ? corners[1] : corners[2]);
    }
  }
  auto merged = std::make_shared<Mesh>(std::move(name));
  merged->setVertices(std::move(vertices));
  merged->setNormals(std::move(normals));
  merged->setColors(std::move(vertexColours));
  merged->setUvs(std::move(vertexUvs));
  merged->setEdgeDistances(std::move(fromLow), std::move(toHigh));
  merged->setIndices(std::move(indices));
  return merged;
}

}  // namespace bloc
