// Real .vox files from other people's tools, from the shared folder beside the repository.

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <regex>
#include <set>

#include "authoring/box_checks.h"
#include "authoring/vox_file.h"
#include "authoring/voxel_boxes.h"

namespace bloc {
namespace {

namespace fs = std::filesystem;

// Runs the .vox reader, the scene flattener and the box merger on real models kept in a folder
// whose path is fixed at build time. Tests read a file by name, place or flatten its scene, and
// compare the result with counts, colours and positions known for that file. The last test carries
// the flattened voxels on through merging and grouping. A missing folder skips the tests instead
// of failing them.
const fs::path kSharedVox = BLOC_SHARED_VOX_DIR;

class SharedVoxFiles : public ::testing::Test {
 protected:
  // Skipping here keeps the test body from running at all, so the bodies may assume the folder is
  // there. A folder that lacks one file still fails the test that reads it.
  void SetUp() override {
    if (!fs::is_directory(kSharedVox)) GTEST_SKIP() << "no shared voxel models at " << kSharedVox;
  }

  // A failed read marks the test as failed but hands back an empty VoxFile, so the test runs on
  // and a loop over many files still reaches the rest.
  static VoxFile read(const char* name) {
    Result<VoxFile> file = readVoxFile(kSharedVox / name);
    EXPECT_TRUE(file.ok()) << file.error();
    return file.ok() ? std::move(file).value() : VoxFile{};
  }
};

std::size_t voxelCount(const VoxFile& file) {
  std::size_t count = 0;
  for (const VoxModel& m : file.models) count += m.voxels.size();
  return count;
}

TEST_F(SharedVoxFiles, EveryModelFileReadsWhole) {
  // Counts as the files' own XYZI headers state them.
  struct Case {
    const char* file;
    int32_t version;
    std::size_t models, voxels;
    bool defaultPalette;
  } cases[] = {
      {"axes.vox", 200, 4, 4372, false},
      {"chr_cat.vox", 150, 1, 563, true},
      {"chr_knight.vox", 150, 1, 398, false},
      {"deer.vox", 150, 4, 1415, false},
      {"ff1.vox", 150, 1, 1728, false},
      {"monu0.vox", 150, 1, 12717, false},
      {"obj_cart1.vox", 150, 1, 238, false},
      {"obj_house1.vox", 150, 1, 69542, false},
      {"obj_house2.vox", 150, 1, 59330, false},
      {"obj_house6.vox", 150, 1, 41428, false},
      {"obj_house7.vox", 150, 1, 16026, true},
      {"obj_tree1.vox", 150, 1, 568, false},
      {"placeholder-with-materials.vox", 150, 1, 4, false},
      {"snow.vox", 150, 1, 1296, false},
      {"teapot.vox", 150, 1, 28411, false},
      {"test_multiple_model_scene.vox", 150, 41, 6053, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.file);
    VoxFile file = read(c.file);
    EXPECT_EQ(file.version, c.version);
    EXPECT_EQ(file.models.size(), c.models);
    EXPECT_EQ(voxelCount(file), c.voxels);
    EXPECT_EQ(file.defaultPalette, c.defaultPalette);
    std::vector<PlacedVoxel> visible = flattenScene(file);
    EXPECT_GT(visible.size(), 0u);
    std::size_t placed = 0;
    // A model placed twice adds its voxels twice. The flattened scene may hold fewer, since
    // enclosed voxels drop out, but more would mean that some were made up.
    for (const ModelPlacement& p : placeModels(file))
      placed += file.models[std::size_t(p.model)].voxels.size();
    EXPECT_LE(visible.size(), placed);
  }
}

TEST_F(SharedVoxFiles, NotAVoxFileIsRefused) {
  Result<VoxFile> file = readVoxFile(kSharedVox / "not_a.vox");
  ASSERT_FALSE(file.ok());
  EXPECT_NE(file.error().find("not_a.vox: not a .vox file"), std::string::npos) << file.error();
}

TEST_F(SharedVoxFiles, DefaultPaletteIsTheOnePrinted) {
  std::ifstream in(kSharedVox / "format-vox.txt");
  std::string text{std::istreambuf_iterator<char>(in), {}};
  std::size_t start = text.find("default_palette[256]");
  ASSERT_NE(start, std::string::npos);
  // Cut at the closing brace, so that hex words elsewhere in the text are not taken for palette
  // entries.
  std::string table = text.substr(start, text.find("};", start) - start);
  std::vector<uint32_t> words;
  const std::regex word("0x([0-9a-fA-F]{8})");
  for (auto it = std::sregex_iterator(table.begin(), table.end(), word); it != std::sregex_iterator(); ++it) {
    words.push_back(static_cast<uint32_t>(std::stoul((*it)[1].str(), nullptr, 16)));
  }
  // Must stop the test on a mismatch, because the loop below indexes all 256 words.
  ASSERT_EQ(words.size(), 256u);
  for (std::size_t i = 0; i < 256; ++i) {
    // The words are little-endian R G B A, as the RGBA chunk stores them.
    uint32_t w = words[i];
    // Each cast keeps the low eight bits: 0x80402010 gives red 0x10, green 0x20, blue 0x40 and
    // alpha 0x80.
    Rgba expected{uint8_t(w), uint8_t(w >> 8), uint8_t(w >> 16), uint8_t(w >> 24)};
    EXPECT_EQ(kDefaultVoxPalette[i], expected) << "index " << i;
  }
  // This file is one that reads with defaultPalette set, so its palette must be the built-in table
  // itself.
  EXPECT_EQ(read("chr_cat.vox").palette, kDefaultVoxPalette);
}

TEST_F(SharedVoxFiles, SceneFilePlacesItsModelsByTransforms) {
  VoxFile file = read("test_multiple_model_scene.vox");
  std::vector<ModelPlacement> placements = placeModels(file);
  EXPECT_EQ(placements.size(), 104u);
  std::set<int32_t> models;
  std::set<std::tuple<int32_t, int32_t, int32_t>> spots;
  for (const ModelPlacement& p : placements) {
    models.insert(p.model);
    spots.insert({p.translation.x, p.translation.y, p.translation.z});
  }
  // The scene reuses models: 104 placements draw on all 41 models of the file.
  EXPECT_EQ(models.size(), 41u);
  EXPECT_GT(spots.size(), 90u);

  // The 8-voxel models are spread over the floor, x 45..125 and file y -10..79.
  std::vector<PlacedVoxel> voxels = flattenScene(file);
  ASSERT_FALSE(voxels.empty());
  glm::ivec3 low = voxels[0].cell, high = voxels[0].cell;
  for (const PlacedVoxel& v : voxels) {
    low = glm::min(low, v.cell);
    high = glm::max(high, v.cell);
  }
  // The file's y runs along our z and its height along our y. The floor ranges above span 125 - 45
  // = 80 in x and 79 + 10 = 89 in z, so the limits of 70 and 80 leave some slack.
  EXPECT_GT(high.x - low.x, 70);
  EXPECT_GT(high.z - low.z, 80);
  EXPECT_LT(high.y - low.y, 30);
}

// axes.vox spells X, Y and Z in letters standing along the axes of a y-up world: three copies of
// each letter along its axis, each letter flat facing a viewer on -z.
TEST_F(SharedVoxFiles, AxesFileLettersLieAlongOurAxesUnmirrored) {
  VoxFile file = read("axes.vox");
  const Rgba x = file.palette[217], y = file.palette[229], z = file.palette[239];
  // The letters are told apart by colour alone, so two equal colours would mix their cells.
  ASSERT_TRUE(!(x == y) && !(y == z) && !(x == z));
  std::vector<PlacedVoxel> voxels = flattenScene(file);

  auto lettersOf = [&](const Rgba& colour) {
    std::vector<glm::vec3> cells;
    for (const PlacedVoxel& v : voxels) {
      if (v.colour == colour) cells.emplace_back(v.cell);
    }
    return cells;
  };
  // Divides by the number of cells, so the list must not be empty; the size checks before each
  // call see to that.
  auto centre = [](const std::vector<glm::vec3>& cells) {
    glm::vec3 sum(0.0f);
    for (const glm::vec3& c : cells) sum += c;
    return sum / float(cells.size());
  };
  struct Letter {
    const char* name;
    Rgba colour;
    // Mean position over all three copies of the letter. A flipped x axis would put X near -173
    // instead of 173, far outside the tolerance of 6.
    glm::vec3 centre;
  } letters[] = {{"X", x, {173, 20, 0}}, {"Y", y, {0, 131, 0}}, {"Z", z, {0, 20, 188}}};
  for (const Letter& letter : letters) {
    std::vector<glm::vec3> cells = lettersOf(letter.colour);
    ASSERT_GT(cells.size(), 100u) << letter.name;
    glm::vec3 c = centre(cells);
    for (int axis = 0; axis < 3; ++axis)
      EXPECT_NEAR(c[axis], letter.centre[axis], 6.0f) << letter.name << " axis " << axis;
  }

  // Z read from the front: its stroke climbs to the right between the bars.
  std::vector<glm::vec3> zCells = lettersOf(z);
  float bottom = zCells[0].y, top = zCells[0].y;
  for (const glm::vec3& c : zCells) {
    bottom = std::min(bottom, c.y);
    top = std::max(top, c.y);
  }
  std::vector<glm::vec3> stroke;
  for (const glm::vec3& c : zCells) {
    // Leaves out the rows within 3 of either end, where the bars are. With bottom 0 and top 40,
    // heights 4 to 36 stay.
    if (c.y > bottom + 3 && c.y < top - 3) stroke.push_back(c);
  }
  ASSERT_GT(stroke.size(), 50u);
  glm::vec3 mid = centre(stroke);
  float slope = 0.0f;
  // The sum is positive when x grows with height. Cells (0,0), (1,1), (2,2) give 1 + 0 + 1 = 2,
  // and their mirror image gives -2.
  for (const glm::vec3& c : stroke) slope += (c.x - mid.x) * (c.y - mid.y);
  EXPECT_GT(slope, 0.0f);

  // Y stands with its arms up: wide at the top, one stem at the bottom.
  std::vector<glm::vec3> yCells = lettersOf(y);
  // Distance between the outermost cells of one row, so a single cell gives 0. The height must be
  // that of a row with cells in it: an empty row would give about -2e9.
  auto widthNear = [&](float height) {
    float left = 1e9f, right = -1e9f;
    for (const glm::vec3& c : yCells) {
      if (std::abs(c.y - height) < 0.5f) {
        left = std::min(left, c.x);
        right = std::max(right, c.x);
      }
    }
    return right - left;
  };
  float lowest = yCells[0].y, highest = yCells[0].y;
  for (const glm::vec3& c : yCells) {
    lowest = std::min(lowest, c.y);
    highest = std::max(highest, c.y);
  }
  // The top row belongs to the arms of the highest Y and the bottom row to the stem of the lowest,
  // so an upside-down letter fails both checks.
  EXPECT_GT(widthNear(highest), 30.0f);
  EXPECT_LT(widthNear(lowest), 5.0f);
}

TEST_F(SharedVoxFiles, BoxesCoverRealModelsExactly) {
  for (const char* name :
       {"chr_knight.vox", "axes.vox", "test_multiple_model_scene.vox", "monu0.vox", "obj_house1.vox"}) {
    SCOPED_TRACE(name);
    std::vector<PlacedVoxel> voxels = flattenScene(read(name));
    // Once without a limit on the box edge and once with a small one, which forces large surfaces
    // to be split.
    for (int32_t edge : {std::numeric_limits<int32_t>::max(), 4}) {
      std::vector<VoxelBox> boxes = mergeBoxes(voxels, MergeOptions{edge});
      EXPECT_TRUE(test::coversExactly(voxels, boxes, edge)) << "edge " << edge;
      EXPECT_LT(boxes.size(), voxels.size());

      // Two layers to a group and at most 12 groups, so tall models also go through the joining of
      // groups.
      std::vector<std::vector<VoxelBox>> groups = groupByLayers(boxes, GroupOptions{2, 12});
      EXPECT_LE(groups.size(), 12u);
      std::size_t grouped = 0;
      int32_t previousLow = std::numeric_limits<int32_t>::min();
      for (const auto& group : groups) {
        ASSERT_FALSE(group.empty());
        grouped += group.size();
        int32_t low = group[0].min.y, high = group[0].min.y;
        for (const VoxelBox& b : group) {
          low = std::min(low, b.min.y);
          high = std::max(high, b.min.y);
        }
        // The variable holds the highest bottom seen in the group before, so groups must follow
        // each other upwards without sharing a height. Only the bottoms count; a tall box may
        // reach up into the next group.
        EXPECT_GT(low, previousLow);
        previousLow = high;
      }
      EXPECT_EQ(grouped, boxes.size());
    }
  }
}

}  // namespace
}  // namespace bloc
