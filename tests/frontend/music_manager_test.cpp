/*
 * Runs the music player in an engine on generated tones and judges it by the peak of the mixed
 * output as well as by the flags of its sources. Each test begins with a fresh in-memory
 * preference store and writes a setting, where it needs one, before starting the player, which
 * reads it then. The controller and the store in use are global, so both are let go after each
 * test.
 */
#include "frontend/music_manager.h"

#include <gtest/gtest.h>

#include "platform/core/engine.h"
#include "platform/io/preference_store.h"
#include "platform/io/prefs.h"
#include "scenes/scenes.h"
#include "support/disk_audio.h"

namespace bloc {
namespace {

// Quiet music and loud effects, so the mixed output tells which of them is heard.
class MusicManagerTest : public test::DiskAudioTest {
 protected:
  void SetUp() override {
    DiskAudioTest::SetUp();
    test::writeTone(resources() / "Music/background.wav", 2.0, 0.15);
    for (const char* effect :
         {"click", "color", "color_button", "collide", "group_completion", "shape_completion"}) {
      test::writeTone(resources() / "Sounds" / (std::string(effect) + ".wav"), 1.0, 0.9, 660);
    }
    ship();
    Prefs::use(PreferenceStore::openInMemory());
  }
  void TearDown() override {
    MusicManager::controller = nullptr;
    Prefs::use(nullptr);
    DiskAudioTest::TearDown();
  }

  MusicManager& startPlayer() {
    createMusicObject(engine);
    engine.frame(0.02);
    EXPECT_TRUE(MusicManager::controller);
    return *MusicManager::controller;
  }

  Engine engine;
};

TEST_F(MusicManagerTest, EffectsMutedAtStartStaySilentWhileTheMusicPlays) {
  (void)Prefs::setInt("IsSoundOn", 0);
  MusicManager& player = startPlayer();
  player.click();
  player.collideSound();
  // The music is written at 0.15 and the effects at 0.9: a peak between 0.05 and 0.3 is music
  // alone, one above 0.6 needs an effect.
  const double mutedPeak = peak(nextOutput());
  EXPECT_GT(mutedPeak, 0.05) << "the music is heard";
  EXPECT_LT(mutedPeak, 0.3) << "the effects are not";
  EXPECT_TRUE(player.clickSource->isPlaying()) << "a muted source still plays";

  // The argument is the mute state, so false makes the effects audible.
  player.sound(false);
  player.click();
  EXPECT_GT(peak(nextOutput()), 0.6) << "the next click is heard";
}

TEST_F(MusicManagerTest, MutedMusicKeepsPlayingAndTheSettingsAreReadAtStart) {
  (void)Prefs::setInt("IsMusicOn", 0);
  MusicManager& player = startPlayer();
  EXPECT_TRUE(player.backgroundSource->mute);
  EXPECT_FALSE(player.clickSource->mute);
  EXPECT_TRUE(player.backgroundSource->isPlaying());
  EXPECT_LT(peak(nextOutput()), 0.01);
  player.music(false);
  engine.frame(0.02);  // sources take up their settings each frame
  EXPECT_GT(peak(nextOutput()), 0.05);
}

TEST_F(MusicManagerTest, ThePlayerSurvivesSceneChanges) {
  engine.registerScene("Other", [](Engine& e) { e.createObject("thing"); });
  MusicManager& player = startPlayer();
  ASSERT_TRUE(engine.loadScene("Other"));
  engine.frame(0.02);
  EXPECT_EQ(MusicManager::controller.get(), &player);
  // Scene "Other" creates only "thing", so a "Music" object found here was carried over.
  EXPECT_NE(engine.find("Music"), nullptr);
}

}  // namespace
}  // namespace bloc
