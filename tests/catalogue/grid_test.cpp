// The catalogue grid through the real "Gallery" scene: its rows and tiles, captions, locks and
// where it scrolls to.

#include "catalogue/cell_view.h"
#include "gallery_fixture.h"
#include "platform/core/log.h"

namespace bloc {
namespace {

using test::Gallery;

// Fifty models and seven promotions make 57 entries. At two tiles a row that needs 29 rows, which
// have 58 places, so position 57 exists but stays inactive.
TEST_F(Gallery, FiftyModelsMakeTwentyNineRowsWithSevenPromotionTiles) {
  open();
  EXPECT_FALSE(GlobalValues::isCategoryScene) << "one category opens on its models";
  EXPECT_EQ(rows->rowCount(), 29);
  EXPECT_EQ(GlobalValues::totalIcons, 57);
  ASSERT_EQ(GlobalValues::listofList.size(), 1u);
  EXPECT_EQ(GlobalValues::listofList[0].size(), 50u);

  std::vector<std::string> promotions;
  int models = 0;
  // Positions are walked in grid order, so the counter holds the number of the model expected
  // next. A promotion takes a position without advancing it, which is how the two sequences are
  // told apart.
  for (int k = 0; k < 58; ++k) {
    SceneObject* tile = tileAt(k);
    ASSERT_NE(tile, nullptr) << k;
    if (k == 57) {
      EXPECT_FALSE(tile->activeSelf()) << "the last row holds one tile";
      break;
    }
    ASSERT_TRUE(tile->activeSelf()) << k;
    if (tile->tag == "Ads") {
      promotions.push_back(std::to_string(k) + ":" + tile->name());
      // Child 2 holds the caption text, so a promotion tile must switch it off or a recycled tile
      // would keep a model's percentage.
      EXPECT_FALSE(tile->child(1)->activeSelf());
      EXPECT_FALSE(tile->child(2)->activeSelf());
      EXPECT_EQ(picture(*tile), Resources::load<Sprite>("ads/" + tile->name()).get());
    } else {
      EXPECT_EQ(tile->tag, "Untagged");
      EXPECT_EQ(tile->name(), std::to_string(models)) << "position " << k;
      EXPECT_EQ(picture(*tile), GlobalValues::listofList[0][static_cast<std::size_t>(models)].get());
      ++models;
    }
  }
  // Promotion n stands at position 8n. The seventh, at 56, comes after all the models: 50 models
  // and 6 earlier promotions fill positions 0 to 55.
  EXPECT_EQ(promotions, (std::vector<std::string>{"8:1", "16:2", "24:3", "32:4", "40:5", "48:6", "56:7"}));
  EXPECT_EQ(models, 50);
  EXPECT_EQ(tileAt(55)->name(), "49");
}

TEST_F(Gallery, CaptionsShowProgressWithOneDecimalOnlyWhenItIsNotWhole) {
  // Progress is stored under P, the category, a dash and the model number. It is written before
  // open() so that the grid finds it when filling its tiles.
  ASSERT_TRUE(Prefs::setFloat("P0-1", 37.5f));
  ASSERT_TRUE(Prefs::setFloat("P0-4", 100.0f));
  ASSERT_TRUE(Prefs::setFloat("P0-5", 0.5f));
  open();
  // Model 0 has no stored progress and must read as zero, not as an empty caption.
  EXPECT_EQ(caption(*modelTile(0)), "0%");
  EXPECT_EQ(caption(*modelTile(1)), "37.5%");
  EXPECT_EQ(caption(*modelTile(4)), "100%");
  EXPECT_EQ(caption(*modelTile(5)), "0.5%");
  EXPECT_EQ(modelTile(1)->child(2)->getComponentInChildren<Text>(true)->alignment, TextAnchor::MiddleRight);
}

// A model m is locked when m % 4 is 2 or 3, unless its U key is set. Among the first twelve that
// gives 2, 3, 6, 7, 10 and 11, and the key for 6 takes that one out.
TEST_F(Gallery, TheThirdAndFourthOfEveryFourModelsAreLockedUntilOpened) {
  ASSERT_TRUE(Prefs::setInt("U0-6", 1));
  open();
  std::vector<int> lockedModels;
  for (int m = 0; m < 12; ++m) {
    if (locked(*modelTile(m))) lockedModels.push_back(m);
  }
  EXPECT_EQ(lockedModels, (std::vector<int>{2, 3, 7, 10, 11}));
}

TEST_F(Gallery, ARecycledTileNeverShowsAnotherModelsPicture) {
  open();
  const Sprite* first = picture(*modelTile(0));
  ASSERT_NE(first, nullptr);
  // The list lost the pictures from model 30 on (as if a load had been cut short).
  GlobalValues::listofList[0].resize(30);
  // Clearing the log first makes sure the message found below comes from this rebuild.
  Log::clear();
  demo->LoadLargeData();
  // The shortened list ends at index 29, so model 44 has a tile but no picture. The tile must show
  // none rather than keep what it displayed before.
  SceneObject* far = modelTile(44);
  ASSERT_NE(far, nullptr);
  EXPECT_EQ(picture(*far), nullptr);
  EXPECT_TRUE(Log::contains("No picture of model 44", LogLevel::Error));
  EXPECT_EQ(caption(*far), "0%") << "the rest of the tile is filled";
}

// Promotions at 8 and 16 come before model 20 and push it two places on, to 22. Two tiles a row
// make that row 11.
TEST_F(Gallery, TheGridScrollsBackToTheModelChosenLast) {
  GlobalValues::selectedModelsIndex = {20};
  open();
  // Model 20 stands at position 22: row 11.
  EXPECT_FLOAT_EQ(rows->scrollPosition(), rows->rowOffset(11));
}

TEST_F(Gallery, AFewEntriesNeverScroll) {
  GlobalValues::totalModels = {6};
  GlobalValues::selectedModelsIndex = {5};
  open();
  // Six models end before the first promotion position, 8, so they fill three rows. The chosen
  // model 5 is in the last of them, and the grid still stays at the top.
  EXPECT_EQ(rows->rowCount(), 3);
  EXPECT_NEAR(rows->scrollPosition(), 0.0f, 0.01f);
}

TEST_F(Gallery, ACategoryWithoutModelsShowsAnEmptyGridAndLoadsOnce) {
  GlobalValues::totalModels = {0};
  ASSERT_TRUE(engine.openScene("Gallery"));
  engine.advance(0.5);
  EXPECT_EQ(engine.sceneName(), "Gallery");
  // An empty category has to count as loaded although it has no pictures; otherwise the scene
  // could go on trying to load it.
  ASSERT_TRUE(ListManager::picturesLoaded(0));
  const int64_t frame = engine.frameCount();
  int reloads = 0;
  SceneObject* before = engine.find("ListManager");
  for (int i = 0; i < 30; ++i) {
    engine.frame(kStep);
    SceneObject* now = engine.find("ListManager");
    // A reloaded scene builds its objects anew, so a changed address of the ListManager object is
    // taken as a reload.
    if (now != before) ++reloads;
    before = now;
  }
  EXPECT_EQ(reloads, 0) << "after " << engine.frameCount() - frame << " frames";
  EXPECT_FALSE(findComponent<ListManager>("ListManager")->loadingPanel->activeSelf());
}

TEST_F(Gallery, AnOffsetOfZeroMeansNoPromotionTiles) {
  GlobalValues::adsOffset = 0;
  open();
  // Without promotions fifty models fill 25 rows exactly, and position and model number are the
  // same. Positions 8 and 16 would otherwise hold promotions.
  EXPECT_EQ(rows->rowCount(), 25);
  for (int k : {0, 8, 16, 49}) {
    EXPECT_EQ(tileAt(k)->tag, "Untagged") << k;
    EXPECT_EQ(tileAt(k)->name(), std::to_string(k));
  }
}

TEST_F(Gallery, TheCategoryViewCentresNamesAndLocksNothing) {
  GlobalValues::categories = {"Classic  House", "My Models"};
  GlobalValues::totalModels = {50, 0};
  GlobalValues::selectedModelsIndex = {0, 0};
  open();
  ASSERT_TRUE(GlobalValues::isCategoryScene);
  // The second title sprite belongs to the category view and the first to the models' view; both
  // are checked, and that they differ.
  EXPECT_EQ(list->title->sprite, list->titleSprites[1]);
  EXPECT_EQ(rows->rowCount(), 1);
  SceneObject* first = tileAt(0);
  EXPECT_EQ(caption(*first), "Classic  House");
  EXPECT_EQ(caption(*tileAt(1)), "My Models");
  EXPECT_EQ(first->child(2)->getComponentInChildren<Text>(true)->alignment, TextAnchor::MiddleCenter);
  for (int k : {0, 1}) {
    EXPECT_FALSE(locked(*tileAt(k))) << k;
    EXPECT_FALSE(tileAt(k)->child(3)->activeSelf()) << "a category cannot be removed";
  }
  EXPECT_EQ(picture(*first), Resources::load<Sprite>("Category/0").get());
  EXPECT_EQ(picture(*tileAt(1)), Resources::load<Sprite>("Category/1").get());

  // Choosing the first category shows its models, locked as ever.
  tap(*tileAt(0));
  engine.advance(0.5);
  EXPECT_FALSE(GlobalValues::isCategoryScene);
  EXPECT_EQ(list->title->sprite, list->titleSprites[0]);
  EXPECT_NE(list->titleSprites[0], list->titleSprites[1]);
  EXPECT_EQ(GlobalValues::currentCategory, 0);
  EXPECT_EQ(rows->rowCount(), 29);
  EXPECT_TRUE(locked(*modelTile(2)));
  EXPECT_FALSE(modelTile(2)->child(3)->activeSelf()) << "a shipped model cannot be removed";
  // Back, and Escape, lead from the models to the categories and then home.
  key(Key::Escape);
  EXPECT_TRUE(GlobalValues::isCategoryScene);
  EXPECT_EQ(rows->rowCount(), 1);
  key(Key::Escape);
  // This looks at the scene asked for, not the scene running, so it doesn't depend on the change
  // having finished.
  EXPECT_EQ(engine.lastRequestedScene(), "Home");
}

}  // namespace
}  // namespace bloc
