#include "level/global_values.h"

#include <gtest/gtest.h>

namespace bloc {
namespace {

TEST(GlobalValues, DefaultsOfTheShippedGame) {
  EXPECT_FALSE(GlobalValues::isAmazon);
  EXPECT_EQ(GlobalValues::adsOffset, 8);
  EXPECT_EQ(GlobalValues::categories, std::vector<std::string>{"Classic  House"});
  EXPECT_EQ(GlobalValues::totalModels, std::vector<int32_t>{50});
  EXPECT_EQ(GlobalValues::selectedModelsIndex, std::vector<int32_t>{0});
  EXPECT_EQ(GlobalValues::currentCategory, 0);
  EXPECT_EQ(GlobalValues::currentModel, 1);
  EXPECT_TRUE(GlobalValues::isCategoryScene);
  EXPECT_FALSE(GlobalValues::isDone);
  EXPECT_FALSE(GlobalValues::isPanelOpen);
  EXPECT_EQ(GlobalValues::bannerID1, GlobalValues::bannerID2);
  EXPECT_TRUE(GlobalValues::listofList.empty());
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
