/*
 * Counts how often MeshAnswers turns to its check: once for a low mesh number, every time for one
 * out of range, with the same answer either way.
 */
#include "level/mesh_answers.h"

#include <gtest/gtest.h>

#include <map>

namespace bloc {
namespace {

TEST(MeshAnswers, AsksEachMeshOnceAndAnswersAsTheCheckDoes) {
  std::map<int32_t, int> asked;
  // Even numbers exist and odd ones do not, so remembered refusals are tested as well as
  // remembered finds.
  const LevelCheck check{[&asked](int32_t mesh) {
    ++asked[mesh];
    return mesh % 2 == 0;
  }};
  MeshAnswers meshes(check);
  for (int round = 0; round < 3; ++round) {
    for (int32_t mesh : {0, 1, 2, 7, 4094, 4095}) EXPECT_EQ(meshes.exists(mesh), mesh % 2 == 0) << mesh;
  }
  for (int32_t mesh : {0, 1, 2, 7, 4094, 4095}) EXPECT_EQ(asked[mesh], 1) << mesh;

  // Numbers far from the shapes a game has are still answered right, only not remembered.
  for (int32_t mesh : {-2, 4096, 2147483646}) {
    EXPECT_EQ(meshes.exists(mesh), mesh % 2 == 0) << mesh;
    EXPECT_EQ(meshes.exists(mesh), mesh % 2 == 0) << mesh;
    // Two calls above, two questions: nothing was remembered.
    EXPECT_EQ(asked[mesh], 2) << mesh;
  }
}

TEST(MeshAnswers, WithoutACheckAnyMeshButANegativeOneIsFound) {
  const LevelCheck none;
  MeshAnswers meshes(none);
  EXPECT_TRUE(meshes.exists(0));
  EXPECT_TRUE(meshes.exists(2147483647));
  EXPECT_FALSE(meshes.exists(-1));
}

}  // namespace
}  // namespace bloc
