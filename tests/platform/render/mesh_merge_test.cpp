// Placed meshes as one: positions, normals, windings and edge distances as each part had them.

#include "platform/render/mesh_merge.h"

#include <gtest/gtest.h>

#include <glm/geometric.hpp>
#include <glm/gtc/matrix_transform.hpp>

namespace bloc {
namespace {

glm::vec3 outward(const Mesh& mesh, std::size_t triangle) {
  const auto& v = mesh.vertices();
  const auto& i = mesh.indices();
  return glm::cross(v[i[triangle * 3 + 1]] - v[i[triangle * 3]], v[i[triangle * 3 + 2]] - v[i[triangle * 3]]);
}

TEST(MeshMerge, EachPartKeepsItsPlaceItsOutsideAndItsOwnBoxForEdgeLines) {
  const auto cube = Mesh::cube();
  const glm::mat4 moved = glm::scale(glm::translate(glm::mat4(1.0f), {3, 0, 0}), {2, 1, 1});
  const glm::mat4 mirrored = glm::scale(glm::translate(glm::mat4(1.0f), {0, 5, 0}), {-1, 1, 1});
  std::vector<bool> hidden(cube->triangleCount(), false);
  hidden[0] = hidden[1] = true;  // the +x face
  const std::vector<MergePart> parts{{cube.get(), moved, &hidden}, {cube.get(), mirrored, nullptr}};
  const std::shared_ptr<Mesh> merged = mergeMeshes(parts, "Merged");
  ASSERT_TRUE(merged->validate());
  EXPECT_EQ(merged->triangleCount(), 10u + 12u);
  EXPECT_EQ(merged->vertexCount(), 20u + 24u) << "the hidden face's own vertices are left out";

  for (std::size_t t = 0; t < merged->triangleCount(); ++t) {
    // Every triangle still winds clockwise seen from outside its part, the mirrored one too.
    const glm::vec3 a = merged->vertices()[merged->indices()[t * 3]];
    const glm::vec3 centre = t < 10 ? glm::vec3(3, 0, 0) : glm::vec3(0, 5, 0);
    EXPECT_GT(glm::dot(outward(*merged, t), a - centre), 0.0f) << "triangle " << t;
    const glm::vec3 n = merged->normals()[merged->indices()[t * 3]];
    EXPECT_GT(glm::dot(n, a - centre), 0.0f) << "normal of triangle " << t;
  }
  for (std::size_t v = 0; v < merged->vertexCount(); ++v) {
    // Distances in the part's own units: a unit cube's corners lie 0 or 1 inside each side.
    const glm::vec3 low = merged->edgeFromLow()[v];
    const glm::vec3 high = merged->edgeToHigh()[v];
    for (int axis = 0; axis < 3; ++axis) {
      EXPECT_NEAR(low[axis] + high[axis], 1.0f, 1e-6f);
      EXPECT_TRUE(std::abs(low[axis]) < 1e-6f || std::abs(high[axis]) < 1e-6f);
    }
  }
  // The +x face of the stretched cube is gone: none of its triangles faces +x.
  for (std::size_t t = 0; t < 10; ++t)
    EXPECT_LT(glm::normalize(outward(*merged, t)).x, 0.5f) << "triangle " << t;
}

TEST(MeshMerge, NormalsMoveAsTheRendererMovesAnInstancesNormals) {
  const auto cube = Mesh::cube();
  const glm::mat4 squashed = glm::scale(glm::mat4(1.0f), {4, 1, 1});
  const std::vector<MergePart> parts{{cube.get(), squashed, nullptr}};
  const std::shared_ptr<Mesh> merged = mergeMeshes(parts, "Merged");
  // The inverse transpose, unnormalised: the shader normalises after its own matrix.
  EXPECT_EQ(merged->normals()[0], glm::vec3(0.25f, 0, 0));
}

}  // namespace
}  // namespace bloc
