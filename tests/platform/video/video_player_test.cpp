#include "platform/video/video_player.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <fstream>
#include <string>
#include <thread>

#include "platform/core/engine.h"
#include "platform/core/log.h"
#include "platform/io/resources.h"
#include "platform/io/shipped_files.h"
#include "support/shipped_folder.h"
#include "support/temp_dir.h"
#include "support/test_clip.h"

namespace bloc {
namespace {

constexpr int kWidth = 64;
constexpr int kHeight = 48;
constexpr int kClipFrames = 10;  // one second at 10 frames a second
constexpr double kStep = 0.05;   // two game frames to a clip frame

class VideoPlayerTest : public ::testing::Test {
 protected:
  VideoPlayerTest() { player = &engine.createObject("screen").addComponent<VideoPlayer>(); }
  ~VideoPlayerTest() override { ShippedFiles::reset(); }

  // A one-second test pattern under Video/pattern.
  bool makeClip() {
    const bool made = test::makeTestClip(dir_ / "resources/Video/pattern.webm", kWidth, kHeight);
    test::shipFolder(dir_.path());
    return made;
  }

  // Game frames on the fixed clock until the player stops or the clip time passes `seconds`;
  // between frames the decoder thread gets real time to keep up, as a device's display would
  // give it.
  void playFor(double seconds) {
    while (player->isPlaying() && player->time() < seconds) {
      std::this_thread::sleep_for(std::chrono::milliseconds(15));
      engine.frame(kStep);
      serials.push_back(player->frame().serial);
    }
  }

