/*
 * Follows audio clips from a shipped file to a playing source, with the device open, opened late
 * or not there at all. The AudioClipTest cases take their folder and device from DiskAudioTest.
 * The two plain tests need a device that is closed at first, so they ship a temp folder and
 * register the clip loader themselves. They also change the SDL environment and the shipped files
 * of the whole process, and put these back at the end.
 */
#include "platform/audio/audio_clip.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <fstream>

#include "platform/audio/audio.h"
#include "platform/audio/audio_source.h"
#include "platform/core/engine.h"
#include "platform/core/log.h"
#include "platform/io/resources.h"
#include "platform/io/shipped_files.h"
#include "support/disk_audio.h"
#include "support/shipped_folder.h"
#include "support/temp_dir.h"

namespace bloc {
namespace {

using AudioClipTest = test::DiskAudioTest;

TEST_F(AudioClipTest, LoadsThroughResourcesAndRefusesBrokenFiles) {
  test::writeTone(resources() / "Sounds/tone.wav", 0.5, 0.5);
  std::ofstream(resources() / "Sounds/broken.ogg", std::ios::binary) << "OggS, and then nothing of use";
  // The files have to be written before the folder is shipped.
  ship();
  Log::clear();

  const auto tone = Resources::load<AudioClip>("Sounds/tone");
  ASSERT_NE(tone, nullptr);
  EXPECT_EQ(tone->name(), "tone");
  EXPECT_NEAR(tone->length(), 0.5f, 0.001f);

  EXPECT_EQ(Resources::load<AudioClip>("Sounds/missing"), nullptr);
  // With the device open a broken file is found out on loading and gives null. With it closed, as
  // in AudioOpenedLate, the same file still yields a clip.
  EXPECT_EQ(Resources::load<AudioClip>("Sounds/broken"), nullptr);
  EXPECT_TRUE(Log::contains("broken.ogg", LogLevel::Error));
}

// The shipped sounds: each decodes, and lasts what its use needs.
// Effects are decoded whole; the music streams and is never decoded whole.
TEST_F(AudioClipTest, ShippedSoundsDecode) {
  // Drops the fixture's temp folder, so that the names below lead to the game's own sounds.
  ShippedFiles::reset();
  struct Case {
    const char* path;
    // Both bounds are in seconds and inclusive.
    float shortest;
    float longest;
    bool streamed;
  };
  const Case cases[] = {
      {"Sounds/click", 0.03f, 0.12f, false},          {"Sounds/color", 0.03f, 0.12f, false},
      {"Sounds/color_button", 0.03f, 0.12f, false},   {"Sounds/collide", 0.03f, 0.2f, false},
      {"Sounds/group_completion", 0.3f, 1.0f, false}, {"Sounds/shape_completion", 0.5f, 2.0f, false},
      {"Music/background", 60.0f, 70.0f, true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.path);
    const auto clip = Resources::load<AudioClip>(c.path);
    ASSERT_NE(clip, nullptr);
    EXPECT_GE(clip->length(), c.shortest);
    EXPECT_LE(clip->length(), c.longest);
    EXPECT_EQ(clip->streamed(), c.streamed);
    EXPECT_EQ(clip->decoded(), !c.streamed);
  }
}

// The game opens the device after its first frame, when the music has already been asked for:
// clips loaded before are decoded once it is open, the music then starts by itself, and an
// effect asked for too early is not played late.
TEST(AudioOpenedLate, ClipsDecodeWhenTheDeviceOpensAndTheMusicStartsThen) {
  test::TempDir dir;
  test::writeTone(dir / "resources/Sounds/tone.wav", 0.5, 0.5);
  test::writeTone(dir / "resources/Music/theme.wav", 3.0, 0.5);
  std::ofstream(dir / "resources/Sounds/broken.ogg", std::ios::binary) << "OggS, and then nothing of use";
  test::shipFolder(dir.path());
  // A clip kept from an earlier test could be decoded already, and this one is about clips loaded
  // before there is a device.
  Resources::clearCache();
  AudioClip::registerLoader();
  // The test means nothing if an earlier one left the device open.
  ASSERT_FALSE(Audio::isOpen());
  const auto tone = Resources::load<AudioClip>("Sounds/tone");
  const auto broken = Resources::load<AudioClip>("Sounds/broken");
  ASSERT_NE(tone, nullptr);
  ASSERT_NE(broken, nullptr) << "not known to be broken before it is decoded";

  Engine engine;
  auto& music = engine.createObject("music").addComponent<AudioSource>();
  music.clip = tone;
  music.loop = true;
  music.play();
  auto& effect = engine.createObject("effect").addComponent<AudioSource>();
  // Leaves play() below as the sole request, which comes too early and does not loop; the two
  // looping sources are expected to wait instead.
  effect.playOnAwake = false;
  effect.clip = tone;
  effect.play();
  auto& streamed = engine.createObject("streamed").addComponent<AudioSource>();
  streamed.clip = Resources::load<AudioClip>("Music/theme");
  ASSERT_NE(streamed.clip, nullptr);
  streamed.loop = true;
  streamed.play();
  engine.frame(0.1);
  EXPECT_FALSE(music.isPlaying());
  EXPECT_FALSE(streamed.isPlaying());

  // SDL's disk driver writes the mix to a file, so no sound card is needed. The variables must be
  // set before Audio::open(), because SDL looks up the driver when it opens.
  test::TempDir output;
  ::setenv("SDL_AUDIODRIVER", "disk", 1);
  ::setenv("SDL_DISKAUDIOFILE", (output / "mixed.raw").c_str(), 1);
  ASSERT_TRUE(Audio::open());
  // From here on the log holds just what the opened device brings up, which the count at the end
  // depends on.
  Log::clear();
  // Opening does not start the waiting music by itself; the sources take notice in their next
  // frame.
  engine.frame(0.1);
  EXPECT_TRUE(music.isPlaying()) << "the music waited for the device";
  EXPECT_TRUE(streamed.isPlaying()) << "so did the streamed music";
  EXPECT_FALSE(streamed.clip->decoded());
  EXPECT_FALSE(effect.isPlaying()) << "the early effect was dropped";
  EXPECT_NEAR(tone->length(), 0.5f, 0.001f);
  EXPECT_EQ(broken->chunk(), nullptr);
  // Asked a second time on purpose: the failure must be remembered, or the count below would be 2.
  EXPECT_EQ(broken->chunk(), nullptr);
  const auto entries = Log::entries();
  EXPECT_EQ(std::count_if(entries.begin(), entries.end(),
                          [](const LogEntry& e) { return e.text.find("broken.ogg") != std::string::npos; }),
            1)
      << "a clip that does not decode is logged once";

  Audio::close();
  ::unsetenv("SDL_DISKAUDIOFILE");
  ::unsetenv("SDL_AUDIODRIVER");
  // Clips and files outlive the test, and a cached "Sounds/tone" would be handed to the next test
  // that loads that name.
  Resources::clearCache();
  ShippedFiles::reset();
}

// A machine with no sound: the game goes on, silently.
TEST(AudioWithoutDevice, SourcesStaySilent) {
  test::TempDir dir;
  test::writeTone(dir / "resources/Sounds/tone.wav", 0.5, 0.5);
  test::shipFolder(dir.path());
  ::setenv("SDL_AUDIODRIVER", "no-such-driver", 1);
  Log::clear();

  // No SDL driver has this name, so opening fails even on a machine that has sound.
  EXPECT_FALSE(Audio::open());
  EXPECT_TRUE(Log::contains("Audio: no sound", LogLevel::Error));
  EXPECT_FALSE(Audio::isOpen());
  // A clip loads, but cannot be decoded or measured without a device.
  AudioClip::registerLoader();
  const auto clip = Resources::load<AudioClip>("Sounds/tone");
  ASSERT_NE(clip, nullptr);
  EXPECT_EQ(clip->chunk(), nullptr);
  EXPECT_EQ(clip->length(), 0.0f);
  EXPECT_EQ(Resources::load<AudioClip>("Sounds/missing"), nullptr);

  Engine engine;
  // Both kinds, since a looping source waits for a device and one that does not loop gives up.
  // Neither may claim to be playing.
  for (const bool loop : {false, true}) {
    auto& source = engine.createObject("speaker").addComponent<AudioSource>();
    source.clip = clip;
    source.loop = loop;
    source.play();
    engine.frame(0.1);
    EXPECT_FALSE(source.isPlaying());
    EXPECT_EQ(source.time(), 0.0f);
  }
  // The log was cleared before open(), so this covers the load, the failed decoding and both
  // sources. The one "no sound" message has to be enough.
  EXPECT_FALSE(Log::contains("tone.wav", LogLevel::Error)) << "a silent machine is not an error per clip";

  ::unsetenv("SDL_AUDIODRIVER");
  ShippedFiles::reset();
}

}  // namespace
}  // namespace bloc
