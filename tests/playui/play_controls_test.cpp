// The play screen's controls in the real play scene: the back key in each situation, the
// paint-bucket panel, the alert line and home.

#include <gtest/gtest.h>

#include "frontend/video_tutorial.h"
#include "platform/ui/text.h"
#include "playui/play_controls_fixture.h"
#include "support/loopback_server.h"

namespace bloc {
namespace {

using PlayControls = test::PlayControls;

TEST_F(PlayControls, BackKeyWithThePaintPanelOpenOnlyClosesIt) {
  withAdsObject();
  openModel(false);
  tap(canvasChild("MiddleIcons/Buckets"));
  engine.advance(0.5);
  ASSERT_TRUE(ui->AdsPanel->activeSelf());
  ASSERT_TRUE(GlobalValues::isPanelOpen) << "the camera takes no touches under the panel";

  // With the paint panel open the key is used up by closing it: the ad counter stays at 0 and the
  // last scene asked for is still "Main", the one already running.
  backKey();
  EXPECT_FALSE(ui->AdsPanel->activeSelf());
  EXPECT_FALSE(GlobalValues::isPanelOpen);
  EXPECT_EQ(interstitials->asked, 0);
  EXPECT_EQ(engine.lastRequestedScene(), "Main") << "no other scene was asked for";
}

TEST_F(PlayControls, BackKeyDuringTheTutorialLeavesForTheCatalogueWithoutSavingAndFreesTheCamera) {
  withAdsObject();
  // Stored before openModel because the tutorial has to be showing once the scene is open. The
  // later-visit test leaves this key alone and finds no tutorial object.
  ASSERT_TRUE(Prefs::setInt("IsUserLearning", 0));
  openModel(false);
  ASSERT_TRUE(game->videoPlayerObject);
  ASSERT_TRUE(game->videoPlayerObject->activeSelf());
  ASSERT_TRUE(GlobalValues::isPanelOpen);

  backKey();
  EXPECT_EQ(interstitials->asked, 1);
  EXPECT_EQ(engine.lastRequestedScene(), "Gallery");
  EXPECT_FALSE(Prefs::hasKey("S0-3")) << "no progress is saved";
  EXPECT_FALSE(Prefs::hasKey("P0-3"));
  EXPECT_FALSE(GlobalValues::isPanelOpen) << "the next play scene's camera takes touches again";
}

TEST_F(PlayControls, BackKeyAfterTheTutorialClosedOnlyAsksForAnAd) {
  withAdsObject();
  ASSERT_TRUE(Prefs::setInt("IsUserLearning", 0));
  openModel(false);
  // Closing deactivates the tutorial object and does not destroy it, so this reference can still
  // be read after the tap.
  SceneObject& tutorial = *game->videoPlayerObject;
  tap(*tutorial.findChild("Card/Close"));
  engine.advance(0.5);
  ASSERT_FALSE(tutorial.activeSelf());
  ASSERT_FALSE(GlobalValues::isPanelOpen);

  backKey();
  // Gives a scene change time to be requested; without it the check for "Main" could pass too
  // early.
  engine.advance(0.2);
  EXPECT_EQ(interstitials->asked, 1);
  EXPECT_EQ(engine.lastRequestedScene(), "Main") << "no other scene was asked for";
  EXPECT_FALSE(Prefs::hasKey("S0-3"));
}

TEST_F(PlayControls, BackKeyInALaterVisitSavesAndLeavesForTheCatalogue) {
  withAdsObject();
  openModel(false);
  ASSERT_FALSE(game->videoPlayerObject);
  dragFirstButtonTo(game->hint->transform().position());
  ASSERT_EQ(game->numberofPartCompletedInRequiredGroup, 1);

  backKey();
  // A lower bound, so an ad asked for while the part was being placed does not fail the test.
  EXPECT_GE(interstitials->asked, 1);
  EXPECT_EQ(engine.lastRequestedScene(), "Gallery");
  // The text holds the group's index, then the parts placed in it: one part in the first group
  // gives "0,1", just as the fixture's finished model of groups {3, 2} is "1,2".
  EXPECT_EQ(Prefs::getString("S0-3"), "0,1");
}

TEST_F(PlayControls, BackKeyDuringTheFinalFlyInSavesTheFinishedModelAndLeaves) {
  // openModel would write its own two-group level, so the steps are done by hand here. With one
  // group of one part, a single drag finishes the model.
  ASSERT_TRUE(writeLevelFile(test::levelWithGroups({1}), levelFile()));
  open();
  ui = engine.find("PlayControls")->getComponent<UIManager>();
  engine.advance(0.5);
  dragFirstButtonTo(game->hint->transform().position());
  engine.advance(1.4);  // the groups are flying in
  // Pins the moment under test. If the fly-in became shorter than 1.4 s, the test would stop here
  // and not go on to check the completion view by mistake.
  ASSERT_FALSE(GlobalValues::isDone);
  backKey();
  EXPECT_EQ(engine.lastRequestedScene(), "Gallery");
  EXPECT_EQ(Prefs::getFloat("P0-3"), 100.0f);
  // Runs on well past the point where the fly-in would have ended, to show that nothing left over
  // from it replaces the catalogue. sceneName is the scene that is loaded, not just the one
  // requested.
  engine.advance(3.0);
  EXPECT_EQ(engine.sceneName(), "Gallery");
}

TEST_F(PlayControls, BackKeyWithoutAnAdsObjectStillLeaves) {
  openModel(false);
  backKey();
  EXPECT_EQ(engine.lastRequestedScene(), "Gallery");
}

TEST_F(PlayControls, TheBackButtonLeavesAndTheHomeButtonsGoHome) {
  withAdsObject();
  openModel(false);
  tap(canvasChild("TopBar/TopIcons/Back"));
  EXPECT_EQ(engine.lastRequestedScene(), "Gallery");

  ASSERT_TRUE(engine.openScene("Main"));
  openModel(false);
  // The "Ads" object is kept across scenes, so its count still includes the first visit; the test
  // compares the difference.
  const int before = interstitials->asked;
  tap(canvasChild("MiddleIcons/Home"));
  EXPECT_EQ(engine.lastRequestedScene(), "Home");
  EXPECT_EQ(interstitials->asked, before + 1);
  EXPECT_TRUE(Prefs::hasKey("S0-3")) << "home saves the progress first";
}

TEST_F(PlayControls, TheCompletionViewsHomeGoesHome) {
  openModel(true);
  ASSERT_TRUE(game->bottomIcons->activeSelf());
  tap(canvasChild("BottomIcons/Home"));
  EXPECT_EQ(engine.lastRequestedScene(), "Home");
}

TEST_F(PlayControls, TheCloseButtonClosesThePaintPanel) {
  openModel(false);
  tap(canvasChild("MiddleIcons/Buckets"));
  engine.advance(0.5);
  ASSERT_TRUE(GlobalValues::isPanelOpen);
  tap(canvasChild("AdsPanel/Card/Close"));
  EXPECT_FALSE(ui->AdsPanel->activeSelf());
  // The flag has to be cleared as well as the panel hidden, because it is the flag that keeps
  // touches from the camera.
  EXPECT_FALSE(GlobalValues::isPanelOpen);
}

TEST_F(PlayControls, TheBucketCountShowsWhatIsStored) {
  ASSERT_TRUE(Prefs::setInt("numberofBucketPaint", 5));
  openModel(false);
  EXPECT_EQ(ui->numberofHint->text, "5");
}

TEST_F(PlayControls, ASecondAlertReplacesTheFirstAndRestartsItsTime) {
  openModel(false);
  Text& alert = *ui->alertMessage;
  EXPECT_FALSE(alert.enabled());
  ui->showAlertMessage("Internet is not available.");
  engine.frame(kStep);
  EXPECT_TRUE(alert.enabled());
  EXPECT_EQ(alert.text, "Internet is not available.");
  // The second alert comes at 1.0 s. At 2.0 s it is 1.0 s old and still shown; at 2.6 s it is 1.6
  // s old and gone. A timer left over from the first alert would have hidden it by 2.0 s.
  engine.advance(1.0);
  ui->showAlertMessage("Ads are not available.");
  engine.advance(1.0);
  EXPECT_TRUE(alert.enabled()) << "2 s after the first, 1 s after the second";
  EXPECT_EQ(alert.text, "Ads are not available.");
  engine.advance(0.6);
  EXPECT_FALSE(alert.enabled());
}

TEST_F(PlayControls, LeavingTheSceneLeavesNoPanelOpen) {
  openModel(false);
  tap(canvasChild("MiddleIcons/Buckets"));
  ASSERT_TRUE(GlobalValues::isPanelOpen);
  ASSERT_TRUE(engine.openScene("Home"));
  // The flag lives in GlobalValues and not in a scene object, so closing the scene does not reset
  // it by itself; left true, it would block the next camera.
  EXPECT_FALSE(GlobalValues::isPanelOpen);
}

TEST_F(PlayControls, NoPaintBucketsWithoutTheNetwork) {
  withAdsObject();
  // The probe goes to a closed port on this machine, so it fails without depending on a real
  // network. The wrapper is needed because an ASSERT inside a helper ends just the helper, not the
  // test.
  ASSERT_NO_FATAL_FAILURE(useAddresses("http://127.0.0.1:" + std::to_string(test::closedPort()) + "/"));
  ASSERT_TRUE(Prefs::setInt("numberofBucketPaint", 0));
  openModel(false);
  tap(canvasChild("MiddleIcons/Buckets"));
  engine.advance(0.5);
  tap(canvasChild("AdsPanel/Card/Watch"));
  EXPECT_EQ(ui->alertMessage->text, "Internet is not available.");
  EXPECT_TRUE(ui->alertMessage->enabled());
  EXPECT_EQ(interstitials->asked, 0);
  EXPECT_EQ(Prefs::getInt("numberofBucketPaint"), 0);
  EXPECT_EQ(ui->numberofHint->text, "0");
  EXPECT_TRUE(ui->AdsPanel->activeSelf());
}

TEST_F(PlayControls, NoPaintBucketsWithoutAnAd) {
  // The probe gets its 204 from this local server, so the network check passes and the missing ad
  // is what stops the reward. No "Ads" object is created here.
  test::LoopbackServer server(
      std::map<std::string, std::string>{{"/204", "HTTP/1.1 204 No Content\r\nConnection: close\r\n\r\n"}});
  ASSERT_NO_FATAL_FAILURE(useAddresses(server.url("/204")));
  ASSERT_TRUE(Prefs::setInt("numberofBucketPaint", 0));
  openModel(false);
  tap(canvasChild("MiddleIcons/Buckets"));
  engine.advance(0.5);
  tap(canvasChild("AdsPanel/Card/Watch"));
  EXPECT_EQ(ui->alertMessage->text, "Ads are not available.");
  EXPECT_EQ(Prefs::getInt("numberofBucketPaint"), 0);
  EXPECT_TRUE(ui->AdsPanel->activeSelf()) << "the offer stays open";
  EXPECT_TRUE(GlobalValues::isPanelOpen);
  engine.advance(1.6);
  EXPECT_FALSE(ui->alertMessage->enabled());
}

}  // namespace
}  // namespace bloc
