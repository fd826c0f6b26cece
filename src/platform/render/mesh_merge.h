#pragma once
// Many placed meshes as one: every triangle that is not hidden, moved into the common space,
// so a still model draws as one mesh a material instead of one instance a part.

#include <glm/mat4x4.hpp>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "platform/render/mesh.h"

namespace bloc {

struct MergePart {
  const Mesh* mesh = nullptr;
  glm::mat4 toSpace{1.0f};
  // One flag per triangle, true to leave it out; null keeps them all.
  const std::vector<bool>* hidden = nullptr;
};

// Normals are moved as the renderer moves an instance's, unnormalised, and a mirroring
// placement turns its triangles round, so the merged mesh lights and culls as its parts did.
// Each vertex keeps the distances to its own part's box (Mesh::edgeFromLow), so edge lines
// stay on the parts' edges. Colours and texture coordinates come along when any part has them.
std::shared_ptr<Mesh> mergeMeshes(std::span<const MergePart> parts, std::string name);

}  // namespace bloc
