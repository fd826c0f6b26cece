#include "platform/audio/audio_clip.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>

#include "support/disk_audio.h"
#include "platform/audio/audio.h"
#include "platform/audio/audio_source.h"
#include "platform/core/engine.h"
#include "platform/core/log.h"
#include "platform/io/resources.h"
#include "support/temp_dir.h"

namespace bloc {
namespace {

using AudioClipTest = test::DiskAudioTest;

TEST_F(AudioClipTest, LoadsThroughResourcesAndRefusesBrokenFiles) {
  test::writeTone(resources() / "Sounds/tone.wav", 0.5, 0.5);
  std::ofstream(resources() / "Sounds/broken.ogg", std::ios::binary) << "OggS, and then nothing of use";
  Log::clear();

  const auto tone = Resources::load<AudioClip>("Sounds/tone");
  ASSERT_NE(tone, nullptr);
  EXPECT_EQ(tone->name(), "tone");
  EXPECT_NEAR(tone->length(), 0.5f, 0.001f);

  EXPECT_EQ(Resources::load<AudioClip>("Sounds/missing"), nullptr);
  EXPECT_EQ(Resources::load<AudioClip>("Sounds/broken"), nullptr);
  EXPECT_TRUE(Log::contains("broken.ogg", LogLevel::Error));
}

// The shipped sounds: each decodes, and lasts what its use needs.
TEST_F(AudioClipTest, ShippedSoundsDecode) {
  Resources::setRoot(std::filesystem::path(BLOC_TEST_BINARY_DIR) / "assets/resources");
  struct Case {
    const char* path;
    float shortest;
    float longest;
  };
  const Case cases[] = {
      {"Sounds/click", 0.03f, 0.12f},          {"Sounds/color", 0.03f, 0.12f},
      {"Sounds/color_button", 0.03f, 0.12f},   {"Sounds/collide", 0.03f, 0.2f},
      {"Sounds/group_completion", 0.3f, 1.0f}, {"Sounds/shape_completion", 0.5f, 2.0f},
      {"Sounds/background", 60.0f, 70.0f},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.path);
    const auto clip = Resources::load<AudioClip>(c.path);
    ASSERT_NE(clip, nullptr);
    EXPECT_GE(clip->length(), c.shortest);
    EXPECT_LE(clip->length(), c.longest);
  }
}

// A machine with no sound: the game goes on, silently.
TEST(AudioWithoutDevice, SourcesStaySilent) {
  test::TempDir dir;
  test::writeTone(dir / "Sounds/tone.wav", 0.5, 0.5);
  Resources::setRoot(dir.path());
  ::setenv("SDL_AUDIODRIVER", "no-such-driver", 1);
  Log::clear();

  EXPECT_FALSE(Audio::open());
  EXPECT_TRUE(Log::contains("Audio: no sound", LogLevel::Error));
  EXPECT_FALSE(Audio::isOpen());
  EXPECT_FALSE(AudioClip::load(dir / "Sounds/tone.wav"));
  EXPECT_EQ(Resources::load<AudioClip>("Sounds/tone"), nullptr);

  Engine engine;
  auto& source = engine.createObject("speaker").addComponent<AudioSource>();
  source.clip = Resources::load<AudioClip>("Sounds/tone");
  source.play();
  engine.frame(0.1);
  EXPECT_FALSE(source.isPlaying());
  EXPECT_EQ(source.time(), 0.0f);

  ::unsetenv("SDL_AUDIODRIVER");
  Resources::setRoot({});
}

}  // namespace
}  // namespace bloc
