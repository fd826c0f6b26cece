#include <gtest/gtest.h>

#include <algorithm>
#include <glm/gtc/matrix_access.hpp>
#include <set>

#include "authoring/vox_bytes.h"
#include "authoring/vox_file.h"
#include "platform/core/log.h"

namespace bloc {
namespace {

using test::model;
using test::VoxBytes;
using test::voxFile;

VoxFile parsed(const VoxBytes& bytes) {
  Result<VoxFile> file = parseVox(bytes.data(), "scene.vox");
  EXPECT_TRUE(file.ok()) << file.error();
  return file.ok() ? std::move(file).value() : VoxFile{};
}

std::vector<glm::ivec3> cellsOf(const std::vector<PlacedVoxel>& voxels) {
  std::vector<glm::ivec3> cells;
  for (const PlacedVoxel& v : voxels) cells.push_back(v.cell);
  return cells;
}

TEST(VoxRotation, DecodesTheDocumentedExample) {
  // Rows (0 1 0), (0 0 -1), (-1 0 0); glm indexes [column][row].
  std::optional<glm::imat3> r = decodeVoxRotation((1 << 0) | (2 << 2) | (0 << 4) | (1 << 5) | (1 << 6));
  ASSERT_TRUE(r.has_value());
  EXPECT_EQ(glm::row(*r, 0), glm::ivec3(0, 1, 0));
  EXPECT_EQ(glm::row(*r, 1), glm::ivec3(0, 0, -1));
  EXPECT_EQ(glm::row(*r, 2), glm::ivec3(-1, 0, 0));
}

TEST(VoxRotation, EverySignedAxisPermutationHasOneByte) {
  std::set<std::vector<int>> seen;
  for (int bits = 0; bits < 128; ++bits) {
    std::optional<glm::imat3> r = decodeVoxRotation(uint8_t(bits));
    int first = bits & 3, second = (bits >> 2) & 3;
    ASSERT_EQ(r.has_value(), first < 3 && second < 3 && first != second) << bits;
    if (!r) continue;
    std::vector<int> entries;
    for (int row = 0; row < 3; ++row) {
      glm::ivec3 v = glm::row(*r, row);
      EXPECT_EQ(std::abs(v.x) + std::abs(v.y) + std::abs(v.z), 1) << bits;
      entries.insert(entries.end(), {v.x, v.y, v.z});
    }
    seen.insert(entries);
    // Bit 7 is not part of the rotation.
    EXPECT_EQ(decodeVoxRotation(uint8_t(bits | 0x80)), r) << bits;
  }
  EXPECT_EQ(seen.size(), 48u);
}

// One model placed by T0 -> G1 -> T2 (frame) -> S3.
VoxBytes placedModel(std::array<int32_t, 3> size, test::Voxel voxel, test::Attributes frame) {
  VoxBytes c = model(size, {voxel});
  c.append(test::transformNode(0, 1)).append(test::groupNode(1, {2}));
  c.append(test::transformNode(2, 3, frame)).append(test::shapeNode(3, 0));
  return voxFile(c, 200);
}

TEST(VoxPlacement, CentresModelsOnTheirTranslationAndSwapsToYUp) {
  struct Case {
    std::array<int32_t, 3> size;
    test::Voxel voxel;
    test::Attributes frame;
    glm::ivec3 cell;  // ours: file (x, y, z) -> (x, z, y)
  } cases[] = {
      {{1, 1, 1}, {0, 0, 0, 1}, {}, {0, 0, 0}},
      {{1, 1, 1}, {0, 0, 0, 1}, {{"_t", "5 3 2"}}, {5, 2, 3}},
      {{3, 3, 3}, {0, 0, 0, 1}, {{"_t", "10 0 0"}}, {9, -1, -1}},
      {{4, 2, 6}, {0, 0, 0, 1}, {}, {-2, -3, -1}},
      {{4, 2, 6}, {3, 1, 5, 1}, {{"_t", "-1 -1 -1"}}, {0, 1, -1}},
      // A quarter turn about z (x to y) turns the voxel's centre about the translation.
      {{3, 1, 1}, {0, 0, 0, 1}, {{"_r", "17"}}, {-1, 0, -1}},
      {{3, 1, 1}, {2, 0, 0, 1}, {{"_r", "17"}}, {-1, 0, 1}},
      {{3, 1, 1}, {2, 0, 0, 1}, {{"_r", "17"}, {"_t", "0 0 7"}}, {-1, 7, 1}},
  };
  for (const Case& c : cases) {
    VoxFile file = parsed(placedModel(c.size, c.voxel, c.frame));
    std::vector<PlacedVoxel> voxels = flattenScene(file);
    ASSERT_EQ(voxels.size(), 1u);
    EXPECT_EQ(voxels[0].cell, c.cell)
        << "size " << c.size[0] << " " << c.size[1] << " " << c.size[2] << ", voxel " << int(c.voxel.x) << " "
        << int(c.voxel.y) << " " << int(c.voxel.z);
  }
}

TEST(VoxPlacement, ComposesTransformsParentFirst) {
  VoxBytes c = model({1, 1, 1}, {{0, 0, 0, 1}});
  c.append(test::transformNode(0, 1, {{"_t", "10 0 0"}})).append(test::groupNode(1, {2}));
  c.append(test::transformNode(2, 3, {{"_r", "17"}})).append(test::groupNode(3, {4}));
  c.append(test::transformNode(4, 5, {{"_t", "1 0 0"}})).append(test::shapeNode(5, 0));
  VoxFile file = parsed(voxFile(c));

  std::vector<ModelPlacement> placements = placeModels(file);
  ASSERT_EQ(placements.size(), 1u);
  // The parent's quarter turn carries the child's step along x onto y.
  EXPECT_EQ(placements[0].translation, glm::ivec3(10, 1, 0));
  EXPECT_EQ(placements[0].rotation, *decodeVoxRotation(17));
  EXPECT_EQ(cellsOf(flattenScene(file)), std::vector<glm::ivec3>{glm::ivec3(9, 0, 1)});
}

TEST(VoxPlacement, PlacesEveryShapeInWalkOrderIncludingSharedOnes) {
  VoxBytes c = model({1, 1, 1}, {{0, 0, 0, 1}});
  c.append(model({1, 1, 1}, {{0, 0, 0, 2}}));
  c.append(test::transformNode(0, 1)).append(test::groupNode(1, {2, 4, 6}));
  c.append(test::transformNode(2, 3, {{"_t", "0 0 0"}})).append(test::shapeNode(3, 1));
  c.append(test::transformNode(4, 5, {{"_t", "4 0 0"}})).append(test::shapeNode(5, 0));
  c.append(test::transformNode(6, 3, {{"_t", "0 8 2"}}));
  VoxFile file = parsed(voxFile(c));

  std::vector<ModelPlacement> placements = placeModels(file);
  ASSERT_EQ(placements.size(), 3u);
  EXPECT_EQ(placements[0], (ModelPlacement{1, glm::imat3(1), {0, 0, 0}}));
  EXPECT_EQ(placements[1], (ModelPlacement{0, glm::imat3(1), {4, 0, 0}}));
  EXPECT_EQ(placements[2], (ModelPlacement{1, glm::imat3(1), {0, 8, 2}}));
  std::vector<PlacedVoxel> voxels = flattenScene(file);
  EXPECT_EQ(voxels,
            (std::vector<PlacedVoxel>{
                {{0, 0, 0}, file.palette[2]}, {{4, 0, 0}, file.palette[1]}, {{0, 2, 8}, file.palette[2]}}));
}

TEST(VoxPlacement, SkipsHiddenNodesAndHiddenLayers) {
  struct Case {
    const char* what;
    test::Attributes transform, group, shape;
    int32_t layer;
    bool shown;
  } cases[] = {
      {"plain", {}, {}, {}, 0, true},
      {"hidden transform", {{"_hidden", "1"}}, {}, {}, 0, false},
      {"hidden group", {}, {{"_hidden", "1"}}, {}, 0, false},
      {"hidden shape", {}, {}, {{"_hidden", "1"}}, 0, false},
      {"shown flags", {{"_hidden", "0"}}, {{"_hidden", "0"}}, {{"_hidden", "0"}}, 0, true},
      {"on the hidden layer", {}, {}, {}, 1, false},
      {"on a layer without LAYR", {}, {}, {}, 7, true},
      {"on no layer", {}, {}, {}, -1, true},
  };
  for (const Case& k : cases) {
    // Model 0 always shows; the branch T4 -> G5 -> T6 -> S7 with model 1 carries the case.
    VoxBytes c = model({1, 1, 1}, {{0, 0, 0, 1}});
    c.append(model({1, 1, 1}, {{0, 0, 0, 2}}));
    c.append(test::transformNode(0, 1, {}, {}, -1)).append(test::groupNode(1, {2, 4}));
    c.append(test::transformNode(2, 3)).append(test::shapeNode(3, 0));
    c.append(test::transformNode(4, 5, {{"_t", "3 0 0"}}, k.transform, k.layer))
        .append(test::groupNode(5, {6}, k.group));
    c.append(test::transformNode(6, 7)).append(test::shapeNode(7, 1, k.shape));
    c.append(test::layerChunk(0, {{"_hidden", "0"}}))
        .append(test::layerChunk(1, {{"_name", "off"}, {"_hidden", "1"}}));
    VoxFile file = parsed(voxFile(c));
    std::vector<ModelPlacement> placements = placeModels(file);
    ASSERT_EQ(placements.size(), k.shown ? 2u : 1u) << k.what;
    EXPECT_EQ(placements[0].model, 0) << k.what;
  }
}

TEST(VoxPlacement, WithoutSceneEachModelStandsCentredAtTheOriginLaterOnTop) {
  VoxBytes c = model({3, 1, 1}, {{0, 0, 0, 1}, {1, 0, 0, 1}, {2, 0, 0, 1}});
  c.append(model({1, 1, 1}, {{0, 0, 0, 2}}));
  VoxFile file = parsed(voxFile(c));
  std::vector<ModelPlacement> placements = placeModels(file);
  ASSERT_EQ(placements.size(), 2u);
  EXPECT_EQ(placements[1], (ModelPlacement{1, glm::imat3(1), {0, 0, 0}}));
  EXPECT_EQ(flattenScene(file),
            (std::vector<PlacedVoxel>{
                {{-1, 0, 0}, file.palette[1]}, {{0, 0, 0}, file.palette[2]}, {{1, 0, 0}, file.palette[1]}}));
}

std::vector<test::Voxel> solid(int sx, int sy, int sz, uint8_t colour) {
  std::vector<test::Voxel> voxels;
  for (int x = 0; x < sx; ++x) {
    for (int y = 0; y < sy; ++y) {
      for (int z = 0; z < sz; ++z) voxels.push_back({uint8_t(x), uint8_t(y), uint8_t(z), colour});
    }
  }
  return voxels;
}

TEST(VoxFlatten, DropsVoxelsWithNoEmptyNeighbour) {
  VoxFile file = parsed(voxFile(model({3, 3, 3}, solid(3, 3, 3, 1))));
  std::vector<glm::ivec3> cells = cellsOf(flattenScene(file));
  EXPECT_EQ(cells.size(), 26u);
  EXPECT_EQ(std::count(cells.begin(), cells.end(), glm::ivec3(0)), 0);
}

TEST(VoxFlatten, NeighboursCountAcrossModels) {
  // Two 3-cubes side by side make one solid 6 x 3 x 3 block with four hidden voxels.
  VoxBytes c = model({3, 3, 3}, solid(3, 3, 3, 1));
  c.append(model({3, 3, 3}, solid(3, 3, 3, 2)));
  c.append(test::transformNode(0, 1)).append(test::groupNode(1, {2, 4}));
  c.append(test::transformNode(2, 3)).append(test::shapeNode(3, 0));
  c.append(test::transformNode(4, 5, {{"_t", "3 0 0"}})).append(test::shapeNode(5, 1));
  std::vector<PlacedVoxel> voxels = flattenScene(parsed(voxFile(c)));
  EXPECT_EQ(voxels.size(), 50u);
  EXPECT_TRUE(std::is_sorted(voxels.begin(), voxels.end(), [](const PlacedVoxel& a, const PlacedVoxel& b) {
    return std::tie(a.cell.y, a.cell.z, a.cell.x) < std::tie(b.cell.y, b.cell.z, b.cell.x);
  }));
}

// Models far apart leave most of their box empty, so their cells are kept another way; the
// voxels must come out as they do for one model alone.
TEST(VoxFlatten, FarApartModelsGiveTheVoxelsEachGivesAlone) {
  const std::vector<PlacedVoxel> alone = flattenScene(parsed(voxFile(model({3, 3, 3}, solid(3, 3, 3, 1)))));
  ASSERT_EQ(alone.size(), 26u);
  VoxBytes c = model({3, 3, 3}, solid(3, 3, 3, 1));
  c.append(model({3, 3, 3}, solid(3, 3, 3, 2)));
  c.append(test::transformNode(0, 1)).append(test::groupNode(1, {2, 4}));
  c.append(test::transformNode(2, 3)).append(test::shapeNode(3, 0));
  c.append(test::transformNode(4, 5, {{"_t", "200000 0 -7"}})).append(test::shapeNode(5, 1));
  const VoxFile file = parsed(voxFile(c));

  std::vector<PlacedVoxel> expected = alone;
  for (const PlacedVoxel& v : alone)
    expected.push_back({v.cell + glm::ivec3(200000, -7, 0), file.palette[2]});
  std::sort(expected.begin(), expected.end(), [](const PlacedVoxel& a, const PlacedVoxel& b) {
    return std::tie(a.cell.y, a.cell.z, a.cell.x) < std::tie(b.cell.y, b.cell.z, b.cell.x);
  });
  EXPECT_EQ(flattenScene(file), expected);
}

TEST(VoxPlacement, HandBuiltBrokenSceneLogsAndKeepsWhatItFound) {
  VoxFile file;
  file.models.push_back({{1, 1, 1}, {{0, 0, 0, 1}}});
  VoxNode root;
  root.kind = VoxNode::Kind::Group;
  root.children = {1, 7};
  VoxNode shape;
  shape.id = 1;
  shape.kind = VoxNode::Kind::Shape;
  shape.model = 0;
  file.nodes = {root, shape};
  Log::clear();
  EXPECT_EQ(placeModels(file).size(), 1u);
  EXPECT_TRUE(Log::contains("node 0 refers to node 7, which does not exist", LogLevel::Error));
}

}  // namespace
}  // namespace bloc
