/*
 * Steps an engine by hand to check that a tutorial panel grows in, plays its clip, shrinks away
 * and picks its note text. The fixture leaves homePanel unset, so a test that wants the home
 * object hidden and brought back assigns it first. The panel's size follows the engine's steps
 * while the clip is decoded in real time, so the first test both advances frames and sleeps.
 */
#include "frontend/video_tutorial.h"

#include <gtest/gtest.h>

#include <chrono>
#include <thread>

#include "level/global_values.h"
#include "platform/core/engine.h"
#include "platform/io/resources.h"
#include "platform/io/shipped_files.h"
#include "platform/render/sprite.h"
#include "platform/ui/image.h"
#include "platform/ui/text.h"
#include "platform/video/video_image.h"
#include "platform/video/video_player.h"
#include "support/shipped_folder.h"
#include "support/temp_dir.h"
#include "support/test_clip.h"

namespace bloc {
namespace {

// The constructor deactivates the panel last, so each test starts with it closed. dir is declared
// before engine, so the engine is destroyed first and the folder outlives it.
class TutorialPanel : public ::testing::Test {
 protected:
  TutorialPanel() {
    engine.setFixedStep(0.02);
    // No clip until a test makes one.
    test::shipFolder(dir.path());
    home = &engine.createObject("Home");
    panel = &engine.createObject("Tutorial");
    player = &panel->addComponent<VideoPlayer>();
    player->clip = "Video/tutorial";
    screen = &panel->createChild("Screen").addComponent<Image>();
    auto& shows = panel->addComponent<VideoImage>();
    shows.player = player;
    shows.target = screen;
    tutorial = &panel->addComponent<VideoTutorial>();
    tutorial->videoPlayer = player;
    tutorial->note = panel->createChild("Note").addComponent<Text>();
    tutorial->text = {"Drag the glowing part onto its place", "Pinch to zoom"};
    panel->setActive(false);
  }
  // Both values are process-wide: without the reset, one test's open panel and folder would reach
  // the next.
  ~TutorialPanel() override {
    GlobalValues::isPanelOpen = false;
    ShippedFiles::reset();
  }

  test::TempDir dir;
  Engine engine;
  SceneObject* home;
  SceneObject* panel;
  VideoPlayer* player;
  Image* screen;
  VideoTutorial* tutorial;
};

TEST_F(TutorialPanel, OpensOverTheScreenPlaysTheClipAndCloses) {
  if (!test::makeTestClip(dir / "resources/Video/tutorial.webm", 64, 48))
    GTEST_SKIP() << "needs Debian's ffmpeg";
  test::shipFolder(dir.path());
  tutorial->homePanel = *home;

  tutorial->openTutorialPanel();
  EXPECT_TRUE(GlobalValues::isPanelOpen);
  EXPECT_TRUE(panel->activeSelf());
  EXPECT_FALSE(home->activeSelf());
  EXPECT_EQ(panel->transform().localScale(), glm::vec3(0.5f));
  engine.advance(0.36);
  EXPECT_EQ(panel->transform().localScale(), glm::vec3(1.0f));
  // The decoder runs on its own thread: give it real time between frames.
  for (int i = 0; i < 200 && !screen->sprite; ++i) {
    engine.frame(0.02);
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
  ASSERT_TRUE(screen->sprite) << "the clip's pictures reach the panel";
  EXPECT_EQ(screen->sprite->size(), glm::vec2(64, 48));

  tutorial->closeTutorialPanel();
  EXPECT_FALSE(GlobalValues::isPanelOpen);
  EXPECT_FALSE(player->isPlaying());
  // The shrinking takes more than 0.28 and at most 0.32 seconds: 14 steps of 0.02 leave the panel
  // active, two more hide it and show home.
  engine.advance(0.28);
  EXPECT_TRUE(panel->activeSelf()) << "still shrinking";
  engine.advance(0.04);
  EXPECT_FALSE(panel->activeSelf());
  EXPECT_TRUE(home->activeSelf());
}

TEST_F(TutorialPanel, WithoutHomeContentNothingElseIsTouchedAndABadClipIsNoCrash) {
  tutorial->openTutorialPanel();  // no clip made: the player logs and stays stopped
  EXPECT_FALSE(player->isPlaying());
  engine.advance(0.4);
  tutorial->closeTutorialPanel();
  engine.advance(0.4);
  EXPECT_FALSE(panel->activeSelf());
  EXPECT_TRUE(home->activeSelf());

  // identifier counts from zero: 1 picks the second of the two texts, and 5, past the end, leaves
  // the note alone.
  tutorial->identifier = 1;
  tutorial->videoSelection();
  EXPECT_EQ(tutorial->note->text, "Pinch to zoom");
  tutorial->identifier = 5;
  tutorial->videoSelection();
  EXPECT_EQ(tutorial->note->text, "Pinch to zoom");
}

}  // namespace
}  // namespace bloc
