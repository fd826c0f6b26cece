#include "level/global_values.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace bloc {
namespace {

// The process-wide values as the game starts, taken before the first test runs: other tests
// change them, so reading them in the test itself would depend on the order tests run in.
struct StartingValues {
  bool isAmazon = true;
  int32_t adsOffset = 0;
  std::vector<std::string> categories;
  std::vector<int32_t> totalModels, selectedModelsIndex;
  int32_t currentCategory = -1, currentModel = -1;
  bool isCategoryScene = false, isDone = true, isPanelOpen = true;
  std::string bannerID1, bannerID2;
  bool noPictures = false;
};

StartingValues& atStart() {
  static StartingValues values;
  return values;
}

class StartingValuesTaken : public ::testing::Environment {
 public:
  void SetUp() override {
    atStart() = {
        GlobalValues::isAmazon,          GlobalValues::adsOffset,           GlobalValues::categories,
        GlobalValues::totalModels,       GlobalValues::selectedModelsIndex, GlobalValues::currentCategory,
        GlobalValues::currentModel,      GlobalValues::isCategoryScene,     GlobalValues::isDone,
        GlobalValues::isPanelOpen,       GlobalValues::bannerID1,           GlobalValues::bannerID2,
        GlobalValues::listofList.empty()};
  }
};

[[maybe_unused]] const ::testing::Environment* const kTaken =
    ::testing::AddGlobalTestEnvironment(new StartingValuesTaken);

TEST(GlobalValues, DefaultsOfTheShippedGame) {
  const StartingValues& start = atStart();
  EXPECT_FALSE(start.isAmazon);
  EXPECT_EQ(start.adsOffset, 8);
  // The shipped houses, and the player's own models, none until the catalogue counts them.
  EXPECT_EQ(start.categories, (std::vector<std::string>{"Classic  House", "My Models"}));
  EXPECT_EQ(start.totalModels, (std::vector<int32_t>{50, 0}));
  EXPECT_EQ(start.selectedModelsIndex, (std::vector<int32_t>{0, 0}));
  EXPECT_EQ(start.currentCategory, 0);
  EXPECT_EQ(start.currentModel, 1);
  EXPECT_TRUE(start.isCategoryScene);
  EXPECT_FALSE(start.isDone);
  EXPECT_FALSE(start.isPanelOpen);
  EXPECT_EQ(start.bannerID1, start.bannerID2);
  EXPECT_TRUE(start.noPictures);
}

class TileArithmetic : public ::testing::Test {
 protected:
  ~TileArithmetic() override {
    GlobalValues::isCategoryScene = true;
    GlobalValues::totalModels = {50};
    GlobalValues::categories = {"Classic  House"};
    GlobalValues::adsOffset = 8;
    GlobalValues::listofList.clear();
  }
};

TEST_F(TileArithmetic, RowsOfTwoWithPromotionTiles) {
  struct Case {
    bool categoryView;
    int32_t entries;
    int32_t adsOffset;
    int32_t adsCells, totalCells, rows;
  } cases[] = {
      {false, 50, 8, 7, 57, 29},  // the shipped catalogue: the last row holds one tile
      {true, 1, 8, 0, 1, 1},      // one category
      {false, 8, 8, 1, 9, 5},     // the first promotion tile comes after eight entries
      {false, 7, 8, 0, 7, 4},    {false, 0, 8, 0, 0, 0},
      {false, 10, 0, 0, 10, 5},  // no spacing means no promotion tiles, not a division by zero
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.entries << " entries, offset " << c.adsOffset);
    GlobalValues::isCategoryScene = c.categoryView;
    GlobalValues::adsOffset = c.adsOffset;
    GlobalValues::currentCategory = 0;
    if (c.categoryView) {
      GlobalValues::categories.assign(c.entries, "c");
    } else {
      GlobalValues::totalModels = {c.entries};
    }
    EXPECT_EQ(GlobalValues::requiredDataBlocks(), c.rows);
    EXPECT_EQ(GlobalValues::adsCells, c.adsCells);
    EXPECT_EQ(GlobalValues::totalCells, c.totalCells);
    EXPECT_EQ(GlobalValues::totalIcons, c.totalCells);
  }
}

TEST_F(TileArithmetic, OnePictureListPerCategory) {
  GlobalValues::totalModels = {50, 12, 3};
  GlobalValues::initializeListOfList();
  ASSERT_EQ(GlobalValues::listofList.size(), 3u);
  for (const auto& list : GlobalValues::listofList) EXPECT_TRUE(list.empty());
}

}  // namespace
}  // namespace bloc
