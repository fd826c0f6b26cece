// Interstitials over the real scenes: shown and closed, taking every touch while shown,
// requested again once after each close, and what happens with no fill or a slow fill.

#include "ads/ads_calling.h"
#include "ads_fixture.h"
#include "platform/ads/interstitial_ad.h"

namespace bloc::test {
namespace {

using Interstitial = AdsTest;

// What the scene below the ad sees of the player.
struct TouchWatcher final : Component {
  int touchesSeen = 0;
  int escapesSeen = 0;
  // Adds the touches of every frame, so one held finger counts several times; the tests rely only
  // on zero or more than zero.
  void update() override {
    touchesSeen += Input::touchCount();
    escapesSeen += Input::getKeyDown(Key::Escape);
  }
};

TEST_F(Interstitial, ShowsOverTheSceneTakesEveryTouchAndClosesWithItsButton) {
  openHome();
  // Longer than the default one-second fill delay, so the interstitial requested at start is
  // loaded.
  run(1.2);
  ASSERT_TRUE(Ads_Script::interstitialReady());
  TouchWatcher& below = engine.createObject("Below").addComponent<TouchWatcher>();
  engine.find("Ads Creator")->addComponent<AdsCalling>().googleInterstitialAds();
  frame();
  ASSERT_NE(houseAd(), nullptr);
  EXPECT_TRUE(AdNetwork::instance().fullScreenShowing());
  EXPECT_TRUE(Log::contains("HandleInterstitialOpened event received", LogLevel::Info));
  // A loaded ad is used up by showing it, so it stops being ready as soon as it opens.
  EXPECT_FALSE(Ads_Script::interstitialReady());

  tapAt({200, 900});
  frame();
  EXPECT_EQ(below.touchesSeen, 0);
  EXPECT_NE(houseAd(), nullptr) << "a tap beside the close button keeps the ad";

  // Taken while the ad is still open, so the request made for its successor can be told apart from
  // earlier ones.
  const std::size_t before = requestCount();
  closeHouseAd();
  EXPECT_EQ(houseAd(), nullptr);
  // The closing tap itself must not leak to the scene, even though the ad disappears during it.
  EXPECT_EQ(below.touchesSeen, 0);
  EXPECT_EQ(requestCount(), before);
  frame();
  // The close arrives on the next frame, and with it one new interstitial.
  EXPECT_EQ(logCount("HandleInterstitialClosed event received"), 1);
  EXPECT_EQ(requestCount(), before + 1);
  // Long enough for the replacement to fill, and for a second, unwanted request to be noticed.
  run(1.5);
  EXPECT_EQ(requestCount(), before + 1);
  EXPECT_TRUE(Ads_Script::interstitialReady());
  // Beside the home screen's buttons, which would leave the scene.
  tapAt({540, 1500});
  EXPECT_GT(below.touchesSeen, 0) << "with the ad gone the scene has its touches back";
}

TEST_F(Interstitial, TheBackKeyClosesItAndNeverReachesTheScene) {
  openHome();
  run(1.2);
  TouchWatcher& below = engine.createObject("Below").addComponent<TouchWatcher>();
  scheduler().Show_Interstitial_Ads();
  frame();
  ASSERT_NE(houseAd(), nullptr);
  // Press and release fall in separate frames. The watcher must miss the key in both, including
  // the frame in which the ad goes away.
  Input::handleEvent(InputEvent::keyDown(Key::Escape));
  frame();
  Input::handleEvent(InputEvent::keyUp(Key::Escape));
  frame();
  EXPECT_EQ(houseAd(), nullptr);
  EXPECT_EQ(below.escapesSeen, 0);
}

TEST_F(Interstitial, ItStaysOpenAcrossASceneLoad) {
  openHome();
  run(1.2);
  scheduler().Show_Interstitial_Ads();
  // No frame runs between showing the ad and asking for the scene, so the ad has to survive a load
  // that follows at once.
  ASSERT_TRUE(engine.loadScene("Home"));
  run(0.5);
  ASSERT_NE(houseAd(), nullptr);
  closeHouseAd();
  EXPECT_EQ(houseAd(), nullptr);
}

TEST_F(Interstitial, ShowBeforeAnyLoadOnlyLogs) {
  // With a two-second delay the ad cannot be there after the two frames that openHome() runs.
  openHome({.interstitial = {.delayMilliseconds = 2000}});
  scheduler().ShowFullScreenAd();
  frame();
  EXPECT_EQ(houseAd(), nullptr);
  EXPECT_EQ(logCount("Interstitial is not ready yet."), 1);
}

// One network behaviour and the expected outcome: `waited` is the number of seconds run after
// openHome(), and `ready` tells whether the ad must be loaded by then.
struct FillCase {
  const char* name;
  KindSetting interstitial;
  double waited;
  bool ready;
};

class InterstitialFill : public AdsTest, public ::testing::WithParamInterface<FillCase> {};

TEST_P(InterstitialFill, IsReadyOnlyWhenTheNetworkFilledInTime) {
  const FillCase& c = GetParam();
  openHome({.interstitial = c.interstitial});
  run(c.waited);
  EXPECT_EQ(Ads_Script::interstitialReady(), c.ready);
  scheduler().Show_Interstitial_Ads();
  frame();
  // The show attempt must agree with the readiness answer: either the ad appears and nothing is
  // logged, or no ad appears and one line is.
  EXPECT_EQ(houseAd() != nullptr, c.ready);
  EXPECT_EQ(logCount("Interstitial is not ready yet."), c.ready ? 0 : 1);
}

// Fill percentages of 0 and 100 leave nothing to chance. The two slow cases stand on either side
// of the 8000 ms delay: 7.5 seconds is too early, 8.2 is enough.
INSTANTIATE_TEST_SUITE_P(Network, InterstitialFill,
                         ::testing::Values(FillCase{"AlwaysFills", {500, 100}, 0.6, true},
                                           FillCase{"NeverFills", {500, 0}, 5.0, false},
                                           FillCase{"SlowNotYet", {8000, 100}, 7.5, false},
                                           FillCase{"SlowInTheEnd", {8000, 100}, 8.2, true}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace bloc::test
