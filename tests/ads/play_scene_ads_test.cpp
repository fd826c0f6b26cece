// The play scene's own ad requests: its back button shows a house ad that stays over the
// catalogue it leads to, and while an ad shows the play screen takes no finger.

#include "platform/core/log.h"
#include "play_ads_fixture.h"

namespace bloc::test {
namespace {

class PlaySceneAds : public PlayWithAds {
 protected:
  // The base fixture's default never fills an interstitial, so these tests ask for the settings
  // that fill every kind after 100 ms.
  PlaySceneAds() : PlayWithAds(kQuickEverything) {}

  // The order matters: the level file must exist before open() and the ads object comes from the
  // "Start" scene, so the interstitial is loaded before the play scene begins.
  void startWithAds() {
    ASSERT_TRUE(writeLevelFile(test::levelWithGroups({3, 2}), levelFile()));
    ASSERT_TRUE(engine.openScene("Start"));
    frames(60);
    ASSERT_TRUE(Ads_Script::interstitialReady());
    open();
    frames(2);
  }
  SceneObject* houseAd() const { return engine.find(HouseAdView::kFullScreenName); }
  // Needs an ad on screen, since it looks up the close button without a check; the tests assert
  // houseAd() first.
  void tapClose() {
    SceneObject* close = houseAd()->findChild("Close");
    finger(InputEvent::fingerDown(5, centreOf(*close)));
    finger(InputEvent::fingerUp(5, centreOf(*close)));
  }
};

TEST_F(PlaySceneAds, TheBackButtonShowsAnInterstitialThatStaysOverTheCatalogue) {
  startWithAds();
  tap(canvasChild("TopBar/TopIcons/Back"));
  frames(30);
  EXPECT_EQ(engine.lastRequestedScene(), "Gallery");
  EXPECT_EQ(engine.sceneName(), "Gallery");
  ASSERT_NE(houseAd(), nullptr);
  EXPECT_TRUE(Log::contains("HandleInterstitialOpened event received", LogLevel::Info));
  // Counted with the ad open, so the one request added below is the one that follows its closing.
  const std::size_t requests = AdNetwork::instance().requests().size();
  tapClose();
  frames(2);
  EXPECT_EQ(houseAd(), nullptr);
  EXPECT_EQ(engine.sceneName(), "Gallery");
  EXPECT_EQ(AdNetwork::instance().requests().size(), requests + 1);
}

TEST_F(PlaySceneAds, WhileAnAdShowsAPartDraggedOntoItsPlaceStaysInTheStrip) {
  startWithAds();
  Ads_Script::current->Show_Interstitial_Ads();
  frames(2);
  ASSERT_NE(houseAd(), nullptr);
  // The hint stands where the part belongs, so this drag would place it if the touches got
  // through.
  const glm::vec3 place = game->hint->transform().position();
  dragFirstButtonTo(place);
  EXPECT_EQ(game->numberofPartCompletedInRequiredGroup, 0);
  EXPECT_EQ(game->buttonList->childCount(), 3u);

  tapClose();
  frames(2);
  ASSERT_EQ(houseAd(), nullptr);
  // Repeats the same drag to the same place, which shows that the ad alone held back the first
  // one.
  dragFirstButtonTo(place);
  EXPECT_EQ(game->numberofPartCompletedInRequiredGroup, 1) << "with the ad closed the drag places the part";
}

}  // namespace
}  // namespace bloc::test