  test::TempDir dir_;
  Engine engine;
  VideoPlayer* player = nullptr;
  std::vector<std::int64_t> serials;  // after each game frame
};

TEST_F(VideoPlayerTest, PicturesArriveAtTheClipsRateAndTheClipEnds) {
  if (!makeClip()) GTEST_SKIP() << "Debian's ffmpeg command makes the test clip";
  player->clip = "Video/pattern";
  player->play();
  ASSERT_TRUE(player->isPlaying());
  playFor(5.0);

  EXPECT_FALSE(player->isPlaying()) << "a clip that does not loop ends";
  EXPECT_LT(player->time(), 1.5);
  const VideoFrame& frame = player->frame();
  EXPECT_EQ(frame.width, kWidth);
  EXPECT_EQ(frame.height, kHeight);
  ASSERT_EQ(frame.rgba.size(), static_cast<std::size_t>(kWidth * kHeight * 4));
  bool opaque = true;
  bool coloured = false;
  for (std::size_t i = 0; i < frame.rgba.size(); i += 4) {
    opaque = opaque && frame.rgba[i + 3] == 255;
    coloured = coloured || frame.rgba[i] > 100 || frame.rgba[i + 1] > 100 || frame.rgba[i + 2] > 100;
  }
  EXPECT_TRUE(opaque);
  EXPECT_TRUE(coloured) << "the pattern came through the conversion";

  // A picture is never shown before it is due, and none is held back for long.
  for (std::size_t i = 0; i < serials.size(); ++i) {
    const double clock = kStep * static_cast<double>(i + 1);
    SCOPED_TRACE(testing::Message() << "at " << clock << " s");
    EXPECT_LE(serials[i], static_cast<std::int64_t>(clock * 10.0 + 1e-6) + 1);
    if (i > 0) {
      EXPECT_GE(serials[i], serials[i - 1]);
    }
  }
  // The decoder runs ahead of the clock; on a busy machine a picture may still come too late
  // to be shown before the next one is due.
  EXPECT_GE(frame.serial, kClipFrames / 2);
  EXPECT_LE(frame.serial, kClipFrames);
}

TEST_F(VideoPlayerTest, LoopingGoesOnUntilStopped) {
  if (!makeClip()) GTEST_SKIP() << "Debian's ffmpeg command makes the test clip";
  player->clip = (dir_ / "resources/Video/pattern.webm").string();  // a file path works too
  player->isLooping = true;
  player->play();
  playFor(2.5);

  EXPECT_TRUE(player->isPlaying());
  EXPECT_GT(player->frame().serial, kClipFrames + 5) << "pictures went on past the end";
  EXPECT_EQ(player->frame().width, kWidth);

  player->stop();
  EXPECT_FALSE(player->isPlaying());
  const std::int64_t shown = player->frame().serial;
  engine.frame(1.0);
  EXPECT_EQ(player->frame().serial, shown) << "a stopped player shows no new picture";
}

TEST_F(VideoPlayerTest, PlayStartsOverAndCopiesAreStopped) {
  if (!makeClip()) GTEST_SKIP() << "Debian's ffmpeg command makes the test clip";
  player->clip = "Video/pattern";
  player->isLooping = true;
  player->play();
  playFor(0.5);
  player->play();
  EXPECT_EQ(player->time(), 0.0);
  EXPECT_TRUE(player->isPlaying());

  SceneObject& copy = engine.instantiate(player->object());
  auto* copied = copy.getComponent<VideoPlayer>();
  ASSERT_NE(copied, nullptr);
  EXPECT_FALSE(copied->isPlaying());
  EXPECT_EQ(copied->clip, "Video/pattern");
  EXPECT_TRUE(copied->isLooping);
  EXPECT_EQ(copied->frame().serial, 0);

  // Destroying a playing player ends its decoding thread with it.
  engine.destroyNow(player->object());
  copied->play();
  engine.frame(kStep);
  EXPECT_TRUE(copied->isPlaying());
}

TEST_F(VideoPlayerTest, ClipsThatCannotPlayAreLoggedAndLeaveThePlayerUsable) {
  std::filesystem::create_directories(dir_ / "resources/Video");
  std::ofstream(dir_ / "resources/Video/garbage.webm", std::ios::binary) << std::string(4096, 'x');
  std::ofstream(dir_ / "resources/Video/empty.mp4", std::ios::binary);
  test::shipFolder(dir_.path());
  struct Case {
    std::string clip;
    const char* logged;
  };
  const Case cases[] = {
      {"", "clip not found"},
      {"Video/missing", "clip not found"},
      {(dir_ / "nowhere/clip.webm").string(), "clip not found"},
      {"Video/garbage", "garbage.webm"},
      {"Video/empty", "empty.mp4"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.clip);
    Log::clear();
    player->clip = c.clip;
    player->play();
    EXPECT_FALSE(player->isPlaying());
    EXPECT_TRUE(Log::contains(c.logged, LogLevel::Error));
    engine.frame(kStep);
    EXPECT_EQ(player->frame().serial, 0);
  }

  if (!makeClip()) GTEST_SKIP() << "Debian's ffmpeg command makes the test clip";
  player->clip = "Video/pattern";
  player->play();
  playFor(0.5);
  EXPECT_GT(player->frame().serial, 0) << "a good clip plays after bad ones";
}

// The game's own clips are read through the shipped files by their shipped names, as they would
// be from an app package; the index, not the folder, says which exist.
TEST_F(VideoPlayerTest, AShippedClipIsReadThroughTheShippedFiles) {
  if (!makeClip()) GTEST_SKIP() << "Debian's ffmpeg command makes the test clip";
  player->clip = "Video/pattern";
  player->play();
  ASSERT_TRUE(player->isPlaying());
  playFor(0.5);
  EXPECT_GT(player->frame().serial, 0);

  // A clip put into the shipped folder after its index was made is no shipped file.
  std::filesystem::rename(dir_ / "resources/Video/pattern.webm", dir_ / "resources/Video/later.webm");
  Log::clear();
  player->clip = "Video/later";
  player->play();
  EXPECT_FALSE(player->isPlaying());
  EXPECT_TRUE(Log::contains("clip not found: \"Video/later\"", LogLevel::Error));

  // One the index names that is gone is refused by the shipped files themselves.
  Log::clear();
  player->clip = "Video/pattern";
  player->play();
  EXPECT_FALSE(player->isPlaying());
  EXPECT_TRUE(Log::contains("Video: resources/Video/pattern.webm: ", LogLevel::Error));
  EXPECT_TRUE(Log::contains("cannot open the file", LogLevel::Error)) << "the shipped files' own message";
}

}  // namespace
}  // namespace bloc
