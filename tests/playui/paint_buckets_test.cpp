// The paint-bucket offer with the real ads object and our ad network: an interstitial ready
// gives the buckets at once, however often it is asked.

#include <fstream>

#include "ads/ads_fixture.h"
#include "level/level_file.h"
#include "platform/ui/text.h"
#include "play/play_fixture.h"
#include "playui/ui_manager.h"
#include "support/loopback_server.h"

namespace bloc::test {
namespace {

// Walks from the home scene into play with an interstitial loaded, then presses the watch button
// of the bucket offer twice. A loopback server answers the connectivity probe, so the network
// counts as online without leaving the machine. The ads object is opened first and waited for,
// because the test needs its interstitial ready before the play scene exists; the offer, the
// stored bucket count and the house ad are then checked in the same scene.
class PaintBuckets : public AdsTest {
 protected:
  // The flag is static and would outlive the test, so a run that stops with the offer open must
  // not hand it on.
  ~PaintBuckets() override { GlobalValues::isPanelOpen = false; }

  // The ads object from the start-up scene, the network online, then model 0 in play.
  void openPlayWithAnAdReady() {
    openHome();
    // The temporary stream closes at the end of the statement, so the file is complete when
    // Settings::load reads it on the next line.
    std::ofstream(data / "addresses.json")
        << R"({"addresses": {"connectivityProbe": ")" << server.url("/204") << R"("}})";
    ASSERT_TRUE(Settings::load(data / "settings.json", data / "addresses.json"));
    run(1.2);
    ASSERT_TRUE(Ads_Script::interstitialReady());
    ASSERT_TRUE(Prefs::setInt("IsUserLearning", 1));
    GlobalValues::currentCategory = 0;
    GlobalValues::currentModel = 0;
    provideShapes();
    ASSERT_TRUE(writeLevelFile(levelWithGroups({3, 2}), DataFolders::persistent() / levelPath(0, 0)));
    ASSERT_TRUE(engine.openScene("Main"));
    frame();
    SceneObject* controls = engine.find("PlayControls");
    ASSERT_NE(controls, nullptr);
    ui = controls->getComponent<UIManager>();
    ASSERT_NE(ui, nullptr);
  }
  void tapControl(const std::string& path) {
    SceneObject* found = engine.find("Canvas")->findChild(path);
    ASSERT_NE(found, nullptr) << path;
    tapAt(centreOf(*found));
  }

  LoopbackServer server{
      std::map<std::string, std::string>{{"/204", "HTTP/1.1 204 No Content\r\nConnection: close\r\n\r\n"}}};
  UIManager* ui = nullptr;
};

TEST_F(PaintBuckets, AnAdReadyGivesTwoBucketsEachTimeAndClosesTheOffer) {
  ASSERT_TRUE(Prefs::setInt("numberofBucketPaint", 0));
  openPlayWithAnAdReady();
  ASSERT_EQ(ui->numberofHint->text, "0");
  // The second round starts at 2, so an offer that added its buckets would show 4 there.
  for (int round = 1; round <= 2; ++round) {
    SCOPED_TRACE(round);
    ASSERT_NO_FATAL_FAILURE(tapControl("MiddleIcons/Buckets"));
    run(0.5);
    ASSERT_TRUE(ui->AdsPanel->activeSelf());
    ASSERT_TRUE(Ads_Script::interstitialReady());
    ASSERT_NO_FATAL_FAILURE(tapControl("AdsPanel/Card/Watch"));
    EXPECT_EQ(Prefs::getInt("numberofBucketPaint"), 2) << "set to 2, not raised by 2";
    EXPECT_EQ(ui->numberofHint->text, "2");
    EXPECT_FALSE(ui->AdsPanel->activeSelf());
    EXPECT_FALSE(GlobalValues::isPanelOpen);
    EXPECT_FALSE(ui->alertMessage->enabled());
    frame();
    EXPECT_NE(houseAd(), nullptr) << "the ad shows; the buckets did not wait for it";
    closeHouseAd();
    // Without this wait the next round's check for a ready interstitial could run too early.
    run(1.5);  // the next interstitial loads
  }
}

}  // namespace
}  // namespace bloc::test
