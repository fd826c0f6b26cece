/*
 * Plays generated tones through the engine and checks which clips stream, what reaches the output
 * and where the play position stands. The fixture writes the sound files, ships and loads them,
 * and leaves one looping music source for each test to start. The tones have different amplitudes,
 * 0.5 and 0.25 for music and 0.3 for the effect, so the peak of the next output tells which of
 * them is heard.
 */
#include <gtest/gtest.h>

#include <fstream>

#include "platform/audio/audio.h"
#include "platform/audio/audio_clip.h"
#include "platform/audio/audio_source.h"
#include "platform/core/engine.h"
#include "platform/core/log.h"
#include "platform/io/resources.h"
#include "platform/io/shipped_files.h"
#include "support/disk_audio.h"
#include "support/shipped_folder.h"

namespace bloc {
namespace {

// Music in "Music/" streams from its file while it plays; effects beside it stay decoded.
class MusicStreamTest : public test::DiskAudioTest {
 protected:
  // The tones are written before ship() and loaded after it; a test that adds a file later has to
  // call ship() again. With playOnAwake off, nothing sounds until a test calls play().
  void SetUp() override {
    DiskAudioTest::SetUp();
    test::writeTone(resources() / "Music/theme.wav", 6.0, 0.5);
    test::writeTone(resources() / "Music/other.wav", 6.0, 0.25, 220.0);
    test::writeTone(resources() / "Sounds/tone.wav", 6.0, 0.3, 880.0);
    ship();
    music = &engine.createObject("music").addComponent<AudioSource>();
    music->playOnAwake = false;
    music->loop = true;
    music->clip = Resources::load<AudioClip>("Music/theme");
    ASSERT_NE(music->clip, nullptr);
  }

  void frame() { engine.frame(1.0 / 60.0); }

  Engine engine;
  // Borrowed: the engine owns the object that holds this source.
  AudioSource* music = nullptr;
};

TEST_F(MusicStreamTest, MusicStreamsAndIsNeverDecodedWhole) {
  EXPECT_TRUE(music->clip->streamed());
  EXPECT_NEAR(music->clip->length(), 6.0f, 0.01f);
  music->play();
  EXPECT_TRUE(music->isPlaying());
  EXPECT_NEAR(peak(nextOutput()), 0.5, 0.02);
  // No frame is run after play(), so the position has to move on without the engine being stepped.
  ASSERT_TRUE(test::waitUntil([&] { return music->time() > 0.3f; }));
  EXPECT_FALSE(music->clip->decoded());
  EXPECT_EQ(music->clip->chunk(), nullptr);
  EXPECT_EQ(music->clip->byteLength(), 0u);

  const auto effect = Resources::load<AudioClip>("Sounds/tone");
  ASSERT_NE(effect, nullptr);
  EXPECT_FALSE(effect->streamed());
  EXPECT_TRUE(effect->decoded());
}

TEST_F(MusicStreamTest, MutedMusicGoesOnAndUnmutesWhereItHasGot) {
  music->play();
  ASSERT_TRUE(test::waitUntil([&] { return music->time() > 0.3f; }));
  music->mute = true;
  // The changed field is given a frame before the output is measured; the same is done below for
  // unmuting and the volume.
  frame();
  const float mutedAt = music->time();
  EXPECT_EQ(peak(nextOutput()), 0.0);
  EXPECT_TRUE(music->isPlaying());
  const float beforeUnmute = music->time();
  // Only the one nextOutput() call lies between the two readings, so the position has to gain its
  // 0.3 s during that call.
  EXPECT_GT(beforeUnmute, mutedAt + 0.3f) << "the position went on while muted";

  music->mute = false;
  music->volume = 0.5f;
  frame();
  // The 0.5 tone at volume 0.5 peaks at 0.25.
  EXPECT_NEAR(peak(nextOutput()), 0.25, 0.02);
  EXPECT_GT(music->time(), beforeUnmute) << "unmuting goes on, it does not start over";

  music->stop();
  EXPECT_FALSE(music->isPlaying());
  EXPECT_EQ(peak(nextOutput()), 0.0);
}

TEST_F(MusicStreamTest, EffectsMixOverTheMusic) {
  auto& effect = engine.createObject("effect").addComponent<AudioSource>();
  effect.playOnAwake = false;
  effect.clip = Resources::load<AudioClip>("Sounds/tone");
  music->play();
  effect.play();
  EXPECT_TRUE(music->isPlaying());
  EXPECT_TRUE(effect.isPlaying());
  const double both = peak(nextOutput());
  // The sum would reach 0.8 if the crests met. The limit of 0.6 allows for less, yet neither the
  // music at 0.5 nor the effect at 0.3 can pass it alone.
  EXPECT_GT(both, 0.6) << "music and effect add up";
  effect.stop();
  EXPECT_NEAR(peak(nextOutput()), 0.5, 0.02) << "the music alone";
}

TEST_F(MusicStreamTest, TheLastStreamedSourceToStartHoldsTheStream) {
  auto& second = engine.createObject("second").addComponent<AudioSource>();
  second.playOnAwake = false;
  second.clip = Resources::load<AudioClip>("Music/other");
  music->play();
  second.play();
  EXPECT_FALSE(music->isPlaying()) << "it lost the stream";
  EXPECT_EQ(music->time(), 0.0f);
  EXPECT_TRUE(second.isPlaying());
  EXPECT_NEAR(peak(nextOutput()), 0.25, 0.02);

  music->stop();  // no longer its stream: the second goes on
  EXPECT_TRUE(second.isPlaying());
  // The source is destroyed while it plays, with no stop() first.
  engine.destroyNow(second.object());
  EXPECT_EQ(peak(nextOutput()), 0.0) << "the stream went with its source";
}

TEST_F(MusicStreamTest, BrokenMusicIsLoggedAndSilent) {
  // The temporary stream closes at the end of this statement, so the file is complete before
  // ship(). It begins as an Ogg file does, but no audio follows.
  std::ofstream(resources() / "Music/broken.ogg", std::ios::binary) << "OggS, and then nothing of use";
  ship();
  Log::clear();
  EXPECT_EQ(Resources::load<AudioClip>("Music/broken"), nullptr);
  EXPECT_TRUE(Log::contains("broken.ogg", LogLevel::Error));
}

}  // namespace
}  // namespace bloc
