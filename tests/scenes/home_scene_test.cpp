/*
 * Drives the home scene through the fixture by tapping widgets by their path under the Canvas,
 * letting time pass and checking what came of it. The results are read both from the components
 * and from outside them: stored keys, the mixer's recorded output, the recording doubles and files
 * in the data folder. Panels open and close with an animation, so engine.advance() has to run
 * between a tap that opens a panel and a tap inside it. The last test hands the frames over to the
 * app's own loop, with FingerScript supplying the input from inside the scene.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <memory>

#include "ads/ads_script.h"
#include "level/level_installation.h"
#include "platform/core/transform.h"
#include "platform/device/share_sheet.h"
#include "platform/render/headless.h"
#include "platform/render/material.h"
#include "platform/render/mesh_renderer.h"
#include "platform/render/texture.h"
#include "platform/ui/image.h"
#include "platform/ui/toggle.h"
#include "platform/window/app_loop.h"
#include "scenes/home_scene_fixture.h"

namespace bloc {
namespace {

namespace fs = std::filesystem;
using test::HomeScene;

// Compares counts and object identity across two visits: a second player would show as two roots
// named Music, a replaced one as a different address.
TEST_F(HomeScene, FirstVisitMakesTheProcessWideObjectsOnceAndLaterVisitsNone) {
  open();
  ASSERT_EQ(musicObjects(), 1);
  ASSERT_TRUE(MusicManager::controller);
  MusicManager* player = MusicManager::controller.get();
  EXPECT_TRUE(GlobalValues::isScriptPrefabInstantiated);
  EXPECT_EQ(GlobalValues::listofList.size(), 2u) << "one picture list per category";
  EXPECT_TRUE(player->backgroundSource->isPlaying());

  // The ads creator starts on the first frame and makes the ads object on the second.
  frame();
  EXPECT_EQ(rootsNamed(Ads_Script::kObjectName), 1);

  // A null entry serves as a mark. Lists built anew on the second visit would lose it, and the
  // size would no longer be 1.
  GlobalValues::listofList[0].push_back(nullptr);
  ASSERT_TRUE(engine.loadScene("Home"));
  frame();
  frame();
  EXPECT_EQ(musicObjects(), 1);
  EXPECT_EQ(MusicManager::controller.get(), player);
  EXPECT_EQ(GlobalValues::listofList[0].size(), 1u) << "the lists are made only once";
  EXPECT_EQ(rootsNamed(Ads_Script::kObjectName), 1);
  EXPECT_EQ(engine.find("Ads Creator"), nullptr) << "a later visit brings no ads creator";
}

TEST_F(HomeScene, OnePlayerWhenThePlaySceneWasOpenedBeforeTheFirstHomeVisit) {
  // The play shortcut, or a scene opened directly, makes the player before any home visit.
  (void)Prefs::setInt("IsUserLearning", 1);
  // No home visit has installed any levels yet, so the one the play scene needs is put into the
  // data folder by hand.
  fs::create_directories(data / "Json Files/0");
  fs::copy_file(fs::path(BLOC_SHIPPED_DIR) / "Json Files/0/0.json", data / "Json Files/0/0.json");
  ASSERT_TRUE(engine.openScene("Main"));
  frame();
  ASSERT_EQ(musicObjects(), 1);
  MusicManager* player = MusicManager::controller.get();

  ASSERT_TRUE(engine.openScene("Home"));
  frame();
  frame();
  EXPECT_EQ(musicObjects(), 1);
  EXPECT_EQ(MusicManager::controller.get(), player);
  // The home visit still sets its flag although it found a player already there.
  EXPECT_TRUE(GlobalValues::isScriptPrefabInstantiated);
  ASSERT_TRUE(engine.openScene("Main"));
  frame();
  EXPECT_EQ(musicObjects(), 1);
}

// Opening the scene installs nothing by itself; the work begins in the first frame. Models 0 and
// 49 are the two ends of a category of fifty, so both being there shows that the copy ran through.
TEST_F(HomeScene, TheLevelFilesAreInstalledInTheFirstFrame) {
  ASSERT_TRUE(engine.openScene("Home"));
  EXPECT_FALSE(fs::exists(data / "Json Files/0/0.json"));
  frame();
  LevelInstallation::wait();
  frame();  // the stamp is written on the main thread once the worker is done
  for (int m : {0, 49}) EXPECT_TRUE(fs::exists(data / ("Json Files/0/" + std::to_string(m) + ".json"))) << m;
  EXPECT_GT(Prefs::getFloat("appVersion"), 0.0f);
}

TEST_F(HomeScene, ToggleStartFromTheirKeysWithoutWritingThem) {
  // An empty optional stands for a key that was never stored, which is different from a stored 0.
  struct Case {
    std::optional<int> music, sound, longPress;
  };
  // The last case stores 7 and 2, numbers that are neither 0 nor 1: all three of its toggles must
  // come up off, since only 1 means on.
  for (const Case& c : {Case{}, Case{0, 1, 0}, Case{1, 0, 1}, Case{7, 0, 2}}) {
    // Keys left by the case before would otherwise pass for stored settings in a case that leaves
    // them out.
    ASSERT_TRUE(Prefs::deleteAll());
    if (c.music) {
      ASSERT_TRUE(Prefs::setInt("IsMusicOn", *c.music));
    }
    if (c.sound) {
      ASSERT_TRUE(Prefs::setInt("IsSoundOn", *c.sound));
    }
    if (c.longPress) {
      ASSERT_TRUE(Prefs::setInt("IsLongPress", *c.longPress));
    }
    Home& screen = open();
    // On exactly when the stored number is 1; a fresh install has every setting on.
    EXPECT_EQ(screen.music->isOn(), c.music.value_or(1) == 1);
    EXPECT_EQ(screen.sound->isOn(), c.sound.value_or(1) == 1);
    EXPECT_EQ(screen.longPress->isOn(), c.longPress.value_or(1) == 1);
    EXPECT_EQ(Prefs::hasKey("IsMusicOn"), c.music.has_value()) << "restoring writes nothing";
    // The default of -1 reveals an absent key, and a stored 2 must still read 2: showing the
    // toggle as off must not rewrite it as 0.
    EXPECT_EQ(Prefs::getInt("IsLongPress", -1), c.longPress.value_or(-1));
  }
}

TEST_F(HomeScene, MusicToggleMutesAtOnceAndStoresItsKey) {
  open();
  EXPECT_GT(peak(nextOutput()), 0.05) << "the music plays";
  tap("HomePanel/Corner/Settings");
  // Gives the settings panel time to grow to full size before something on it is tapped.
  engine.advance(0.4);
  // The tap on Settings started a loud click one second long. Left running, it would drown the
  // music in the peaks measured below.
  MusicManager::controller->clickSource->stop();
  tap("SettingPanel/Card/Music");
  EXPECT_EQ(Prefs::getInt("IsMusicOn", -1), 0);
  EXPECT_TRUE(MusicManager::controller->backgroundSource->mute);
  EXPECT_TRUE(MusicManager::controller->backgroundSource->isPlaying()) << "muted, not stopped";
  // One more frame passes before the output is measured.
  frame();
  EXPECT_LT(peak(nextOutput()), 0.01);

  tap("SettingPanel/Card/Music");
  EXPECT_EQ(Prefs::getInt("IsMusicOn", -1), 1);
  frame();
  EXPECT_GT(peak(nextOutput()), 0.05);
}

TEST_F(HomeScene, SoundToggleSilencesClicksAndLongPressIsOnlyStored) {
  open();
  tap("HomePanel/Corner/Settings");
  engine.advance(0.4);
  MusicManager& player = *MusicManager::controller;
  // The click from opening the panel is stopped, so that isPlaying() below can only be true if the
  // toggle itself started one.
  player.clickSource->stop();
  tap("SettingPanel/Card/Sound");
  EXPECT_EQ(Prefs::getInt("IsSoundOn", -1), 0);
  EXPECT_FALSE(player.clickSource->isPlaying()) << "toggles play no click";
  EXPECT_TRUE(player.collide->mute);
  tap("SettingPanel/Card/Close");
  EXPECT_TRUE(player.clickSource->isPlaying()) << "buttons do";
  // The music is still on, so the output is not silent: its 0.15 stays under the limit of 0.3,
  // while an unmuted click at 0.9 would go well past it.
  const double muted = peak(nextOutput());
  EXPECT_LT(muted, 0.3) << "but it is not heard";

  // The closing panel shrinks before it is deactivated, so its toggle can still be reached here.
  tap("SettingPanel/Card/LongPress");
  EXPECT_EQ(Prefs::getInt("IsLongPress", -1), 0);
  EXPECT_TRUE(player.clickSource->mute) << "long press changes no sound";
  EXPECT_FALSE(player.backgroundSource->mute);
}

TEST_F(HomeScene, StoredMutesAreInForceBeforeTheFirstSoundEvenWhenTheNextFrameIsLate) {
  (void)Prefs::setInt("IsMusicOn", 0);
  (void)Prefs::setInt("IsSoundOn", 0);
  open();
  ASSERT_NE(engine.find("Music"), nullptr);
  // Muted sources keep running, so isPlaying() says nothing about what is heard; only the recorded
  // output does.
  MusicManager& player = *engine.find("Music")->getComponent<MusicManager>();
  EXPECT_TRUE(player.backgroundSource->isPlaying());
  // No frame runs while the mixer goes on: the music must already be silent.
  EXPECT_LT(peak(nextOutput(0.2, 0.0)), 0.01);
  player.click();
  EXPECT_LT(peak(nextOutput(0.2, 0.05)), 0.01);
}

// Walks through the cases in turn: one panel open, two open at once, none open, and the exit panel
// itself open. Each wait is a little longer than the animation it follows, 0.4 s for opening and
// 0.35 s for closing.
TEST_F(HomeScene, EscapeClosesOpenPanelsOrAsksToLeave) {
  Home& screen = open();
  SceneObject& settings = *screen.settingPanel;
  SceneObject& tutorial = *screen.tutorialPanel;
  SceneObject& leave = *screen.exitPanel;

  tap("HomePanel/Corner/Settings");
  EXPECT_TRUE(settings.activeSelf());
  EXPECT_FALSE(screen.homePanel->activeSelf());
  engine.advance(0.4);
  EXPECT_NEAR(settings.transform().localScale().x, 1.0f, 1e-3f);
  escape();
  EXPECT_TRUE(settings.activeSelf()) << "it shrinks first";
  engine.advance(0.35);
  EXPECT_FALSE(settings.activeSelf());
  EXPECT_TRUE(screen.homePanel->activeSelf());
  EXPECT_FALSE(leave.activeSelf()) << "Escape closed a panel, it did not ask to leave";

  // Two panels cannot be opened by tapping, because the first one hides the home panel that holds
  // the other's button. They are opened directly, and a single Escape must close both.
  screen.openepanel(settings);
  screen.openepanel(tutorial);
  engine.advance(0.4);
  escape();
  engine.advance(0.35);
  EXPECT_FALSE(settings.activeSelf());
  EXPECT_FALSE(tutorial.activeSelf());
  EXPECT_FALSE(leave.activeSelf());

  // With no panel left open, Escape now brings up the exit panel.
  escape();
  EXPECT_TRUE(leave.activeSelf());
  engine.advance(0.4);
  escape();
  // Straight after the second Escape the panel is small again, so its opening animation has
  // restarted. Had the key been ignored, the scale would still be 1; had it closed the panel, the
  // check after the wait would find it inactive.
  EXPECT_LT(leave.transform().localScale().x, 0.8f) << "the exit panel opens again";
  engine.advance(0.4);
  EXPECT_TRUE(leave.activeSelf());
  tap("ExitPanel/Card/No");
  engine.advance(0.35);
  EXPECT_FALSE(leave.activeSelf());
  EXPECT_TRUE(screen.homePanel->activeSelf());
  EXPECT_FALSE(engine.quitRequested());
}

TEST_F(HomeScene, EachPanelClosesWithItsOwnButton) {
  Home& screen = open();
  // The panel pointers belong to the scene opened above and stay usable because the loop does not
  // open it again.
  const struct {
    const char* opener;
    SceneObject* panel;
    const char* closer;
  } panels[] = {{"HomePanel/Corner/Settings", screen.settingPanel.get(), "SettingPanel/Card/Close"},
                {"HomePanel/Corner/HowToPlay", screen.tutorialPanel.get(), "TutorialPanel/Card/Close"}};
  // The second round depends on the first: its opener sits on the home panel, which must be back
  // before it can be tapped.
  for (const auto& p : panels) {
    SCOPED_TRACE(p.opener);
    tap(p.opener);
    engine.advance(0.4);
    EXPECT_TRUE(p.panel->activeSelf());
    tap(p.closer);
    engine.advance(0.35);
    EXPECT_FALSE(p.panel->activeSelf());
    EXPECT_TRUE(screen.homePanel->activeSelf());
  }
}

TEST_F(HomeScene, YesOnTheExitPanelAsksTheAppToQuit) {
  open();
  escape();
  // The Yes button lies on the exit panel, so the panel is given time to open first.
  engine.advance(0.4);
  EXPECT_FALSE(engine.quitRequested());
  tap("ExitPanel/Card/Yes");
  EXPECT_TRUE(engine.quitRequested());
}

// With one category the flag must be false, since 1 > 1 does not hold; with two it must be true.
// The categories are set before open(), so the scene starts with them.
TEST_F(HomeScene, PlayAsksForTheCatalogueInTheViewThatFitsTheCategories) {
  for (const std::vector<std::string>& categories :
       {std::vector<std::string>{"Classic  House"},
        std::vector<std::string>{"Classic  House", "My Models"}}) {
    GlobalValues::categories = categories;
    open();
    tap("HomePanel/Play");
    EXPECT_EQ(engine.lastRequestedScene(), "Gallery");
    EXPECT_EQ(GlobalValues::isCategoryScene, categories.size() > 1);
  }
}

TEST_F(HomeScene, LikeAndRateOpenTheirAddressesWithTheSystem) {
  open();
  // Without the package Like must open the page address, and with it the deep link. The list is
  // changed between two taps in the same scene, so the answer has to be looked up at each tap and
  // not kept from the start.
  device->installed = {};
  tap("HomePanel/Links/Like");
  device->installed = {"com.facebook.katana"};
  tap("HomePanel/Links/Like");
  tap("HomePanel/Links/Rate");
  // Must hold before the entries are indexed. It also shows that each tap opened exactly one
  // address.
  ASSERT_EQ(opened->size(), 3u);
  EXPECT_EQ((*opened)[0], Settings::text("addresses.socialPage"));
  EXPECT_EQ((*opened)[1], Settings::text("addresses.socialDeepLink"));
  EXPECT_EQ((*opened)[2], Settings::text("addresses.storeAppPrefix") + "com.blocgames.bloc");
}

TEST_F(HomeScene, ShareSendsTheIconAtOnceWithTheStoreLink) {
  auto sheet = std::make_unique<RecordingShareSheet>();
  // The reference is taken before the sheet is moved into ShareSheet, which owns it from then on;
  // TearDown is what lets it go.
  RecordingShareSheet& shared = *sheet;
  ShareSheet::use(std::move(sheet));
  Home& screen = open();
  Picture icon(8, 8, 4);
  // One marked pixel off the centre gives away a flipped picture: upside down it would land in row
  // 4 (7 - 3), mirrored in column 5 (7 - 2).
  icon.setPixel(2, 3, {250, 20, 20, 255});
  // The icon is swapped after open(), because opening the scene is what creates this Home.
  screen.icon = std::make_shared<Texture>(icon);
  tap("HomePanel/Links/Share");
  // Written at once, so the share sheet opens in the same frame, without a wait.
  ASSERT_EQ(shared.shared.size(), 1u);
  const RecordingShareSheet::Shared& share = shared.shared[0];
  ASSERT_EQ(share.content.files.size(), 1u);
  EXPECT_EQ(share.content.files[0], data / "screenshot.png");
  // Decoding the recorded bytes proves that a complete PNG was on disk when the sheet was called,
  // not just that its path was passed on.
  auto sent = Picture::decode(share.fileBytes[0]);
  ASSERT_TRUE(sent) << sent.error();
  EXPECT_EQ(sent->width(), 8);
  EXPECT_EQ(sent->pixel(2, 3), (glm::u8vec4{250, 20, 20, 255}));
  EXPECT_NE(share.content.text.find(Settings::text("addresses.storeAppPrefix") + "com.blocgames.bloc"),
            std::string::npos);
}

TEST_F(HomeScene, ShareWithoutASharingServiceOnlyLogs) {
  open();
  // The object is removed at once, so the tap below already finds no service.
  engine.destroyNow(*engine.find("Sharing"));
  // Emptied so that the message found afterwards can only come from this tap.
  Log::clear();
  tap("HomePanel/Links/Share");
  EXPECT_TRUE(Log::contains("no sharing service", LogLevel::Error));
}

TEST_F(HomeScene, TheTitleIsWrittenInLetterByLetterOnEveryVisit) {
  for (int visit = 0; visit < 2; ++visit) {
    SCOPED_TRACE(visit);
    Home& screen = open();
    SceneObject& title = *screen.title;
    ASSERT_GE(title.childCount(), 4u);
    // Letters 0 to 2 are revealed by their fill amount, while letter 3 is followed by its scale.
    auto fill = [&](int i) { return title.child(i)->getComponent<Image>()->fillAmount; };
    auto scale = [&](int i) { return title.child(i)->transform().localScale().x; };
    // The first frame of the scene is 1/60 s in; letter i starts at 0.5 i + 0.1 s for 0.5 s.
    EXPECT_FLOAT_EQ(fill(0), 0.0f);
    // Brings the clock to 0.35 s. Letter 0 is then at (0.35 - 0.1) / 0.5 = 0.5, and letter 1 waits
    // until 0.6 s.
    engine.advance(0.35 - kStep);
    EXPECT_NEAR(fill(0), 0.5f, 0.05f);
    EXPECT_FLOAT_EQ(fill(1), 0.0f);
    EXPECT_FLOAT_EQ(scale(3), 0.0f);
    // Now 0.85 s: letter 0 was finished at 0.6 s, and letter 1 is at (0.85 - 0.6) / 0.5 = 0.5.
    engine.advance(0.5);
    EXPECT_FLOAT_EQ(fill(0), 1.0f);
    EXPECT_NEAR(fill(1), 0.5f, 0.05f);
    // Now 2.25 s, past the end of letter 3, which runs from 1.6 s to 2.1 s.
    engine.advance(1.4);
    for (int i = 0; i < 3; ++i) EXPECT_FLOAT_EQ(fill(i), 1.0f) << i;
    EXPECT_NEAR(scale(3), 1.0f, 1e-3f);
  }
}

TEST_F(HomeScene, TheBackgroundScrollsWithTime) {
  Home& screen = open();
  ASSERT_TRUE(screen.renderer);
  // The first frame may already have moved the background, so the test measures the difference:
  // 0.06 in 2 s, or 0.03 a second.
  const float before = screen.renderer->material().textureOffset.x;
  engine.advance(2.0);
  EXPECT_NEAR(screen.renderer->material().textureOffset.x - before, 0.06f, 1e-3f);
  ASSERT_TRUE(screen.renderer->material().texture);
  // The offset keeps growing, and without repeating, the picture would run out at its edge.
  EXPECT_EQ(screen.renderer->material().texture->wrap, Texture::Wrap::Repeat);
}

TEST_F(HomeScene, AllFourTitleLettersShowOnceWrittenIn) {
  auto headless = HeadlessRenderer::open(540, 960);
  ASSERT_TRUE(headless) << headless.error();
  (*headless)->attach(engine);
  Home& screen = open();
  // The last letter is complete at 2.1 s, so the picture is taken with all four in place.
  engine.advance(2.5);
  const fs::path shot = data / "title.png";
  ASSERT_TRUE((*headless)->renderFramesToPng(engine, 1, shot));
  // The renderer is local to this test while the engine belongs to the fixture and lives longer,
  // so the engine must let go of it here.
  engine.setRenderStage({});
  auto picture = Picture::load(shot);
  ASSERT_TRUE(picture) << picture.error();
  // Without their pictures the letters are plain white, brighter than any background tile.
  for (int i = 0; i < 4; ++i) {
    const glm::vec2 centre = centreOf(*screen.title->child(i));
    const glm::u8vec4 pixel = picture->pixel(static_cast<int>(centre.x), static_cast<int>(centre.y));
    EXPECT_GT(pixel.r, 245) << "letter " << i;
  }
}

// Plays a list of input events, each in the frame given, while the app's own loop runs.
class FingerScript : public Component {
 public:
  // Each event is a function called in its own frame, so a position is worked out when it is
  // needed and not when the script is written.
  std::vector<std::pair<int64_t, std::function<InputEvent()>>> steps;

 protected:
  // Goes through the whole list each frame. Entries with the same frame number are delivered in
  // list order, and the list need not be sorted.
  void update() override {
    for (auto& [frame, event] : steps) {
      if (frame == engine().frameCount()) Input::handleEvent(event());
    }
  }
};

TEST_F(HomeScene, YesOnTheExitPanelEndsTheAppsLoopWithTheStoreFlushed) {
  // Replaces the fixture's in-memory store, since this test is about what reaches the disk.
  Prefs::use(PreferenceStore::open(data / "prefs.db"));
  AppLoopOptions options;
  options.display.headless = true;
  // A ceiling only: if the quit request were ignored, the loop would still end and the frame count
  // would show it.
  options.frames = 600;
  auto app = AppLoop::open(engine, options);
  ASSERT_TRUE(app) << app.error();
  ASSERT_TRUE(engine.openScene("Home"));
  SceneObject* canvas = engine.find("Canvas");
  ASSERT_NE(canvas, nullptr);
  const Ref<SceneObject> yes = canvas->findChild("ExitPanel/Card/Yes");
  // Evaluated at the press and at the release, when the exit panel is open, because the button's
  // place on screen is wanted as it is then.
  const auto atYes = [this, yes] { return centreOf(*yes); };
  FingerScript& script = engine.createObject("Script").addComponent<FingerScript>();
  // The panel opens from frame 5 and is pressed at frame 40. At 60 frames a second that is about
  // 0.58 s, more than the 0.4 s the other tests allow.
  script.steps = {{5, [] { return InputEvent::keyDown(Key::Escape); }},
                  {6, [] { return InputEvent::keyUp(Key::Escape); }},
                  {40, [atYes] { return InputEvent::fingerDown(3, atYes()); }},
                  {41, [atYes] { return InputEvent::fingerUp(3, atYes()); }}};
  ASSERT_TRUE((*app)->run());
  EXPECT_LT(engine.frameCount(), 60) << "the loop ended on the press, long before its frame limit";
  EXPECT_TRUE(engine.quitRequested());

  // The level installation's version mark is in the database file itself.
  fs::copy_file(data / "prefs.db", data / "alone.db");
  // The copy was made while the loop object still existed, so the mark must have been written by
  // the end of run() and not by the loop's destruction.
  app->reset();
  auto alone = PreferenceStore::open(data / "alone.db");
  EXPECT_GT(alone->getFloat("appVersion"), 0.0f);
}

}  // namespace
}  // namespace bloc
