// The catalogue's screen flow through the real "Gallery" scene: choosing a model, resuming or
// starting over, the panels and Escape, the rating prompt, the links and the stored pictures.

#include <filesystem>

#include "gallery_fixture.h"
#include "platform/core/log.h"
#include "platform/render/picture.h"
#include "platform/render/texture.h"

namespace bloc {
namespace {

using test::Gallery;

// Plays the catalogue with taps and keys, then checks panels, scene names, preferences and
// recorded links. Progress is written to the preferences before open(), since the tiles are filled
// while the scene opens. A tap costs two frames, and a scene change may follow some frames later,
// so tests wait for the new name in short bounded loops. The fixture's static tables outlive a
// scene, and tests change them directly to stage a first finished model or a process that skipped
// the home screen.
TEST_F(Gallery, AFreshModelOpensThePlaySceneBehindTheLoadingPanel) {
  open();
  tap(*modelTile(4));
  EXPECT_EQ(GlobalValues::currentModel, 4);
  EXPECT_EQ(GlobalValues::selectedModelsIndex[0], 4);
  EXPECT_TRUE(list->loadingPanel->activeSelf());
  EXPECT_FALSE(list->backgroundPanel->activeSelf());
  for (int i = 0; i < 5 && engine.sceneName() != "Main"; ++i) engine.frame(kStep);
  EXPECT_EQ(engine.sceneName(), "Main");
}

TEST_F(Gallery, AStartedModelAsksToResumeAndContinueKeepsItsProgress) {
  // Half a percent already counts as started, while a model without a stored value opens straight
  // away, as in the test before.
  ASSERT_TRUE(Prefs::setFloat("P0-5", 0.5f));
  ASSERT_TRUE(Prefs::setString("S0-5", "0,1"));
  open();
  tap(*modelTile(5));
  SceneObject& resume = panel("ResumePanel");
  ASSERT_TRUE(resume.activeSelf());
  EXPECT_FALSE(list->backgroundPanel->activeSelf());
  EXPECT_EQ(engine.sceneName(), "Gallery");
  engine.advance(0.4);
  EXPECT_FLOAT_EQ(resume.transform().localScale().x, 1.0f) << "grown to full size in 0.35 s";

  tap(*resume.findChild("Yes"));
  EXPECT_FALSE(resume.activeSelf());
  for (int i = 0; i < 5 && engine.sceneName() != "Main"; ++i) engine.frame(kStep);
  EXPECT_EQ(engine.sceneName(), "Main");
  EXPECT_EQ(Prefs::getFloat("P0-5"), 0.5f);
  EXPECT_EQ(Prefs::getString("S0-5"), "0,1");
}

TEST_F(Gallery, StartingOverAFinishedModelForgetsItAndShowsItsShippedPicture) {
  // A finished model whose stored picture is a plain 4 x 4 red square.
  Picture stored(4, 4, 3);
  for (int y = 0; y < 4; ++y)
    for (int x = 0; x < 4; ++x) stored.setPixel(x, y, {250, 10, 10, 255});
  std::filesystem::create_directories(data / "List/0");
  // PNG data goes under a .jpg name; being lossless, it lets the pixel check below compare exact
  // values.
  ASSERT_TRUE(stored.savePng(data / "List/0/9.jpg"));
  ASSERT_TRUE(Prefs::setFloat("P0-9", 100.0f));
  ASSERT_TRUE(Prefs::setString("S0-9", "7,0"));
  open();
  // Model 9 sits at flat position 10, the first tile of row 5, because a promotion tile takes
  // position 8.
  SceneObject* tile = modelTile(9);
  ASSERT_NE(picture(*tile), nullptr);
  EXPECT_EQ(picture(*tile)->size(), glm::vec2(4, 4)) << "the stored picture";
  EXPECT_EQ(picture(*tile)->texture->picture().pixel(1, 1), glm::u8vec4(250, 10, 10, 255));
  EXPECT_EQ(caption(*tile), "100%");

  tap(*tile);
  tap(*panel("ResumePanel").findChild("No"));
  // Compared by pointer, which works because loading the same resource name again returns the
  // sprite the tile already shows.
  const Sprite* shipped = Resources::load<Sprite>("Images/0/9").get();
  EXPECT_EQ(picture(*tile), shipped);
  // The list has to change along with the tile, or a later rebuild of the grid from it could bring
  // the stored picture back.
  EXPECT_EQ(GlobalValues::listofList[0][9].get(), shipped);
  EXPECT_EQ(caption(*tile), "0%");
  EXPECT_FALSE(Prefs::hasKey("P0-9"));
  EXPECT_FALSE(Prefs::hasKey("S0-9"));
  for (int i = 0; i < 5 && engine.sceneName() != "Main"; ++i) engine.frame(kStep);
  EXPECT_EQ(engine.sceneName(), "Main");
}

TEST_F(Gallery, AFinishedModelWhosePictureIsGoneShowsItsShippedOne) {
  ASSERT_TRUE(Prefs::setFloat("P0-7", 100.0f));
  // 99.9 lies just below the finished mark, so the stored file for model 8 must be ignored; it
  // holds plain text, not a picture.
  ASSERT_TRUE(Prefs::setFloat("P0-8", 99.9f));
  std::filesystem::create_directories(data / "List/0");
  std::ofstream(data / "List/0/8.jpg") << "never read: the model is not finished";
  Log::clear();
  open();
  EXPECT_FALSE(Log::contains("No picture", LogLevel::Error))
      << "no row is filled before its picture is there";
  EXPECT_EQ(picture(*modelTile(7)), Resources::load<Sprite>("Images/0/7").get());
  EXPECT_EQ(caption(*modelTile(7)), "100%");
  EXPECT_EQ(picture(*modelTile(8)), Resources::load<Sprite>("Images/0/8").get());
  EXPECT_EQ(GlobalValues::listofList[0].size(), 50u) << "every model keeps its own place";
}

TEST_F(Gallery, ALockedModelAsksForAVideoEvenWhenStarted) {
  ASSERT_TRUE(Prefs::setFloat("P0-3", 20.0f));
  open();
  tap(*modelTile(3));
  EXPECT_TRUE(panel("UnlockPanel").activeSelf());
  EXPECT_FALSE(panel("ResumePanel").activeSelf());
  tap(*panel("UnlockPanel").findChild("No"));
  engine.advance(0.2);
  EXPECT_TRUE(panel("UnlockPanel").activeSelf()) << "shrinking for 0.3 s";
  engine.advance(0.2);
  EXPECT_FALSE(panel("UnlockPanel").activeSelf());
  EXPECT_TRUE(list->backgroundPanel->activeSelf());
  EXPECT_EQ(engine.lastRequestedScene(), "Gallery");
}

TEST_F(Gallery, EscapeClosesTheTopPanelFirstAndThenGoesHome) {
  ASSERT_TRUE(Prefs::setFloat("P0-1", 10.0f));
  open();
  for (const char* name : {"UnlockPanel", "ResumePanel", "RatingPanel"}) {
    SCOPED_TRACE(name);
    list->openPanel(&panel(name));
    engine.advance(0.1);  // Escape during the opening animation
    key(Key::Escape);
    engine.advance(0.4);
    EXPECT_FALSE(panel(name).activeSelf());
    EXPECT_TRUE(list->backgroundPanel->activeSelf());
    EXPECT_EQ(engine.lastRequestedScene(), "Gallery");
  }

  // Puts two panels up at once: the tap opens the resume panel, and a count of 1 makes loadData
  // bring up the rating panel over it. Three Escapes then close rating, close resume and go home,
  // in that order.
  tap(*modelTile(1));
  GlobalValues::numberofScreenOpen = 1;
  demo->loadData();
  ASSERT_TRUE(panel("ResumePanel").activeSelf());
  ASSERT_TRUE(panel("RatingPanel").activeSelf());
  key(Key::Escape);
  engine.advance(0.4);
  EXPECT_FALSE(panel("RatingPanel").activeSelf());
  EXPECT_TRUE(panel("ResumePanel").activeSelf());
  EXPECT_FALSE(list->backgroundPanel->activeSelf()) << "the resume panel still covers the grid";
  key(Key::Escape);
  engine.advance(0.4);
  EXPECT_FALSE(panel("ResumePanel").activeSelf());

  key(Key::Escape);
  EXPECT_EQ(engine.lastRequestedScene(), "Home");
}

TEST_F(Gallery, NeitherEscapeNorATapActsWhileTheLoadingPanelShows) {
  open();
  tap(*modelTile(0));
  ASSERT_TRUE(list->loadingPanel->activeSelf());
  // A second tap in the same frame as the first asks for the play scene lands on the panel.
  const glm::vec2 other = centreOf(*modelTile(5));
  // Escape and the touch are queued together so that both meet the same frame; key() and tap()
  // would run frames of their own in between. Finger 8 is a new touch, separate from the 7 that
  // tap() uses.
  Input::handleEvent(InputEvent::keyDown(Key::Escape));
  Input::handleEvent(InputEvent::fingerDown(8, other));
  engine.frame(kStep);
  Input::handleEvent(InputEvent::fingerUp(8, other));
  engine.frame(kStep);
  EXPECT_NE(engine.lastRequestedScene(), "Home");
  EXPECT_EQ(GlobalValues::currentModel, 0);
}

TEST_F(Gallery, TheRatingPanelOpensOnceAfterTheFirstFinishedModel) {
  GlobalValues::numberofScreenOpen = 1;
  open();
  SceneObject& rating = panel("RatingPanel");
  ASSERT_TRUE(rating.activeSelf());
  EXPECT_EQ(GlobalValues::numberofScreenOpen, 2);
  tap(*rating.findChild("Yes"));
  ASSERT_EQ(opened->opened.size(), 1u);
  EXPECT_NE(opened->opened[0].find("com.blocgames.bloc"), std::string::npos) << opened->opened[0];
  EXPECT_EQ(Prefs::getInt("remindLater"), 1);
  engine.advance(0.4);
  EXPECT_FALSE(rating.activeSelf());

  // Two things now stand against a new offer: the count has moved to 2 and remindLater is 1.
  demo->loadData();
  engine.advance(0.4);
  EXPECT_FALSE(rating.activeSelf()) << "a second rebuild never asks again";
}

TEST_F(Gallery, LaterLeavesTheOfferForAnotherRunAndAgreeingEndsIt) {
  GlobalValues::numberofScreenOpen = 1;
  open();
  tap(*panel("RatingPanel").findChild("No"));
  EXPECT_EQ(Prefs::getInt("remindLater"), 0);
  EXPECT_TRUE(opened->opened.empty());

  // Setting the count back to 1 leaves remindLater as the reason for the panel to stay shut.
  GlobalValues::numberofScreenOpen = 1;
  ASSERT_TRUE(Prefs::setInt("remindLater", 1));
  demo->loadData();
  engine.advance(0.4);
  EXPECT_FALSE(panel("RatingPanel").activeSelf());
}

TEST_F(Gallery, TheLinksOpenThePrivacyPolicyAndTheTermsOfUse) {
  open();
  tap(*panel("BackgroundPanel/Links/Privacy").parent()->findChild("Privacy"));
  tap(*panel("BackgroundPanel/Links/Terms").parent()->findChild("Terms"));
  EXPECT_EQ(opened->opened, (std::vector<std::string>{"https://privacy.example/", "https://terms.example/"}));
}

TEST_F(Gallery, TheBackgroundDriftsSlowlySideways) {
  open();
  ASSERT_TRUE(list->renderer);
  ASSERT_TRUE(list->renderer->sprite) << "the shipped pattern";
  // open() has already let the pattern drift, so the distance is measured from here: 0.03 a second
  // gives 0.06 in two.
  const float before = list->renderer->uvRect.x;
  engine.advance(2.0);
  EXPECT_NEAR(list->renderer->uvRect.x - before, 0.06f, 1e-3f);
  EXPECT_EQ(list->renderer->uvRect.y, 0.0f);
}

TEST_F(Gallery, BackGoesHomeWithOneCategory) {
  open();
  tap(panel("BackgroundPanel/Back"));
  EXPECT_EQ(engine.lastRequestedScene(), "Home");
}

TEST_F(Gallery, ASecondVisitShowsTheGridAtOnce) {
  open();
  ASSERT_TRUE(engine.openScene("Gallery"));
  // A single frame is enough because the loaded pictures sit in static tables that survive the
  // scene change; open() may need several.
  engine.frame(kStep);
  EXPECT_TRUE(gridReady()) << "no load, no second scene";
}

// A process that opens a model straight away (the developer shortcut) has never been through
// the home screen: leaving the model still reaches a complete catalogue.
TEST_F(Gallery, LeavingThePlaySceneOpensTheCatalogueWithItsProgress) {
  ASSERT_TRUE(writeLevelFile(test::levelWithGroups({2, 2}), data / levelPath(0, 3)));
  ASSERT_TRUE(Prefs::setInt("IsUserLearning", 1));
  ASSERT_TRUE(Prefs::setInt("U0-3", 1));
  // An empty list stands for a process that skipped the home screen; the size of 1 checked below
  // shows that it gets filled again on the way back.
  GlobalValues::selectedModelsIndex.clear();
  GlobalValues::currentModel = 3;
  ASSERT_TRUE(engine.openScene("Main"));
  engine.advance(0.5);
  SceneObject* back = engine.find("Canvas")->findChild("TopBar/TopIcons/Back");
  ASSERT_NE(back, nullptr);
  tap(*back);
  for (int i = 0; i < 10 && !gridReady(); ++i) engine.frame(kStep);
  ASSERT_EQ(engine.sceneName(), "Gallery");
  ASSERT_TRUE(gridReady());
  EXPECT_EQ(GlobalValues::selectedModelsIndex.size(), 1u);
  EXPECT_EQ(GlobalValues::listofList[0].size(), 50u);
  EXPECT_EQ(caption(*modelTile(3)), "0%");
  // Model 3 is locked unless U0-3 is stored, as the video test shows, so this proves the unlock
  // was read.
  EXPECT_FALSE(locked(*modelTile(3)));
}

}  // namespace
}  // namespace bloc
