/*
 * Checks how voxels are merged into one-coloured boxes and how those boxes are then sorted into
 * bands by height. Small inputs are compared with full lists of expected boxes, so the order of
 * the results is checked too. Where many splits would be right, a cover check takes the place of a
 * fixed answer.
 */
#include "authoring/voxel_boxes.h"

#include <gtest/gtest.h>

#include <random>

#include "authoring/box_checks.h"
#include "authoring/vox_bytes.h"
#include "authoring/vox_file.h"

namespace bloc {
namespace {

constexpr Rgba kRed{255, 0, 0, 255};
constexpr Rgba kBlue{0, 0, 255, 255};
constexpr int32_t kAnyEdge = std::numeric_limits<int32_t>::max();

// A row along x from 0, one voxel for each colour in the order given.
std::vector<PlacedVoxel> line(std::initializer_list<Rgba> colours) {
  std::vector<PlacedVoxel> voxels;
  int32_t x = 0;
  for (const Rgba& c : colours) voxels.push_back({{x++, 0, 0}, c});
  return voxels;
}

TEST(MergeBoxes, SolidCubeShellBecomesFewBoxes) {
  std::vector<test::Voxel> cube;
  for (uint8_t x = 0; x < 4; ++x) {
    for (uint8_t y = 0; y < 4; ++y) {
      for (uint8_t z = 0; z < 4; ++z) cube.push_back({x, y, z, 1});
    }
  }
  Result<VoxFile> file = parseVox(test::voxFile(test::model({4, 4, 4}, cube)).data(), "cube.vox");
  ASSERT_TRUE(file.ok()) << file.error();
  std::vector<PlacedVoxel> voxels = flattenScene(*file);
  // 64 cells less the 2 x 2 x 2 = 8 inside, which flattening drops because no side of them shows.
  ASSERT_EQ(voxels.size(), 56u);
  std::vector<VoxelBox> boxes = mergeBoxes(voxels);
  EXPECT_TRUE(test::coversExactly(voxels, boxes, kAnyEdge));
  // One box a face is enough: 16 cells each for bottom and top, and four walls sharing the 24
  // cells between them.
  EXPECT_LE(boxes.size(), 6u);
  // The bottom face is the first box, whole.
  ASSERT_FALSE(boxes.empty());
  // The model is centred on the origin, so its four cells along each axis run from -2 to 1.
  EXPECT_EQ(boxes[0], (VoxelBox{{-2, -2, -2}, {4, 1, 4}, file->palette[1]}));
}

TEST(MergeBoxes, NeverJoinsColours) {
  std::vector<PlacedVoxel> voxels = line({kRed, kRed, kBlue, kBlue, kBlue, kRed});
  std::vector<VoxelBox> boxes = mergeBoxes(voxels);
  EXPECT_EQ(boxes,
            (std::vector<VoxelBox>{
                {{0, 0, 0}, {2, 1, 1}, kRed}, {{2, 0, 0}, {3, 1, 1}, kBlue}, {{5, 0, 0}, {1, 1, 1}, kRed}}));
}

TEST(MergeBoxes, GrowsAlongXThenZThenY) {
  // An L of two rows on the floor and one voxel above the first: x first takes whole rows.
  std::vector<PlacedVoxel> voxels = {{{0, 0, 0}, kRed}, {{1, 0, 0}, kRed}, {{0, 0, 1}, kRed},
                                     {{1, 0, 1}, kRed}, {{0, 1, 0}, kRed}, {{0, 0, 2}, kRed}};
  // The first box takes x 0..1, then the row at z 1. It stops at z 2, where x 1 is empty, and does
  // not rise, because only one of the four cells above is filled. The leftovers come out lowest y
  // first.
  EXPECT_EQ(mergeBoxes(voxels),
            (std::vector<VoxelBox>{
                {{0, 0, 0}, {2, 1, 2}, kRed}, {{0, 0, 2}, {1, 1, 1}, kRed}, {{0, 1, 0}, {1, 1, 1}, kRed}}));
}

TEST(MergeBoxes, KeepsEdgesWithinTheLimit) {
  std::vector<PlacedVoxel> voxels = line({kRed, kRed, kRed, kRed, kRed, kRed, kRed, kRed, kRed, kRed});
  std::vector<VoxelBox> boxes = mergeBoxes(voxels, MergeOptions{4});
  ASSERT_EQ(boxes.size(), 3u);
  EXPECT_EQ(boxes[0].size, glm::ivec3(4, 1, 1));
  EXPECT_EQ(boxes[1], (VoxelBox{{4, 0, 0}, {4, 1, 1}, kRed}));
  EXPECT_EQ(boxes[2], (VoxelBox{{8, 0, 0}, {2, 1, 1}, kRed}));
  // A limit of 0 works like 1: every voxel becomes its own box.
  EXPECT_EQ(mergeBoxes(voxels, MergeOptions{0}).size(), 10u);
}

TEST(MergeBoxes, LaterVoxelOnACellCounts) {
  std::vector<PlacedVoxel> voxels = {{{0, 0, 0}, kRed}, {{1, 0, 0}, kBlue}, {{0, 0, 0}, kBlue}};
  // The second blue replaces the red on cell 0, so both cells are blue and join; a duplicate must
  // not yield a second box.
  EXPECT_EQ(mergeBoxes(voxels), (std::vector<VoxelBox>{{{0, 0, 0}, {2, 1, 1}, kBlue}}));
}

TEST(MergeBoxes, CoversRandomVoxelsExactly) {
  for (uint32_t seed = 1; seed <= 20; ++seed) {
    std::mt19937 random(seed);
    std::uniform_int_distribution<int32_t> coordinate(-4, 4);
    std::uniform_int_distribution<int> pick(0, 2);
    const Rgba colours[] = {kRed, kBlue, {0, 255, 0, 255}};
    std::vector<PlacedVoxel> voxels;
    for (int i = 0; i < 400; ++i) {
      // 400 draws fall on 9 x 9 x 9 = 729 cells, so repeated cells with different colours are to
      // be expected. The braces fix the order of the draws, left to right.
      voxels.push_back({{coordinate(random), coordinate(random), coordinate(random)}, colours[pick(random)]});
    }
    for (int32_t edge : {kAnyEdge, 1, 2, 3}) {
      std::vector<VoxelBox> boxes = mergeBoxes(voxels, MergeOptions{edge});
      EXPECT_TRUE(test::coversExactly(voxels, boxes, edge)) << "seed " << seed << ", edge " << edge;
    }
  }
}

TEST(MergeBoxes, CoordinatesAtTheEndOfTheRangeDoNotWrap) {
  constexpr int32_t top = std::numeric_limits<int32_t>::max();
  constexpr int32_t bottom = std::numeric_limits<int32_t>::min();
  std::vector<PlacedVoxel> voxels = {
      {{top - 1, top, 0}, kRed}, {{top, top, 0}, kRed}, {{bottom, top, 0}, kRed}};
  std::vector<VoxelBox> boxes = mergeBoxes(voxels);
  EXPECT_TRUE(test::coversExactly(voxels, boxes, kAnyEdge));
  // Adding 1 to the top coordinate would wrap round to the bottom one and make the far voxel look
  // like a neighbour. The pair at the top forms one box, the far voxel another.
  EXPECT_EQ(boxes.size(), 2u);
}

VoxelBox boxAt(int32_t y, int32_t x = 0) { return {{x, y, 0}, {1, 1, 1}, kRed}; }

// Reduces each box to its bottom height but keeps the order within the groups, so the comparisons
// check that too.
std::vector<std::vector<int32_t>> heights(const std::vector<std::vector<VoxelBox>>& groups) {
  std::vector<std::vector<int32_t>> out;
  for (const auto& group : groups) {
    out.emplace_back();
    for (const VoxelBox& box : group) out.back().push_back(box.min.y);
  }
  return out;
}

TEST(GroupByLayers, CutsBandsFromTheLowestBoxUp) {
  const std::vector<VoxelBox> boxes = {boxAt(3), boxAt(-2), boxAt(0), boxAt(3, 1), boxAt(-1), boxAt(7)};
  struct Case {
    GroupOptions options;
    // Within a band boxes keep their input order; joined groups put the lower one first. For a
    // maximum of 3, the five bands hold 1, 1, 1, 2 and 1 boxes. Joining -2 with -1 leaves 2, 1, 2,
    // 1, where all pairs weigh 3, so the lowest pair joins and gives 3, 2, 1.
    std::vector<std::vector<int32_t>> heights;
  } cases[] = {
      {{}, {{-2}, {-1}, {0}, {3, 3}, {7}}},
      {{2}, {{-2, -1}, {0}, {3, 3}, {7}}},
      {{3}, {{-2, 0, -1}, {3, 3}, {7}}},
      {{100}, {{3, -2, 0, 3, -1, 7}}},
      {{0}, {{-2}, {-1}, {0}, {3, 3}, {7}}},
      // Over the maximum, the lightest neighbouring pair joins first, the lower one on a tie.
      {{1, 4}, {{-2, -1}, {0}, {3, 3}, {7}}},
      {{1, 3}, {{-2, -1, 0}, {3, 3}, {7}}},
      {{1, 2}, {{-2, -1, 0}, {3, 3, 7}}},
      {{1, 1}, {{-2, -1, 0, 3, 3, 7}}},
      {{1, 0}, {{-2, -1, 0, 3, 3, 7}}},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(heights(groupByLayers(boxes, c.options)), c.heights)
        << "layers " << c.options.layersPerGroup << ", max " << c.options.maxGroups;
  }
  EXPECT_TRUE(groupByLayers({}, {}).empty());
}

TEST(GroupByLayers, ABoxBelongsToTheBandOfItsLowestCell) {
  VoxelBox tall{{0, 0, 0}, {1, 5, 1}, kRed};
  // The tall box fills heights 0 to 4 but goes by its bottom, so it shares the band 0..1 and not
  // the one with the box at 4.
  EXPECT_EQ(heights(groupByLayers({boxAt(4), tall, boxAt(1)}, {2})),
            (std::vector<std::vector<int32_t>>{{0, 1}, {4}}));
}

}  // namespace
}  // namespace bloc
