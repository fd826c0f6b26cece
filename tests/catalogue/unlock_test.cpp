// Opening a locked model with a rewarded video, through the real "Gallery" scene with the real
// ads object and our ad network; the connectivity probe is a loopback server.

#include <nlohmann/json.hpp>

#include "ads/ads_demo_script.h"
#include "ads/ads_script.h"
#include "frontend/small_components.h"
#include "gallery_fixture.h"
#include "platform/ads/ad_network.h"
#include "platform/ads/house_ad_view.h"
#include "support/loopback_server.h"

namespace bloc {
namespace {

class Unlock : public test::Gallery {
 protected:
  Unlock()
      : probe_({{"/204", "HTTP/1.1 204 No Content\r\nConnection: close\r\n\r\n"},
                {"/down", test::httpAnswer(503, "Service Unavailable", "")}}) {
    AdNetwork::instance().reset();
    Ads_Script::resetFlags();
    AdsDemoScript::VideoDone.clear();
    GlobalValues::adsActive = false;
  }
  ~Unlock() override {
    AdNetwork::instance().reset();
    AdsDemoScript::VideoDone.clear();
    Ads_Script::resetFlags();
    GlobalValues::adsActive = false;
  }

  // The catalogue with the ads object, online or not, with videos that fill or not.
  void openWithAds(bool online, int videoFill = 100, int interstitialFill = 100) {
    nlohmann::json settings = nlohmann::json::parse(settingsText());
    settings["addresses"]["connectivityProbe"] = probe_.url(online ? "/204" : "/down");
    settings["adNetwork"] = {
        {"banner", {{"delayMilliseconds", 200}, {"fillPercent", 0}}},
        {"interstitial", {{"delayMilliseconds", 200}, {"fillPercent", interstitialFill}}},
        {"rewardedVideo",
         {{"delayMilliseconds", 200}, {"fillPercent", videoFill}, {"watchMilliseconds", 2000}}}};
    useSettings(settings.dump());
    // The catalogue's own creator makes the ads object when no scene before did.
    open();
    run(0.5);
    ASSERT_TRUE(Ads_Script::current);
  }
  void run(double seconds) {
    for (long long i = 0, n = std::llround(seconds / kStep); i < n; ++i) {
      AdNetwork::instance().waitIdle();
      engine.frame(kStep);
      AdNetwork::instance().waitIdle();
    }
  }
  SceneObject* houseAd() const { return engine.find(HouseAdView::kFullScreenName); }
  std::string toastText() const {
    return Toast::current && Toast::current->_canvasGroup->alpha > 0 ? Toast::current->toast_Text->text : "";
  }
  void askToUnlock(int model) {
    tap(*modelTile(model));
    ASSERT_TRUE(panel("UnlockPanel").activeSelf());
    run(0.4);
    tap(*panel("UnlockPanel").findChild("Yes"));
  }

  // The offer for model 6 was refused: the panel stays, a toast of 1.5 s says why.
  void refusedWithToast(const char* message) {
    if (!list) {
      openWithAds(false);
      askToUnlock(6);
    }
    EXPECT_EQ(toastText(), message);
    run(0.5);
    EXPECT_TRUE(panel("UnlockPanel").activeSelf());
    EXPECT_EQ(houseAd(), nullptr);
    EXPECT_EQ(AdsDemoScript::VideoDone.subscriberCount(), 0u);
    run(1.2);
    EXPECT_EQ(toastText(), "");
    tap(*panel("UnlockPanel").findChild("No"));
    run(0.4);
    EXPECT_FALSE(panel("UnlockPanel").activeSelf());
  }

