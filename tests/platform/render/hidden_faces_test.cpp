// Which faces of touching meshes can be left out: only those lying flat inside a face of a
// closed neighbour, facing it.

#include "platform/render/hidden_faces.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtc/quaternion.hpp>

namespace bloc {
namespace {

glm::mat4 at(glm::vec3 position, glm::vec3 scale = glm::vec3(1.0f), glm::quat turn = glm::quat(1, 0, 0, 0)) {
  return glm::scale(glm::translate(glm::mat4(1.0f), position) * glm::mat4_cast(turn), scale);
}

// The outward normal of each hidden triangle of `mesh`.
std::vector<glm::vec3> hiddenNormals(const Mesh& mesh, const std::vector<bool>& hidden) {
  std::vector<glm::vec3> normals;
  for (std::size_t t = 0; t < hidden.size(); ++t) {
    if (hidden[t]) normals.push_back(mesh.normals()[mesh.indices()[t * 3]]);
  }
  return normals;
}

std::size_t count(const std::vector<bool>& flags) {
  return static_cast<std::size_t>(std::ranges::count(flags, true));
}

// A unit cube whose +x face is missing: it encloses nothing.
std::shared_ptr<Mesh> openBox() {
  auto mesh = std::make_shared<Mesh>(*Mesh::cube());
  std::vector<std::uint32_t> indices(mesh->indices().begin() + 6, mesh->indices().end());
  mesh->setIndices(std::move(indices));
  return mesh;
}

TEST(HiddenFaces, TwoCubesFaceToFaceLoseTheTwoFacesBetweenThemAndNothingElse) {
  const auto cube = Mesh::cube();
  HiddenFaces faces;
  const std::vector<PlacedMesh> placed{{cube.get(), at({0, 0, 0})}, {cube.get(), at({1, 0, 0})}};
  const auto hidden = faces.find(placed);
  ASSERT_EQ(hidden.size(), 2u);
  EXPECT_EQ(hiddenNormals(*cube, hidden[0]), (std::vector<glm::vec3>{{1, 0, 0}, {1, 0, 0}}));
  EXPECT_EQ(hiddenNormals(*cube, hidden[1]), (std::vector<glm::vec3>{{-1, 0, 0}, {-1, 0, 0}}));
}

TEST(HiddenFaces, OnlyFacesThatTouchAndAreCoveredGo) {
  const auto cube = Mesh::cube();
  const auto open = openBox();
  struct Case {
    const char* what;
    PlacedMesh a;
    PlacedMesh b;
    std::size_t hiddenA;
    std::size_t hiddenB;
  };
  const Case cases[] = {
      {"a gap of a tenth", {cube.get(), at({0, 0, 0})}, {cube.get(), at({1.1f, 0, 0})}, 0, 0},
      {"overlapping by a tenth", {cube.get(), at({0, 0, 0})}, {cube.get(), at({0.9f, 0, 0})}, 0, 0},
      {"touching along an edge only", {cube.get(), at({0, 0, 0})}, {cube.get(), at({1, 1, 0})}, 0, 0},
      {"shifted half a face sideways", {cube.get(), at({0, 0, 0})}, {cube.get(), at({1, 0.5f, 0})}, 0, 0},
      // The small face lies inside the big one; the big one shows round it.
      {"a small cube against a big one",
       {cube.get(), at({0, 0, 0}, glm::vec3(3))},
       {cube.get(), at({2, 0, 0})},
       0,
       2},
      // Level files keep four decimals: neighbours meet to about a thousandth of a part.
      {"touching as rounded in a level file",
       {cube.get(), at({0, 0, 0})},
       {cube.get(), at({1.0004f, 0, 0})},
       2,
       2},
      {"the same turn about y",
       {cube.get(), at({0, 0, 0}, glm::vec3(1), glm::angleAxis(glm::radians(30.0f), glm::vec3(0, 1, 0)))},
       {cube.get(), at(glm::angleAxis(glm::radians(30.0f), glm::vec3(0, 1, 0)) * glm::vec3(1, 0, 0),
                       glm::vec3(1), glm::angleAxis(glm::radians(30.0f), glm::vec3(0, 1, 0)))},
       2,
       2},
      {"turned against each other",
       {cube.get(), at({0, 0, 0})},
       {cube.get(), at({1, 0, 0}, glm::vec3(1), glm::angleAxis(glm::radians(45.0f), glm::vec3(1, 0, 0)))},
       0,
       0},
      // Looking in through the box's open side one sees the cube's face, so it stays; the box's
      // face against the cube is inside the cube.
      {"an open box against a cube", {open.get(), at({1, 0, 0})}, {cube.get(), at({0, 0, 0})}, 2, 0},
      {"a mirrored neighbour", {cube.get(), at({0, 0, 0})}, {cube.get(), at({1, 0, 0}, {-1, 1, 1})}, 2, 2},
      {"stretched to meet",
       {cube.get(), at({0, 0, 0}, {1, 2, 1})},
       {cube.get(), at({1.5f, 0, 0}, {2, 2, 1})},
       2,
       2},
  };
  for (const Case& c : cases) {
    HiddenFaces faces;
    const std::vector<PlacedMesh> placed{c.a, c.b};
    const auto hidden = faces.find(placed);
    EXPECT_EQ(count(hidden[0]), c.hiddenA) << c.what;
    EXPECT_EQ(count(hidden[1]), c.hiddenB) << c.what;
  }
}

TEST(HiddenFaces, AFaceCoveredOnlyByTwoNeighboursTogetherStays) {
  const auto cube = Mesh::cube();
  HiddenFaces faces;
  // A 1 x 2 block with two unit cubes stacked along its side: each cube's face lies inside the
  // block's, but no single face covers the block's. The cubes also lose the faces between them.
  const std::vector<PlacedMesh> placed{
      {cube.get(), at({0, 0.5f, 0}, {1, 2, 1})}, {cube.get(), at({1, 0, 0})}, {cube.get(), at({1, 1, 0})}};
  const auto hidden = faces.find(placed);
  EXPECT_EQ(count(hidden[0]), 0u);
  EXPECT_EQ(count(hidden[1]), 4u);
  EXPECT_EQ(count(hidden[2]), 4u);
}

TEST(HiddenFaces, ASolidRowOfCubesKeepsOnlyItsOutside) {
  const auto cube = Mesh::cube();
  HiddenFaces faces;
  std::vector<PlacedMesh> placed;
  for (int x = 0; x < 3; ++x) {
    for (int y = 0; y < 3; ++y) {
      for (int z = 0; z < 3; ++z) placed.push_back({cube.get(), at(glm::vec3(x, y, z))});
    }
  }
  const auto hidden = faces.find(placed);
  std::size_t shown = 0;
  for (const auto& flags : hidden) shown += flags.size() - count(flags);
  // The outside of a 3 x 3 x 3 block: 6 sides of 9 squares, two triangles each.
  EXPECT_EQ(shown, 6u * 9u * 2u);
  // The middle cube is gone whole.
  EXPECT_EQ(count(hidden[13]), 12u);
}

}  // namespace
}  // namespace bloc
