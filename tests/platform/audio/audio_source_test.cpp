/*
 * Plays test tones through AudioSource and judges them by the peak of what is written, by
 * isPlaying() and by time(). Each test starts with one silent source that holds a six-second tone
 * at half scale. Changed fields take effect in the next frame, so frame() stands between a change
 * of volume or mute and the look at nextOutput(). Positions follow the sound as it plays, so tests
 * wait for them with waitUntil instead of counting frames.
 */
#include "platform/audio/audio_source.h"

#include <gtest/gtest.h>

#include "platform/audio/audio.h"
#include "platform/core/engine.h"
#include "platform/io/resources.h"
#include "support/disk_audio.h"

namespace bloc {
namespace {

// One speaker with a half-scale tone, so that too loud shows as well as too quiet.
class AudioSourceTest : public test::DiskAudioTest {
 protected:
  // The order matters: the base class sets up the folder, the tones go into it, ship() makes them
  // known, and the clip can be loaded after that.
  void SetUp() override {
    DiskAudioTest::SetUp();
    test::writeTone(resources() / "Sounds/tone.wav", 6.0, 0.5);
    test::writeTone(resources() / "Sounds/blip.wav", 0.3, 0.5);
    ship();
    source = &engine.createObject("speaker").addComponent<AudioSource>();
    source->playOnAwake = false;
    source->clip = Resources::load<AudioClip>("Sounds/tone");
    ASSERT_NE(source->clip, nullptr);
  }

  // Lets the sources take up changed fields.
  void frame() { engine.frame(1.0 / 60.0); }

  Engine engine;
  // Points into an object that the engine owns, so it is valid as long as the engine is and must
  // not be deleted here.
  AudioSource* source = nullptr;
};

TEST_F(AudioSourceTest, VolumeAndMuteShapeWhatIsWritten) {
  struct Case {
    float volume;
    bool mute;
    // The volume times the tone's own 0.5: at volume 0.5 the peak is 0.25. Muting gives 0 at any
    // volume.
    double peak;  // of full scale
  };
  const Case cases[] = {
      {1.0f, false, 0.5},
      {0.5f, false, 0.25},
      {0.0f, false, 0.0},
      {1.0f, true, 0.0},  // muted: silent, and still playing
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << "volume " << c.volume << (c.mute ? " muted" : ""));
    source->volume = c.volume;
    source->mute = c.mute;
    source->play();
    frame();
    EXPECT_NEAR(peak(nextOutput()), c.peak, 0.02);
    EXPECT_TRUE(source->isPlaying());
    source->stop();
    EXPECT_FALSE(source->isPlaying());
  }
  EXPECT_EQ(peak(nextOutput()), 0.0) << "a stopped source is silent";
}

TEST_F(AudioSourceTest, MutedMusicGoesOnAndUnmutesWhereItHasGot) {
  source->loop = true;
  source->play();
  // Lets the position get well away from 0, so that a start from the beginning could be told from
  // going on.
  ASSERT_TRUE(test::waitUntil([&] { return source->time() > 0.3f; }));

  source->mute = true;
  frame();
  const float mutedAt = source->time();
  EXPECT_EQ(peak(nextOutput()), 0.0);
  EXPECT_TRUE(source->isPlaying());
  const float beforeUnmute = source->time();
  EXPECT_GT(beforeUnmute, mutedAt + 0.3f) << "the position went on while muted";

  source->mute = false;
  frame();
  EXPECT_NEAR(peak(nextOutput()), 0.5, 0.02);
  // The position had passed 0.6 s by then, 0.3 before muting and 0.3 more while muted. Starting
  // over would put it back near 0.
  EXPECT_GT(source->time(), beforeUnmute) << "unmuting goes on, it does not start over";
}

TEST_F(AudioSourceTest, PlayStartsOverFromTheBeginning) {
  source->play();
  ASSERT_TRUE(test::waitUntil([&] { return source->time() > 0.3f; }));
  source->play();
  EXPECT_TRUE(source->isPlaying());
  // It stood above 0.3 s a moment ago, so a value this low can come only from a new start.
  EXPECT_LT(source->time(), 0.1f);
}

TEST_F(AudioSourceTest, ClipsEndUnlessTheyLoop) {
  source->clip = Resources::load<AudioClip>("Sounds/blip");
  ASSERT_NE(source->clip, nullptr);
  EXPECT_NEAR(source->clip->length(), 0.3f, 0.001f);
  for (bool loop : {false, true}) {
    SCOPED_TRACE(loop ? "looping" : "once");
    source->loop = loop;
    source->play();
    float last = 0.0f;
    bool wrapped = false;
    ASSERT_TRUE(test::waitUntil([&] {
      // A clip that ends leaves here with wrapped still false.
      if (!source->isPlaying()) return true;
      const float now = source->time();
      // A loop shows as the position going back, say from 0.29 to 0.02 in this clip of 0.3 s.
      wrapped = now < last;
      last = now;
      return wrapped;
    }));
    EXPECT_EQ(source->isPlaying(), loop);
    EXPECT_EQ(wrapped, loop);
  }
}

TEST_F(AudioSourceTest, EverySourcePlaysOnAChannelOfItsOwn) {
  source->loop = true;
  source->play();
  SceneObject& copyObject = engine.instantiate(source->object());
  auto* copy = copyObject.getComponent<AudioSource>();
  ASSERT_NE(copy, nullptr);
  EXPECT_FALSE(copy->isPlaying()) << "a copy has the settings, not the sound";
  EXPECT_EQ(copy->clip, source->clip);
  EXPECT_TRUE(copy->loop);

  copy->play();
  // With the original silent, a peak of 0.5 must come from the copy, which also shows that muting
  // one leaves the other alone.
  source->mute = true;
  frame();
  EXPECT_NEAR(peak(nextOutput()), 0.5, 0.02) << "the copy is still heard";
  source->stop();
  EXPECT_TRUE(copy->isPlaying());
  engine.destroyNow(copyObject);
  // The original was stopped above and the copy is gone, so nothing is left to be heard.
  EXPECT_EQ(peak(nextOutput()), 0.0) << "a destroyed source stops";
}

TEST_F(AudioSourceTest, PlayOnAwakeFollowsTheObject) {
  SceneObject& music = engine.createObject("music");
  // Switched off before the source is added, so that its clip and loop are set by the time it
  // wakes.
  music.setActive(false);
  auto& track = music.addComponent<AudioSource>();
  track.clip = source->clip;
  track.loop = true;
  EXPECT_FALSE(track.isPlaying());

  // playOnAwake was not touched on this source, so the test also relies on its being on by
  // default.
  music.setActive(true);
  EXPECT_TRUE(track.isPlaying());
  music.setActive(false);
  EXPECT_FALSE(track.isPlaying());
  music.setActive(true);
  EXPECT_TRUE(track.isPlaying());
  EXPECT_FALSE(source->isPlaying()) << "a source that does not play on awake waits to be told";
}

TEST_F(AudioSourceTest, ClosingTheDeviceSilencesSourcesUntilItOpensAgain) {
  source->loop = true;
  source->play();
  Audio::close();
  EXPECT_FALSE(source->isPlaying());
  EXPECT_EQ(source->time(), 0.0f);
  source->play();
  EXPECT_FALSE(source->isPlaying());

  ASSERT_TRUE(Audio::open());
  // No frame runs between open() and this call, so the sound heard next was started here and not
  // by a source that had been waiting.
  source->play();
  EXPECT_TRUE(source->isPlaying());
  EXPECT_NEAR(peak(nextOutput()), 0.5, 0.02);
}

}  // namespace
}  // namespace bloc
