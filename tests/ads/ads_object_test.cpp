// The ads object: made once by the start-up scene, kept across scenes, with the schedule of its
// first requests and a banner on screen a second after start.

#include "ads/ads.h"
#include "ads/ads_calling.h"
#include "ads_fixture.h"
#include "platform/ads/banner_view.h"

namespace bloc::test {
namespace {

using AdsObject = AdsTest;

TEST_F(AdsObject, StartUpMakesOneAdsObjectThatOutlivesEveryScene) {
  openHome();
  SceneObject* ads = engine.find("Ads");
  ASSERT_NE(ads, nullptr);
  EXPECT_TRUE(GlobalValues::adsActive);
  EXPECT_EQ(Ads_Script::current.get(), ads->getComponent<Ads_Script>());
  EXPECT_EQ(Ads_Script::current->ads.get(), ads->getComponent<AdsDemoScript>());
  // The banner is requested half a second after start and takes one second to fill by default, so
  // 2.5 seconds covers the whole first schedule.
  run(2.5);
  ASSERT_TRUE(AdNetwork::instance().bannerShowing());
  // Taken once the first schedule is over, so a higher count later can only come from entering the
  // scene again.
  const std::size_t requests = requestCount();

  // Entering the start-up scene again: the same object, no second banner or request.
  for (int visit = 0; visit < 2; ++visit) {
    ASSERT_TRUE(engine.openScene("Home"));
    run(2.5);
  }
  int adsObjects = 0;
  // Counts the roots by name because find() returns a single object and would not reveal a
  // duplicate.
  for (SceneObject* root : engine.roots()) adsObjects += root->name() == "Ads";
  EXPECT_EQ(adsObjects, 1);
  EXPECT_EQ(engine.find("Ads"), ads);
  EXPECT_EQ(requestCount(), requests);
  EXPECT_EQ(logCount("HandleAdLoaded event received."), 1);
}

// Only one frame runs before the second scene load, so the ads object has been made but has not
// started yet. It must already be marked to outlive the scene, and its schedule must still run
// afterwards.
TEST_F(AdsObject, SurvivesASceneLoadInTheFrameItIsMade) {
  useNetwork({});
  ASSERT_TRUE(engine.openScene("Home"));
  frame();
  ASSERT_NE(engine.find("Ads"), nullptr);
  // The play shortcut opens the play scene straight after the start-up scene's first frame.
  ASSERT_TRUE(engine.openScene("Home"));
  frame();
  ASSERT_NE(engine.find("Ads"), nullptr);
  EXPECT_TRUE(Ads_Script::current);
  run(2.5);
  EXPECT_TRUE(AdNetwork::instance().bannerShowing());
}

TEST_F(AdsObject, FirstRequestsFollowTheScheduleAndCarryOnlyTheFamilyExtra) {
  openHome({.banner = {.delayMilliseconds = 100}});
  // At start: the interstitial and the rewarded video; the banner half a second later.
  EXPECT_EQ(requestCount(), 2u);
  EXPECT_FALSE(wrapper().bannerView1);
  // 30 frames, enough to send the banner request but not for its 100 ms fill to arrive and be
  // shown.
  run(0.5);
  ASSERT_TRUE(wrapper().bannerView1);
  EXPECT_EQ(requestCount(), 3u);
  EXPECT_EQ(wrapper().bannerView1->position(), AdPosition::Bottom);
  EXPECT_EQ(wrapper().bannerView1->size().width, 320);
  EXPECT_EQ(wrapper().bannerView1->size().height, 50);
  EXPECT_FALSE(Ads_Script::Banner_Shown);
  // Another 33 frames bring the total to about 1.05 seconds after openHome(), by when the banner
  // must be loaded and visible.
  run(0.55);
  EXPECT_TRUE(Ads_Script::Banner_Shown);
  EXPECT_TRUE(Ads_Script::IsBanner_Loaded);
  EXPECT_TRUE(scheduler().isBannerVisible1);
  EXPECT_FALSE(wrapper().bannerView2);
  for (const AdRequest& request : AdNetwork::instance().requests()) {
    const AdRequest::Extras only{{"is_designed_for_families", "true"}};
    EXPECT_EQ(request.extras(), only);
  }
}

TEST_F(AdsObject, BannerTwoIsHiddenTheMomentItLoadsSlotOneIsNot) {
  openHome({.banner = {.delayMilliseconds = 200}});
  run(1.5);
  ASSERT_TRUE(AdNetwork::instance().bannerShowing());
  // Slot one is hidden first, so any banner seen in the loop below could only be slot two.
  scheduler().HideBanner1();
  scheduler().RequestBanner2();
  // Half a second of frames, against a fill delay of 200 ms, so the moment of loading falls inside
  // the loop.
  for (int i = 0; i < 30; ++i) {
    frame();
    // Never one frame of the second slot on screen.
    EXPECT_FALSE(AdNetwork::instance().bannerShowing()) << "frame " << i;
  }
  // Proves that slot two really loaded; otherwise the loop would pass simply because no banner had
  // arrived.
  EXPECT_TRUE(wrapper().bannerView2->isLoaded());
  EXPECT_TRUE(wrapper().bannerView2->isHidden());
  scheduler().ShowBanner1();
  frame();
  EXPECT_TRUE(AdNetwork::instance().bannerShowing());
  // The two flags are separate: showing slot one clears its own and leaves slot two set to load
  // hidden.
  EXPECT_FALSE(Ads_Script::DontShowOnLoad1);
  EXPECT_TRUE(Ads_Script::DontShowOnLoad2);
}

// Calls the static functions without openHome(), so no ads object exists. The last call goes
// through a component on an unrelated object, as scene code would make it.
TEST_F(AdsObject, WithoutAnAdsObjectEveryCallIsASafeNotReady) {
  EXPECT_FALSE(Ads_Script::current);
  EXPECT_FALSE(Ads_Script::interstitialReady());
  EXPECT_FALSE(Ads_Script::rewardedVideoReady());
  EXPECT_FALSE(Ads_Script::rewardedOrInterstitialReady());
  EXPECT_FALSE(Ads_Script::showRewardedVideo());
  AdsCalling& screen = engine.createObject("Screen").addComponent<AdsCalling>();
  screen.googleInterstitialAds();
  // Gives an ad that was wrongly posted the chance to appear before the check.
  frame();
  EXPECT_EQ(houseAd(), nullptr);
}

TEST_F(AdsObject, CurrentEmptiesWhenTheAdsObjectGoes) {
  openHome();
  engine.destroyNow(*engine.find("Ads"));
  EXPECT_FALSE(Ads_Script::current);
  EXPECT_FALSE(Ads_Script::interstitialReady());
  EXPECT_FALSE(Ads_Script::showRewardedVideo());
  // The interstitial and rewarded requests were sent at start and answer after one second, so
  // their replies arrive here with the ads object already gone. The test passes if these frames
  // run through.
  run(2.0);
}

TEST_F(AdsObject, AFailedLoadIsLoggedWithItsReasonAndNotRetried) {
  openHome({.banner = {.fillPercent = 0},
            .interstitial = {.fillPercent = 0},
            .rewardedVideo = {.fillPercent = 0}});
  // Every answer is due by about 1.5 seconds: half a second until the banner request plus the
  // default one-second delay. The remaining time would let a retry show up as a fourth request or
  // a repeated log line.
  run(3.0);
  const std::string reason = "No fill: the ad network has no ad for this request";
  EXPECT_EQ(logCount("HandleFailedToReceiveAd event received with message: " + reason), 1);
  EXPECT_EQ(logCount("HandleInterstitialFailedToLoad event received with message: " + reason), 1);
  EXPECT_EQ(logCount("HandleRewardBasedVideoFailedToLoad event received with message: " + reason), 1);
  EXPECT_EQ(requestCount(), 3u);
  EXPECT_FALSE(AdNetwork::instance().bannerShowing());
  EXPECT_FALSE(Ads_Script::interstitialReady());
  EXPECT_FALSE(Ads_Script::rewardedVideoReady());
}

}  // namespace
}  // namespace bloc::test
