// The fifty house models shipped in the category "Classic  House" (made by tools/houses): the
// game reads every one with its shapes, each stays within the budget of parts and groups,
// the catalogue grows from small to large, and every model has its picture.

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>

#include "authoring/editor_commands.h"
#include "level/level_file.h"
#include "platform/core/log.h"
#include "platform/io/resources.h"
#include "platform/io/shipped_files.h"
#include "play/shapes.h"

namespace bloc {
namespace {

namespace fs = std::filesystem;

constexpr int kModels = 50;
constexpr std::size_t kMinParts = 40, kMaxParts = 400, kMinGroups = 4, kMaxGroups = 20;
constexpr std::size_t kMinColours = 4, kMaxColours = 16;
constexpr std::uintmax_t kMaxPictureBytes = 40 * 1024;

fs::path levelFile(int model) {
  return fs::path(BLOC_SHIPPED_DIR) / "Json Files" / "0" / (std::to_string(model) + ".json");
}

fs::path pictureFile(int model) {
  return fs::path(BLOC_RESOURCES_DIR) / "Images" / "0" / (std::to_string(model) + ".png");
}

std::size_t partCount(const Model& level) {
  std::size_t parts = 0;
  for (const Parent& group : level.parent) parts += group.child.size();
  return parts;
}

bool isPng(const fs::path& file) {
  std::ifstream in(file, std::ios::binary);
  std::array<char, 8> head{};
  in.read(head.data(), head.size());
  return in && std::string(head.data(), head.size()) == "\x89PNG\r\n\x1a\n";
}

class ShippedLevels : public ::testing::Test {
 protected:
  void SetUp() override {
    Log::setEcho(false);
    ShippedFiles::reset();
    registerShapeResources();
    ASSERT_NE(shapeResourceMesh(0), nullptr) << "no shapes under " << BLOC_RESOURCES_DIR;
  }
  void TearDown() override {
    Log::setEcho(true);
    ShippedFiles::reset();
  }
  Result<Model> read(int model) const {
    return readLevelFile(levelFile(model), meshLevelCheck(shapeResourceMesh));
  }
};

class ShippedLevel : public ShippedLevels, public ::testing::WithParamInterface<int> {};

TEST_P(ShippedLevel, IsReadByTheGameWithItsShapes) {
  const LevelVerdict verdict = judgeLevelFile(levelFile(GetParam()), meshLevelCheck(shapeResourceMesh));
  EXPECT_TRUE(verdict.accepted) << verdict.line;
}

TEST_P(ShippedLevel, StaysWithinTheBudget) {
  const Result<Model> level = read(GetParam());
  ASSERT_TRUE(level) << level.error();
  EXPECT_GE(partCount(*level), kMinParts);
  EXPECT_LE(partCount(*level), kMaxParts);
  EXPECT_GE(level->parent.size(), kMinGroups);
  EXPECT_LE(level->parent.size(), kMaxGroups);
  EXPECT_GE(level->col.size(), kMinColours);
  EXPECT_LE(level->col.size(), kMaxColours);
}

// A house has windows and a ground to stand on: the window piece and the slab are in every one.
TEST_P(ShippedLevel, HasWindowsAndAPlot) {
  const Result<Model> level = read(GetParam());
  ASSERT_TRUE(level) << level.error();
  const auto uses = [&](int32_t mesh) {
    return std::ranges::any_of(level->parent, [&](const Parent& group) {
      return std::ranges::any_of(group.child, [&](const Child& part) { return part.mesh == mesh; });
    });
  };
  EXPECT_TRUE(uses(5)) << "no window";
  EXPECT_TRUE(uses(3)) << "no plot";
}

TEST_P(ShippedLevel, HasASmallPicture) {
  const fs::path picture = pictureFile(GetParam());
  ASSERT_TRUE(fs::is_regular_file(picture)) << picture;
  EXPECT_TRUE(isPng(picture)) << picture;
  EXPECT_LE(fs::file_size(picture), kMaxPictureBytes) << picture;
}

INSTANTIATE_TEST_SUITE_P(Catalogue, ShippedLevel, ::testing::Range(0, kModels));

// The catalogue is ordered by size: no model has fewer parts than the one before it.
TEST_F(ShippedLevels, GrowAlongTheCatalogue) {
  std::size_t previous = 0;
  for (int model = 0; model < kModels; ++model) {
    const Result<Model> level = read(model);
    ASSERT_TRUE(level) << level.error();
    EXPECT_GE(partCount(*level), previous) << "model " << model;
    previous = partCount(*level);
  }
}

TEST_F(ShippedLevels, OnlyTheFiftyAreShipped) {
  EXPECT_FALSE(fs::exists(levelFile(kModels)));
  EXPECT_TRUE(fs::is_regular_file(levelFile(kModels - 1)));
}

TEST_F(ShippedLevels, TheCategoryHasItsPicture) {
  const fs::path picture = fs::path(BLOC_RESOURCES_DIR) / "Category" / "0.png";
  ASSERT_TRUE(fs::is_regular_file(picture)) << picture;
  EXPECT_TRUE(isPng(picture));
  EXPECT_LE(fs::file_size(picture), kMaxPictureBytes);
}

}  // namespace
}  // namespace bloc
