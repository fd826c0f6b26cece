// The game's own import of a player's voxel model: every sample model beside the checkout lands
// within the play budget as a level the game reads, the same level the authoring tool exports,
// and bad files are refused with their name and the reason.

#include "authoring/vox_level.h"

#include <gtest/gtest.h>

#include <array>
#include <atomic>
#include <filesystem>
#include <fstream>
#include <glm/geometric.hpp>
#include <iterator>
#include <thread>

#include "authoring/editor_commands.h"
#include "authoring/play_pose.h"
#include "authoring/vox_bytes.h"
#include "level/level_check.h"
#include "level/level_file.h"
#include "level/triple.h"
#include "platform/core/engine.h"
#include "platform/core/log.h"
#include "platform/io/shipped_files.h"
#include "play/shapes.h"
#include "support/file_text.h"
#include "support/temp_dir.h"

namespace bloc {
namespace {

namespace fs = std::filesystem;

std::vector<uint8_t> bytesOf(const fs::path& file) {
  std::ifstream in(file, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

std::vector<fs::path> sampleModels() {
  std::vector<fs::path> files;
  for (const auto& entry : fs::directory_iterator(BLOC_SHARED_VOX_DIR)) {
    if (entry.path().extension() == ".vox") files.push_back(entry.path());
  }
  std::ranges::sort(files);
  return files;
}

// The samples the folder's README says are no voxel models.
bool meantToBeRefused(const fs::path& file) { return file.filename() == "not_a.vox"; }

std::size_t partsOf(const Model& level) {
  std::size_t parts = 0;
  for (const Parent& group : level.parent) parts += group.child.size();
  return parts;
}

class SampleVoxLevels : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!fs::is_directory(BLOC_SHARED_VOX_DIR)) GTEST_SKIP() << "no sample models at " << BLOC_SHARED_VOX_DIR;
  }
};

TEST_F(SampleVoxLevels, EveryModelPlaysWithinTheBudgetAndTheOddOneIsRefused) {
  int imported = 0;
  for (const fs::path& file : sampleModels()) {
    SCOPED_TRACE(file.filename().string());
    Result<VoxLevel> level = voxToLevel(bytesOf(file), file.filename().string());
    if (meantToBeRefused(file)) {
      ASSERT_FALSE(level.ok());
      EXPECT_EQ(level.error().rfind("not_a.vox: ", 0), 0u) << level.error();
      EXPECT_NE(level.error().find("not a .vox file"), std::string::npos) << level.error();
      continue;
    }
    ASSERT_TRUE(level.ok()) << level.error();
    // The game's reader and its checks, with the mesh numbers the game ships.
    Result<Model> read = parseLevel(level->levelText, file.filename().string(),
                                    LevelCheck{[](int32_t mesh) { return mesh >= 0 && mesh < 7; }, 7});
    ASSERT_TRUE(read.ok()) << read.error();
    EXPECT_EQ(partsOf(*read), level->fit.parts);
    EXPECT_EQ(read->parent.size(), level->fit.groups);
    EXPECT_LE(level->fit.parts, kPlayPartBudget);
    EXPECT_GT(level->fit.parts, 0u);
    for (const Parent& group : read->parent) EXPECT_LE(group.child.size(), kPlayPartsPerGroup);
    EXPECT_EQ(read->col.size(), level->fit.colours);
    EXPECT_EQ(describeFit(level->fit).rfind("1 part = up to ", 0), 0u) << describeFit(level->fit);
    ++imported;
  }
  EXPECT_GE(imported, 16);
}

// The house the player would most likely bring: many parts at full detail, so the fit has to
// choose larger boxes; its colours stay.
TEST_F(SampleVoxLevels, ALargeHouseGetsLargerBoxesAndKeepsItsColours) {
  const fs::path file = fs::path(BLOC_SHARED_VOX_DIR) / "obj_house1.vox";
  Result<VoxLevel> level = voxToLevel(bytesOf(file), "obj_house1.vox");
  ASSERT_TRUE(level.ok()) << level.error();
  EXPECT_GT(level->fit.maxBox.x, 1);
  EXPECT_EQ(level->fit.colourTolerance, 0.0f);
  EXPECT_EQ(level->fit.cellSize, 1);
  // More than a third of the budget: the model is not made coarser than it needs to be.
  EXPECT_GT(level->fit.parts, kPlayPartBudget / 3);
  EXPECT_GE(level->fit.groups, level->fit.parts / kPlayPartsPerGroup);
}

// The export of the authoring tool and the game's import give the same file for every sample.
TEST_F(SampleVoxLevels, TheToolsExportWritesTheSameLevelText) {
  Log::setEcho(false);
  ShippedFiles::reset();
  registerShapeResources();
  test::TempDir out;
  ExportOptions options;
  options.outputFolder = out.path();
  options.fit = PlayFitOptions{};
  int compared = 0;
  for (const fs::path& file : sampleModels()) {
    if (meantToBeRefused(file)) continue;
    SCOPED_TRACE(file.filename().string());
    Engine engine;
    Result<ExportReport> report = exportAuthoringFile(engine, file, options);
    ASSERT_TRUE(report.ok()) << report.error();
    Result<VoxLevel> level = voxToLevel(bytesOf(file), file.filename().string());
    ASSERT_TRUE(level.ok()) << level.error();
    ASSERT_TRUE(report->fit.has_value());
    EXPECT_EQ(*report->fit, level->fit);
    EXPECT_EQ(test::fileText(report->levelFile), level->levelText);
    ++compared;
  }
  ShippedFiles::reset();
  Log::setEcho(true);
  EXPECT_GE(compared, 16);
}

TEST_F(SampleVoxLevels, RunsOnAWorkerThreadWithProgressUpToTheEnd) {
  const std::vector<uint8_t> bytes = bytesOf(fs::path(BLOC_SHARED_VOX_DIR) / "teapot.vox");
  std::vector<float> heard;
  std::optional<Result<VoxLevel>> level;
  std::thread worker(
      [&] { level = voxToLevel(bytes, "teapot.vox", {}, [&](float f) { heard.push_back(f); }); });
  worker.join();
  ASSERT_TRUE(level && level->ok()) << (level ? level->error() : "");
  ASSERT_FALSE(heard.empty());
  EXPECT_TRUE(std::ranges::is_sorted(heard));
  EXPECT_GE(heard.front(), 0.0f);
  EXPECT_EQ(heard.back(), 1.0f);
}

TEST_F(SampleVoxLevels, ACancelledImportIsRefusedAtItsNextStep) {
  const std::vector<uint8_t> bytes = bytesOf(fs::path(BLOC_SHARED_VOX_DIR) / "teapot.vox");
  std::atomic<bool> cancel = false;
  int calls = 0;
  // Cancelled from inside the progress report: the import stops at its next step.
  Result<VoxLevel> level = voxToLevel(
      bytes, "teapot.vox", {},
      [&](float) {
        if (++calls == 3) cancel = true;
      },
      &cancel);
  ASSERT_FALSE(level.ok());
  EXPECT_EQ(level.error(), "teapot.vox: the import was cancelled");
  EXPECT_LE(calls, 4);
}

// A hand-made model of two voxel colours on a 2 x 2 x 1 floor.
test::VoxBytes smallModel() {
  return test::voxFile(test::model({2, 2, 1}, {{0, 0, 0, 1}, {1, 0, 0, 1}, {0, 1, 0, 2}, {1, 1, 0, 2}}));
}

TEST(VoxToLevel, RefusesBadFilesNamingThemAndTheReason) {
  const test::VoxBytes good = smallModel();
  std::vector<uint8_t> cut = good.data();
  cut.resize(cut.size() - 6);
  const test::VoxBytes empty = test::voxFile(test::model({2, 2, 2}, {}));
  PlayFitOptions smallFile;
  smallFile.maxFileBytes = good.size() - 1;
  PlayFitOptions fewVoxels;
  fewVoxels.maxVoxels = 3;
  const std::vector<uint8_t> text = {'h', 'e', 'l', 'l', 'o', ' ', 'v', 'o', 'x', 'e', 'l', 's'};
  PlayFitOptions megabyte;
  megabyte.maxFileBytes = 1u << 20;
  PlayFitOptions thousands;
  thousands.maxVoxels = 1500;
  const test::VoxBytes plane = test::voxFile(test::model({50, 40, 1}, [] {
    std::vector<test::Voxel> voxels;
    for (uint8_t y = 0; y < 40; ++y) {
      for (uint8_t x = 0; x < 50; ++x) voxels.push_back({x, y, 0, 1});
    }
    return voxels;
  }()));

  const struct Case {
    const char* what;
    std::vector<uint8_t> bytes;
    PlayFitOptions options;
    std::string reason;
  } cases[] = {
      {"not a voxel model", text, {}, "not a .vox file"},
      {"nothing at all", {}, {}, "not a .vox file"},
      {"cut short", cut, {}, "byte"},
      {"no voxels", empty.data(), {}, "no visible voxels"},
      {"too many bytes", good.data(), smallFile,
       "too large, " + std::to_string(good.size()) + " bytes where a model may have " +
           std::to_string(good.size() - 1) + " bytes"},
      {"too many voxels", good.data(), fewVoxels, "too large, 4 voxels where a model may have 3"},
      // As a player reads them.
      {"megabytes", std::vector<uint8_t>(1'400'000, 'V'), megabyte,
       "too large, 1.3 MB where a model may have 1.0 MB"},
      {"thousands of voxels", plane.data(), thousands,
       "too large, 2,000 voxels where a model may have 1,500"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Result<VoxLevel> level = voxToLevel(c.bytes, "Bad Model.vox", c.options);
    ASSERT_FALSE(level.ok());
    EXPECT_EQ(level.error().rfind("Bad Model.vox: ", 0), 0u) << level.error();
    EXPECT_NE(level.error().find(c.reason), std::string::npos) << level.error();
  }
  EXPECT_TRUE(voxToLevel(good.data(), "Good.vox").ok());
}

TEST(VoxToLevel, ASmallModelKeepsEveryVoxelAsAPart) {
  Result<VoxLevel> level = voxToLevel(smallModel().data(), "floor.vox");
  ASSERT_TRUE(level.ok()) << level.error();
  EXPECT_EQ(level->fit.parts, 4u);
  EXPECT_EQ(level->fit.groups, 1u);
  EXPECT_EQ(level->fit.colours, 2u);
  EXPECT_EQ(describeFit(level->fit), "1 part = up to 1 x 1 x 1 voxel");
  Result<Model> read = parseLevel(level->levelText, "floor.vox");
  ASSERT_TRUE(read.ok()) << read.error();
  ASSERT_EQ(read->parent.size(), 1u);
  EXPECT_EQ(read->parent[0].child.size(), 4u);
  // Every part the same cube, turned with the model to show its front and left side.
  for (const Child& part : read->parent[0].child) {
    const glm::vec3 scale = *parseTriple(part.sca);
    EXPECT_FLOAT_EQ(scale.x, scale.y);
    EXPECT_FLOAT_EQ(scale.x, scale.z);
    EXPECT_EQ(part.sca, read->parent[0].child[0].sca);
    EXPECT_EQ(part.rot, "0.0000,330.0000,0.0000");
    EXPECT_EQ(part.mesh, 0);
  }
}

// Stood as the shipped models stand: leaning toward the camera, about as large, every part
// small enough that a drop anywhere on its place lands.
TEST(VoxToLevel, StandsTheModelAsTheShippedModelsStand) {
  test::VoxBytes tall = test::voxFile(test::model({3, 2, 9}, [] {
    std::vector<test::Voxel> voxels;
    for (uint8_t z = 0; z < 9; ++z) {
      for (uint8_t x = 0; x < 3; ++x) voxels.push_back({x, 0, z, uint8_t(1 + z % 2)});
    }
    voxels.push_back({1, 1, 0, 3});
    return voxels;
  }()));
  for (const auto& [name, bytes] : {std::pair{"floor.vox", smallModel()}, std::pair{"tower.vox", tall}}) {
    SCOPED_TRACE(name);
    Result<VoxLevel> level = voxToLevel(bytes.data(), name);
    ASSERT_TRUE(level.ok()) << level.error();
    Result<Model> read = parseLevel(level->levelText, name);
    ASSERT_TRUE(read.ok()) << read.error();
    EXPECT_EQ(read->rot, "338.0000,0.0000,0.0000");
    EXPECT_EQ(read->sca, "1.0000,1.0000,1.0000");
    const glm::vec3 root = *parseTriple(read->pos);
    const std::array<glm::vec3, 4> frame = *parseBoundaries(read->boundaries);
    // The frame reaches about a unit and a half from the model's centre at most, as the
    // shipped models' frames do, and the model stands a few units in front of the camera.
    for (const glm::vec3& point : frame) EXPECT_LT(glm::length(glm::vec2(point - root)), 1.6f);
    EXPECT_GT(frame[0].x - frame[1].x, 0.5f);
    EXPECT_GT(frame[2].y - frame[3].y, 0.5f);
    EXPECT_GT(root.z, 1.5f);
    EXPECT_LT(root.z, 6.0f);
    for (const Parent& group : read->parent) {
      for (const Child& part : group.child) {
        EXPECT_LE(glm::length(*parseTriple(part.sca) * 0.5f), kPlaySnapReach + 1e-4f);
      }
    }
  }
}

TEST(VoxToLevel, AThreadCanImportWhileAnotherDoes) {
  const test::VoxBytes bytes = smallModel();
  Result<VoxLevel> first = voxToLevel(bytes.data(), "floor.vox");
  ASSERT_TRUE(first.ok()) << first.error();
  std::vector<std::string> texts(4);
  std::vector<std::thread> workers;
  for (std::string& text : texts) {
    workers.emplace_back([&bytes, &text] {
      Result<VoxLevel> level = voxToLevel(bytes.data(), "floor.vox");
      text = level.ok() ? level->levelText : level.error();
    });
  }
  for (std::thread& worker : workers) worker.join();
  for (const std::string& text : texts) EXPECT_EQ(text, first->levelText);
}

}  // namespace
}  // namespace bloc
