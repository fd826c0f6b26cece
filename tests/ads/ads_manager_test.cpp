// The promotion tiles through the real "Gallery" scene: a tap opens the app's store page and
// moves the tile on to the next app that no tile shows, kept across scenes.

#include "ads/ads_manager.h"

#include "catalogue/gallery_fixture.h"
#include "platform/core/log.h"

namespace bloc {
namespace {

using test::Gallery;

// Drives the promotion tiles by ordinal and reads back what a tap leaves behind: the opened
// address, the stored "Ads" number and the tile's picture.
class Promotions : public Gallery {
 protected:
  AdsManager& ads() { return *findComponent<AdsManager>("AdsManager"); }
  // Promotion ordinal n stands at flat position 8 n.
  SceneObject& promotion(int n) { return *tileAt(8 * n); }
  std::string store(int app) const { return "market://details?id=com.blocgames.app" + std::to_string(app); }
};

TEST_F(Promotions, AFreshInstallMarksAppsZeroToSevenAndATapMovesTileOneToEight) {
  open();
  EXPECT_EQ(GlobalValues::adsCells, 7) << "the grid's own count, computed at its rebuild";
  std::vector<int> marked;
  for (std::size_t i = 0; i < ads().linkTrack.size(); ++i)
    if (ads().linkTrack[i]) marked.push_back(static_cast<int>(i));
  EXPECT_EQ(marked, (std::vector<int>{0, 1, 2, 3, 4, 5, 6, 7}));
  EXPECT_EQ(ads().appUrls.size(), 40u);

  tap(promotion(1));
  // The tap opens the app shown before it, and only then does the tile move on.
  EXPECT_EQ(opened->opened, std::vector<std::string>{store(1)});
  EXPECT_EQ(Prefs::getInt("Ads1"), 8);
  EXPECT_EQ(picture(promotion(1)), Resources::load<Sprite>("ads/8").get());

  tap(promotion(1));
  EXPECT_EQ(opened->opened.back(), store(8));
  // App 1 became free at the first tap, yet the tile goes from 8 to 9: the search runs forward
  // from the current app and does not restart at 0.
  EXPECT_EQ(Prefs::getInt("Ads1"), 9);
}

TEST_F(Promotions, TheRotationWrapsToTheFirstFreeAppAndSkipsAppsOnShow) {
  ASSERT_TRUE(Prefs::setInt("Ads3", 35));
  // Stored before open(), because the tiles take their apps from Prefs as the scene starts.
  // Without this line app 2 would be on show and the wrapped search would stop at 3.
  ASSERT_TRUE(Prefs::setInt("Ads2", 34));
  open();
  EXPECT_EQ(picture(promotion(3)), Resources::load<Sprite>("ads/35").get());
  tap(promotion(3));
  EXPECT_EQ(opened->opened.back(), store(35));
  // Ordinals 0 to 7 hold apps 0, 1, 34, 35, 4, 5, 6 and 7: after 35 comes 0, then 2 is free.
  EXPECT_EQ(Prefs::getInt("Ads3"), 2);
}

TEST_F(Promotions, TheChoiceStaysAfterTheSceneStartsAgain) {
  open();
  tap(promotion(4));
  ASSERT_EQ(Prefs::getInt("Ads4"), 8);
  // The second open rebuilds the marks from the stored choice, so app 8 is marked and app 4 is
  // free again.
  open();
  EXPECT_EQ(picture(promotion(4)), Resources::load<Sprite>("ads/8").get());
  EXPECT_TRUE(ads().linkTrack[8]);
  EXPECT_FALSE(ads().linkTrack[4]);
}

TEST_F(Promotions, AStoredAppOutOfRangeNeitherCrashesNorOpensAnything) {
  ASSERT_TRUE(Prefs::setInt("Ads2", 900));
  ASSERT_TRUE(Prefs::setInt("Ads5", -3));
  open();
  // Drops whatever opening the scene logged, so the error found below comes from the tap.
  Log::clear();
  tap(promotion(2));
  EXPECT_TRUE(Log::contains("out of range", LogLevel::Error));
  EXPECT_EQ(opened->opened, std::vector<std::string>{store(2)}) << "the tile's own ordinal stands in";
  // The bad number must also be replaced in Prefs by an index from 0 to 35.
  const int now = Prefs::getInt("Ads2");
  EXPECT_GE(now, 0);
  EXPECT_LT(now, 36);
  tap(promotion(5));
  EXPECT_EQ(opened->opened.back(), store(5));
}

class NoOtherApps : public Promotions {
 protected:
  // Empty settings leave the tiles without addresses; they are put in place before the scene
  // opens.
  NoOtherApps() { useSettings("{}"); }
};

TEST_F(NoOtherApps, ATapDoesNothing) {
  open();
  tap(promotion(1));
  EXPECT_TRUE(opened->opened.empty());
  // With nothing to open the tile must not advance either, so no choice is stored.
  EXPECT_FALSE(Prefs::hasKey("Ads1"));
}

}  // namespace
}  // namespace bloc