  test::LoopbackServer probe_;
};

TEST_F(Unlock, AWatchedVideoOpensTheChosenModelForGood) {
  openWithAds(true);
  askToUnlock(2);
  run(0.4);
  EXPECT_FALSE(panel("UnlockPanel").activeSelf());
  ASSERT_NE(houseAd(), nullptr) << "the video plays";
  EXPECT_TRUE(locked(*modelTile(2))) << "not before the end";
  run(2.2);
  EXPECT_EQ(Prefs::getInt("U0-2"), 1);
  EXPECT_FALSE(locked(*modelTile(2)));
  EXPECT_TRUE(locked(*modelTile(3)));
  EXPECT_EQ(AdsDemoScript::VideoDone.subscriberCount(), 0u) << "the screen stopped listening";
  ASSERT_NE(houseAd(), nullptr);
  tap(*houseAd()->findChild("Close"));
  run(0.5);
  EXPECT_EQ(Prefs::getInt("U0-2"), 1) << "closing the watched video takes nothing back";

  // The model now opens like any other, and stays open in a new catalogue.
  open();
  EXPECT_FALSE(locked(*modelTile(2)));
  tap(*modelTile(2));
  EXPECT_FALSE(panel("UnlockPanel").activeSelf());
  EXPECT_TRUE(list->loadingPanel->activeSelf());
}

TEST_F(Unlock, TheRowsShowTheOpenedLockEvenAfterScrollingAway) {
  openWithAds(true);
  askToUnlock(10);
  run(0.4);
  // While the video plays the grid may be scrolled; model 10's tile is then another's.
  rows->setScrollPosition(rows->scrollSize());
  run(2.2);
  EXPECT_EQ(Prefs::getInt("U0-10"), 1);
  EXPECT_FALSE(locked(*modelTile(10)));
  EXPECT_TRUE(locked(*modelTile(11)));
  for (int m : {42, 43, 46, 47}) EXPECT_TRUE(locked(*modelTile(m))) << m;
}

TEST_F(Unlock, AVideoClosedEarlyLeavesTheModelLocked) {
  openWithAds(true);
  askToUnlock(3);
  run(0.8);
  ASSERT_NE(houseAd(), nullptr);
  tap(*houseAd()->findChild("Close"));
  run(1.0);
  EXPECT_EQ(Prefs::getInt("U0-3"), 0);
  EXPECT_TRUE(locked(*modelTile(3)));
  EXPECT_EQ(AdsDemoScript::VideoDone.subscriberCount(), 0u);
}

TEST_F(Unlock, OfflineTheOfferStaysOpenWithAToast) { refusedWithToast("Internet is not Available."); }

TEST_F(Unlock, WithoutAVideoOrAnInterstitialTheOfferStaysOpenWithAToast) {
  openWithAds(true, 0, 0);
  askToUnlock(6);
  refusedWithToast("Ad Not Available");
}

TEST_F(Unlock, AnInterstitialStandsInForAMissingVideo) {
  openWithAds(true, 0, 100);
  askToUnlock(7);
  run(0.4);
  ASSERT_NE(houseAd(), nullptr);
  tap(*houseAd()->findChild("Close"));
  run(1.0);
  EXPECT_EQ(Prefs::getInt("U0-7"), 1) << "a shown stand-in pays when closed";
}

TEST_F(Unlock, LeavingTheCatalogueDuringTheVideoEndsTheSubscription) {
  openWithAds(true);
  askToUnlock(2);
  run(0.4);
  ASSERT_EQ(AdsDemoScript::VideoDone.subscriberCount(), 1u);
  ASSERT_TRUE(engine.openScene("Home"));
  EXPECT_EQ(AdsDemoScript::VideoDone.subscriberCount(), 0u);
  run(2.5);  // the video reports to nobody
  EXPECT_EQ(Prefs::getInt("U0-2"), 0);
}

// The play shortcut leaves the start-up scene after its first frame, in which the ads object
// was made but had not started yet; here the catalogue is left as quickly.
TEST_F(Unlock, TheAdsObjectOutlivesASceneLeftInItsFirstFrame) {
  ASSERT_TRUE(engine.openScene("Gallery"));
  engine.frame(kStep);
  ASSERT_TRUE(GlobalValues::adsActive);
  ASSERT_TRUE(engine.openScene("Main"));
  run(0.5);
  EXPECT_TRUE(Ads_Script::current);
  EXPECT_NE(engine.find("Ads"), nullptr);
}

}  // namespace
}  // namespace bloc
