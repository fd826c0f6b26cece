// Fitting voxels to a part budget: the most detailed boxes that fit, then near colours merged,
// then coarser cells; groups in layers no larger than the strip plays well.

#include "authoring/vox_fit.h"

#include <gtest/gtest.h>

#include <atomic>
#include <glm/common.hpp>
#include <limits>
#include <random>
#include <unordered_map>

#include "authoring/box_checks.h"

namespace bloc {
namespace {

constexpr Rgba kRed{200, 0, 0, 255};
constexpr Rgba kNearRed{205, 4, 0, 255};  // about 0.025 from kRed
constexpr Rgba kBlue{0, 0, 200, 255};

// A row of voxels along x at y = z = 0.
std::vector<PlacedVoxel> row(const std::vector<Rgba>& colours) {
  std::vector<PlacedVoxel> voxels;
  for (std::size_t i = 0; i < colours.size(); ++i)
    voxels.push_back({{static_cast<int32_t>(i), 0, 0}, colours[i]});
  return voxels;
}

PlayFitOptions budget(std::size_t parts, std::size_t perGroup = kPlayPartsPerGroup) {
  PlayFitOptions options;
  options.maxParts = parts;
  options.maxPartsPerGroup = perGroup;
  return options;
}

std::vector<VoxelBox> allBoxes(const FittedBoxes& fitted) {
  std::vector<VoxelBox> boxes;
  for (const auto& group : fitted.groups) boxes.insert(boxes.end(), group.begin(), group.end());
  return boxes;
}

TEST(FitForPlay, TakesTheMostDetailedBoxesThatFitTheBudget) {
  const std::vector<PlacedVoxel> voxels = row(std::vector<Rgba>(10, kRed));
  const struct Case {
    std::size_t budget;
    std::size_t parts;
    glm::ivec3 maxBox;
    const char* says;
  } cases[] = {
      {10, 10, {1, 1, 1}, "1 part = up to 1 x 1 x 1 voxel"},
      {5, 5, {2, 1, 1}, "1 part = up to 2 x 1 x 1 voxels"},
      {4, 4, {3, 1, 1}, "1 part = up to 3 x 1 x 1 voxels"},
      {3, 3, {4, 1, 1}, "1 part = up to 4 x 1 x 1 voxels"},
      {1, 1, {10, 1, 1}, "1 part = up to 10 x 1 x 1 voxels"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE("budget " + std::to_string(c.budget));
    Result<FittedBoxes> fitted = fitForPlay(voxels, budget(c.budget), "row");
    ASSERT_TRUE(fitted.ok()) << fitted.error();
    EXPECT_EQ(fitted->fit.parts, c.parts);
    EXPECT_EQ(fitted->fit.maxBox, c.maxBox);
    EXPECT_EQ(fitted->fit.cellSize, 1);
    EXPECT_EQ(fitted->fit.colourTolerance, 0.0f);
    EXPECT_EQ(describeFit(fitted->fit), c.says);
    EXPECT_TRUE(test::coversExactly(voxels, allBoxes(*fitted), 10));
  }
}

TEST(FitForPlay, BoxesAreFlatterThanTheyAreWide) {
  // A 4 x 4 x 4 cube of one colour, every voxel shown.
  std::vector<PlacedVoxel> cube;
  for (int32_t y = 0; y < 4; ++y) {
    for (int32_t z = 0; z < 4; ++z) {
      for (int32_t x = 0; x < 4; ++x) cube.push_back({{x, y, z}, kRed});
    }
  }
  Result<FittedBoxes> fitted = fitForPlay(cube, budget(10), "cube");
  ASSERT_TRUE(fitted.ok()) << fitted.error();
  // 2 x 2 x 1 makes 16 parts, 2 x 2 x 2 makes 8: a box grows up only as far as it grows across.
  EXPECT_EQ(fitted->fit.parts, 8u);
  EXPECT_EQ(fitted->fit.maxBox, glm::ivec3(2, 2, 2));
  for (const VoxelBox& box : allBoxes(*fitted)) EXPECT_LE(box.size.y, box.size.x);
  EXPECT_EQ(describeFit(fitted->fit), "1 part = up to 2 x 2 x 2 voxels");
}

TEST(FitForPlay, MergesNearColoursBeforeTheModelGetsCoarser) {
  std::vector<Rgba> colours;
  for (int i = 0; i < 10; ++i) colours.push_back(i % 2 ? kNearRed : kRed);
  colours.push_back(kBlue);
  const std::vector<PlacedVoxel> voxels = row(colours);
  Result<FittedBoxes> fitted = fitForPlay(voxels, budget(3), "shades");
  ASSERT_TRUE(fitted.ok()) << fitted.error();
  EXPECT_EQ(fitted->fit.cellSize, 1);
  EXPECT_GT(fitted->fit.colourTolerance, 0.0f);
  EXPECT_EQ(fitted->fit.colours, 2u);
  EXPECT_LE(fitted->fit.parts, 3u);
  // The more common shade stays; the blue voxel keeps its colour.
  for (const VoxelBox& box : allBoxes(*fitted)) {
    EXPECT_TRUE(box.colour == kRed || box.colour == kBlue);
    if (box.min.x == 10) {
      EXPECT_EQ(box.colour, kBlue);
    }
  }
  EXPECT_NE(describeFit(fitted->fit).find(", near colours merged into 2"), std::string::npos)
      << describeFit(fitted->fit);
}

TEST(FitForPlay, GrowsTheCellsWhenColoursCannotMerge) {
  std::vector<Rgba> colours;
  for (int i = 0; i < 16; ++i) colours.push_back(i % 2 ? kBlue : kRed);
  const std::vector<PlacedVoxel> voxels = row(colours);
  Result<FittedBoxes> fitted = fitForPlay(voxels, budget(4), "stripes");
  ASSERT_TRUE(fitted.ok()) << fitted.error();
  EXPECT_GT(fitted->fit.cellSize, 1);
  EXPECT_LE(fitted->fit.parts, 4u);
  // Boxes are given in the model's voxels: whole cells, still on the row.
  const int32_t cell = fitted->fit.cellSize;
  for (const VoxelBox& box : allBoxes(*fitted)) {
    EXPECT_EQ(box.min.x % cell, 0);
    EXPECT_EQ(box.size % cell, glm::ivec3(0));
    EXPECT_EQ(box.min.y, 0);
    EXPECT_EQ(box.min.z, 0);
  }
  EXPECT_NE(describeFit(fitted->fit).find(", in cells of " + std::to_string(cell) + " x "), std::string::npos)
      << describeFit(fitted->fit);
}

TEST(FitForPlay, CoarseCellsBelowTheGroundAndLeftOfTheOriginStayInPlace) {
  std::vector<PlacedVoxel> voxels;
  for (int32_t x = -8; x < 8; ++x) voxels.push_back({{x, -3, 0}, x % 2 ? kBlue : kRed});
  Result<FittedBoxes> fitted = fitForPlay(voxels, budget(2), "low");
  ASSERT_TRUE(fitted.ok()) << fitted.error();
  ASSERT_GT(fitted->fit.cellSize, 1);
  glm::ivec3 low(std::numeric_limits<int32_t>::max()), high(std::numeric_limits<int32_t>::min());
  for (const VoxelBox& box : allBoxes(*fitted)) {
    low = glm::min(low, box.min);
    high = glm::max(high, box.min + box.size);
  }
  // The cells hold the row: they start at or below its first voxel and end at or past its last.
  EXPECT_LE(low.x, -8);
  EXPECT_GE(high.x, 8);
  EXPECT_LE(low.y, -3);
  EXPECT_GT(high.y, -3);
  EXPECT_GT(low.x, -8 - fitted->fit.cellSize);
}

// Voxels far apart on both sides of the origin, none of a colour near another's: only cells
// as large as the model bring it down to a budget below its corners.
TEST(FitForPlay, AnyModelFitsInTheEndEvenFarApartCorners) {
  std::vector<PlacedVoxel> corners;
  const Rgba colours[] = {{255, 0, 0, 255},   {0, 255, 0, 255},   {0, 0, 255, 255}, {255, 255, 0, 255},
                          {0, 255, 255, 255}, {255, 0, 255, 255}, {0, 0, 0, 255},   {255, 255, 255, 255}};
  for (int i = 0; i < 8; ++i) {
    corners.push_back(
        {{i & 1 ? 300000 : -300000, i & 2 ? 1000 : -1000, i & 4 ? 250000 : -250000}, colours[i]});
  }
  for (std::size_t budget : {1u, 2u, 7u}) {
    Result<FittedBoxes> fitted = fitForPlay(corners, PlayFitOptions{budget}, "corners");
    ASSERT_TRUE(fitted.ok()) << fitted.error();
    EXPECT_LE(fitted->fit.parts, budget);
    EXPECT_GT(fitted->fit.cellSize, 1000);
  }
}

TEST(FitForPlay, CoversRandomModelsExactlyWhenNothingIsMerged) {
  for (uint32_t seed = 1; seed <= 10; ++seed) {
    std::mt19937 random(seed);
    std::uniform_int_distribution<int32_t> coordinate(-5, 5);
    std::uniform_int_distribution<int> pick(0, 1);
    std::vector<PlacedVoxel> voxels;
    std::unordered_map<glm::ivec3, Rgba, CellHash> seen;
    for (int i = 0; i < 300; ++i) {
      const glm::ivec3 cell{coordinate(random), coordinate(random), coordinate(random)};
      if (seen.try_emplace(cell, pick(random) ? kRed : kBlue).second) voxels.push_back({cell, seen[cell]});
    }
    Result<FittedBoxes> fitted = fitForPlay(voxels, budget(200, 12), "random");
    ASSERT_TRUE(fitted.ok()) << fitted.error();
    if (fitted->fit.cellSize != 1 || fitted->fit.colourTolerance > 0.0f) continue;
    EXPECT_TRUE(test::coversExactly(voxels, allBoxes(*fitted), 32)) << "seed " << seed;
    for (const auto& group : fitted->groups) EXPECT_LE(group.size(), 12u) << "seed " << seed;
    EXPECT_LE(fitted->fit.parts, 200u);
  }
}

TEST(FitForPlay, RefusesNothingToFitAndACancelledFit) {
  Result<FittedBoxes> empty = fitForPlay({}, {}, "void.vox");
  ASSERT_FALSE(empty.ok());
  EXPECT_EQ(empty.error(), "void.vox: the model has no visible voxels");

  std::atomic<bool> cancel = true;
  Result<FittedBoxes> cancelled = fitForPlay(row({kRed}), {}, "row.vox", {}, &cancel);
  ASSERT_FALSE(cancelled.ok());
  EXPECT_EQ(cancelled.error(), "row.vox: the import was cancelled");
}

TEST(DescribeFit, SaysEveryThingTheFitDid) {
  VoxFit fit;
  fit.maxBox = {3, 2, 4};  // x, y (up), z
  EXPECT_EQ(describeFit(fit), "1 part = up to 3 x 4 x 2 voxels");
  fit.colourTolerance = 0.1f;
  fit.colours = 12;
  EXPECT_EQ(describeFit(fit), "1 part = up to 3 x 4 x 2 voxels, near colours merged into 12");
  fit.cellSize = 2;
  EXPECT_EQ(describeFit(fit),
            "1 part = up to 3 x 4 x 2 voxels, near colours merged into 12, in cells of 2 x 2 x 2 voxels");
}

VoxelBox boxAt(int32_t y, int32_t x = 0) { return {{x, y, 0}, {1, 1, 1}, kRed}; }

// Each group as the x of its boxes, written "y:x".
std::vector<std::vector<std::string>> places(const std::vector<std::vector<VoxelBox>>& groups) {
  std::vector<std::vector<std::string>> out;
  for (const auto& group : groups) {
    out.emplace_back();
    for (const VoxelBox& box : group)
      out.back().push_back(std::to_string(box.min.y) + ":" + std::to_string(box.min.x));
  }
  return out;
}

TEST(GroupBySize, JoinsLightLayersAndCutsHeavyOnes) {
  using Places = std::vector<std::vector<std::string>>;
  const std::vector<VoxelBox> boxes = {boxAt(0, 0), boxAt(0, 1), boxAt(0, 2), boxAt(0, 3), boxAt(0, 4),
                                       boxAt(1, 0), boxAt(2, 0), boxAt(2, 1), boxAt(5, 0)};
  const struct Case {
    std::size_t maxPerGroup;
    Places groups;
  } cases[] = {
      // The ground layer of five is cut in two and three; the light layers above join.
      {3, {{"0:0", "0:1", "0:2"}, {"0:3", "0:4"}, {"1:0", "2:0", "2:1"}, {"5:0"}}},
      {4, {{"0:0", "0:1", "0:2"}, {"0:3", "0:4"}, {"1:0", "2:0", "2:1", "5:0"}}},
      {5, {{"0:0", "0:1", "0:2", "0:3", "0:4"}, {"1:0", "2:0", "2:1", "5:0"}}},
      {100, {{"0:0", "0:1", "0:2", "0:3", "0:4", "1:0", "2:0", "2:1", "5:0"}}},
      {1, {{"0:0"}, {"0:1"}, {"0:2"}, {"0:3"}, {"0:4"}, {"1:0"}, {"2:0"}, {"2:1"}, {"5:0"}}},
      {0, {{"0:0"}, {"0:1"}, {"0:2"}, {"0:3"}, {"0:4"}, {"1:0"}, {"2:0"}, {"2:1"}, {"5:0"}}},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(places(groupBySize(boxes, c.maxPerGroup)), c.groups) << "at most " << c.maxPerGroup;
  }
  EXPECT_TRUE(groupBySize({}, 3).empty());
}

TEST(MergeBoxes, KeepsEachAxisWithinItsOwnLimit) {
  std::vector<PlacedVoxel> cube;
  for (int32_t y = 0; y < 5; ++y) {
    for (int32_t z = 0; z < 5; ++z) {
      for (int32_t x = 0; x < 5; ++x) cube.push_back({{x, y, z}, kRed});
    }
  }
  const std::vector<VoxelBox> boxes = mergeBoxes(cube, MergeOptions{4, {3, 1, 5}});
  EXPECT_TRUE(test::coversExactly(cube, boxes, 4));
  glm::ivec3 longest(0);
  for (const VoxelBox& box : boxes) longest = glm::max(longest, box.size);
  // z may reach 5 on its own, but the limit for every axis is 4.
  EXPECT_EQ(longest, glm::ivec3(3, 1, 4));
}

}  // namespace
}  // namespace bloc
