// Rewarded videos: watched to the end they pay once, closed early they pay nothing; the
// interstitial stands in when no video loaded; screens hear the outcome through VideoDone.

#include <thread>

#include "ads_fixture.h"
#include "platform/ads/banner_view.h"

namespace bloc::test {
namespace {

using RewardedVideo = AdsTest;

// A screen waiting for one video: it acts on its first call and unsubscribes, as the catalogue
// does; `calls` keeps every status it was given.
struct WaitingScreen final : Component {
  // Filled only after wait(), and by one call at most, as the callback unsubscribes itself.
  std::vector<bool> calls;
  // A member, not a local, because the callback needs it after wait() has returned.
  VideoWatchedEvent::Id id = 0;
  void wait() {
    id = AdsDemoScript::VideoDone.subscribe(*this, [this](bool done) {
      calls.push_back(done);
      // Runs inside the call VideoDone is making, so the event has to cope with a subscriber
      // leaving while it is being raised.
      AdsDemoScript::VideoDone.unsubscribe(id);
    });
  }
};

TEST_F(RewardedVideo, WatchedToTheEndPaysOnceAndTheNextVideoIsRequested) {
  openHome({.watchMilliseconds = 3000});
  run(1.2);
  ASSERT_TRUE(Ads_Script::rewardedVideoReady());
  WaitingScreen& screen = engine.createObject("Screen").addComponent<WaitingScreen>();
  screen.wait();
  std::vector<bool> everything;
  AdsDemoScript::VideoDone.subscribe([&](bool done) { everything.push_back(done); });
  EXPECT_TRUE(Ads_Script::showRewardedVideo());
  frame();
  ASSERT_NE(houseAd(), nullptr);
  EXPECT_TRUE(Log::contains("HandleRewardBasedVideoStarted event received", LogLevel::Info));

  // 2.0 s of the 3 s video; the 1.2 s after the check brings it to 3.2 s, past the end.
  run(2.0);
  EXPECT_TRUE(screen.calls.empty()) << "no reward before the end";
  run(1.2);
  EXPECT_EQ(screen.calls, std::vector<bool>{true});
  EXPECT_EQ(logCount("Rewarded.."), 1);
  EXPECT_EQ(logCount("HandleRewardBasedVideoRewarded event received for 1 reward"), 1);
  const std::size_t before = requestCount();
  closeHouseAd();
  frame();
  // A subscriber that stays also hears the close as false, which is why a screen has to act on its
  // first call alone.
  EXPECT_EQ(everything, (std::vector<bool>{true, false}));
  EXPECT_EQ(screen.calls, std::vector<bool>{true});
  EXPECT_EQ(requestCount(), before + 1);
  EXPECT_EQ(AdsDemoScript::VideoDone.subscriberCount(), 1u);
}

TEST_F(RewardedVideo, ClosedEarlyPaysNothing) {
  openHome({.watchMilliseconds = 3000});
  run(1.2);
  WaitingScreen& screen = engine.createObject("Screen").addComponent<WaitingScreen>();
  screen.wait();
  Ads_Script::showRewardedVideo();
  run(1.0);
  closeHouseAd();
  run(1.0);
  EXPECT_EQ(screen.calls, std::vector<bool>{false});
  EXPECT_EQ(logCount("Rewarded.."), 0);
  // Goes past the moment the 3 s video would have ended, so a reward still timed from the start
  // would show up here.
  run(4.0);
  EXPECT_EQ(screen.calls, std::vector<bool>{false});
}

TEST_F(RewardedVideo, TheInterstitialStandsInAndPaysOnceWhenClosed) {
  openHome({.rewardedVideo = {.fillPercent = 0}});
  run(1.2);
  ASSERT_FALSE(Ads_Script::rewardedVideoReady());
  ASSERT_TRUE(Ads_Script::rewardedOrInterstitialReady());
  std::vector<bool> heard;
  AdsDemoScript::VideoDone.subscribe([&](bool done) { heard.push_back(done); });
  EXPECT_TRUE(scheduler().ShowRewardedVideoAd());
  // Marks the interstitial now up as a paid one. It has to be clear again after the close, or the
  // plain interstitial below would pay too.
  EXPECT_TRUE(Ads_Script::rewardInterstitalAd);
  frame();
  ASSERT_NE(houseAd(), nullptr);
  closeHouseAd();
  frame();
  EXPECT_EQ(heard, std::vector<bool>{true});
  EXPECT_FALSE(Ads_Script::rewardInterstitalAd);
  // A plain interstitial afterwards pays nothing.
  run(1.2);
  scheduler().Show_Interstitial_Ads();
  frame();
  closeHouseAd();
  run(1.0);
  EXPECT_EQ(heard, std::vector<bool>{true});
}

TEST_F(RewardedVideo, WithNothingLoadedItShowsAndRaisesNothing) {
  openHome({.interstitial = {.fillPercent = 0}, .rewardedVideo = {.fillPercent = 0}});
  run(1.2);
  int heard = 0;
  AdsDemoScript::VideoDone.subscribe([&](bool) { ++heard; });
  // True even though nothing is loaded, so the return value doesn't tell whether an ad came up.
  EXPECT_TRUE(scheduler().ShowRewardedVideoAd());
  run(1.0);
  EXPECT_EQ(houseAd(), nullptr);
  EXPECT_EQ(heard, 0);
  EXPECT_FALSE(Ads_Script::rewardInterstitalAd);
}

TEST_F(RewardedVideo, AClosedScreenIsNeverCalled) {
  openHome({.watchMilliseconds = 1000});
  run(1.2);
  int calls = 0;
  SceneObject& screen = engine.createObject("Screen");
  // wait() is not called, so this lambda is the screen's one subscription and the component serves
  // only as its owner.
  AdsDemoScript::VideoDone.subscribe(screen.addComponent<WaitingScreen>(), [&](bool) { ++calls; });
  engine.destroyNow(screen);
  Ads_Script::showRewardedVideo();
  run(1.2);
  closeHouseAd();
  frame();
  EXPECT_EQ(calls, 0);
  EXPECT_EQ(AdsDemoScript::VideoDone.subscriberCount(), 0u);
}

// The network's events as a vendor's SDK may send them: in either order, or twice.
struct EventOrder {
  // Becomes the last part of the test's name, so it has to be unique within the suite and usable
  // in an identifier.
  const char* name;
  std::vector<const char*> events;
  std::vector<bool> heard;
};

class RewardedEventOrder : public AdsTest, public ::testing::WithParamInterface<EventOrder> {};

TEST_P(RewardedEventOrder, PaysExactlyOnce) {
  // A minute-long video can't finish within this test, so the rewards come only from the events
  // delivered below.
  openHome({.watchMilliseconds = 60000});
  run(1.2);
  std::vector<bool> heard;
  AdsDemoScript::VideoDone.subscribe([&](bool done) { heard.push_back(done); });
  Ads_Script::showRewardedVideo();
  frame();
  RewardBasedVideoAd& video = RewardBasedVideoAd::instance();
  // Made a std::string so that == compares text and not pointers; each delivered lambda then keeps
  // its own copy.
  for (const std::string event : GetParam().events) {
    AdNetwork::instance().deliver([&video, event] {
      if (event == "rewarded") video.onAdRewarded.raise(&video, {"reward", 1.0});
      if (event == "closed") video.onAdClosed.raise(&video, {});
    });
  }
  run(1.0);
  // A close that arrives first still gives true and then false, so the outcome can't be raised in
  // plain arrival order. Without a reward, two closes give a single false within the second run
  // above.
  EXPECT_EQ(heard, GetParam().heard);
  EXPECT_EQ(logCount("Rewarded.."), std::count(heard.begin(), heard.end(), true));
}

INSTANTIATE_TEST_SUITE_P(
    Sdk, RewardedEventOrder,
    ::testing::Values(EventOrder{"RewardThenClose", {"rewarded", "closed"}, {true, false}},
                      EventOrder{"CloseThenReward", {"closed", "rewarded"}, {true, false}},
                      EventOrder{"EachTwice", {"rewarded", "closed", "rewarded", "closed"}, {true, false}},
                      EventOrder{"CloseTwiceNoReward", {"closed", "closed"}, {false}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(RewardedVideo, ManyEventsFromManyThreadsAtOnce) {
  openHome({.banner = {.delayMilliseconds = 100}, .watchMilliseconds = 60000});
  run(1.2);
  std::vector<bool> heard;
  AdsDemoScript::VideoDone.subscribe([&](bool done) { heard.push_back(done); });
  Ads_Script::showRewardedVideo();
  frame();
  RewardBasedVideoAd& video = RewardBasedVideoAd::instance();
  BannerView* banner = wrapper().bannerView1.get();
  // Checked before any thread starts: a fatal assertion that returned with unjoined threads would
  // end the whole program. The frame loop below uses EXPECT for the same reason.
  ASSERT_NE(banner, nullptr);
  // Six threads of 50 rounds raise 300 rewards, 300 closes and 300 video loads; threads 0, 2 and 4
  // add 150 banner loads.
  std::vector<std::thread> threads;
  for (int t = 0; t < 6; ++t) {
    threads.emplace_back([&, t] {
      for (int i = 0; i < 50; ++i) {
        video.onAdRewarded.raise(&video, {"reward", 1.0});
        video.onAdClosed.raise(&video, {});
        video.onAdLoaded.raise(&video, {});
        if (t % 2 == 0) banner->onAdLoaded.raise(banner, {});
      }
    });
  }
  // The main thread keeps running frames, subscribing and asking while the events arrive.
  for (int i = 0; i < 20; ++i) {
    const auto id = AdsDemoScript::VideoDone.subscribe([](bool) {});
    frame();
    EXPECT_TRUE(Ads_Script::current);
    AdsDemoScript::VideoDone.unsubscribe(id);
  }
  // The threads use this test's locals by reference, so they have to end before it does. The run
  // that follows gives events still waiting time to arrive.
  for (auto& thread : threads) thread.join();
  run(1.0);
  // The vector has no lock, so the test also relies on VideoDone being raised on the main thread.
  EXPECT_EQ(heard, (std::vector<bool>{true, false}));
  EXPECT_EQ(logCount("HandleRewardBasedVideoClosed event received"), 300);
}

}  // namespace
}  // namespace bloc::test
