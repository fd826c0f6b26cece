/*
 * Checks how the video module is found, refused and loaded, and that nothing of it is in the
 * process before a clip plays. The failure cases hand their own paths to loadFirst and look for
 * parts of the error text, while the search itself is checked through candidates and get. What is
 * loaded belongs to the whole process, so the last test depends on what ran before it and skips
 * itself if the libraries are already there.
 */
#include "platform/video/video_module.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>

#include "platform/core/engine.h"
#include "platform/core/log.h"
#include "platform/video/video_player.h"
#include "support/temp_dir.h"
#include "support/test_clip.h"

namespace bloc {
namespace {

namespace fs = std::filesystem;

// Looks for the name anywhere in Linux's list of this process's mapped files, so part of a file
// name is enough.
bool mapped(const std::string& library) {
  std::ifstream maps("/proc/self/maps");
  std::stringstream text;
  text << maps.rdbuf();
  return text.str().find(library) != std::string::npos;
}

TEST(VideoModule, AMissingModuleSaysWhereItWasLookedFor) {
  test::TempDir dir;
  // The temporary stream closes at the end of the statement, so the text is on disk before the
  // loader opens it.
  std::ofstream(dir / "not-a-library.so") << "text, not code";
  struct Case {
    std::vector<fs::path> files;
    std::vector<std::string> said;
  };
  // With no file present the error must list each path tried; with a file that cannot be loaded,
  // the loader's reason follows its name in brackets.
  const Case cases[] = {
      {{dir / "bin" / "bloc_video.so", dir / "lib" / "bloc" / "bloc_video.so"},
       {"the video module bloc_video.so is missing", (dir / "bin" / "bloc_video.so").string(),
        (dir / "lib" / "bloc" / "bloc_video.so").string()}},
      {{dir / "not-a-library.so"}, {"is missing", "not-a-library.so ("}},
  };
  for (const Case& c : cases) {
    const auto loaded = VideoModule::loadFirst(c.files);
    ASSERT_FALSE(loaded);
    for (const std::string& part : c.said)
      EXPECT_NE(loaded.error().find(part), std::string::npos) << loaded.error();
  }
}

TEST(VideoModule, ALibraryWithoutTheEntryIsRefusedAsAnotherBuilds) {
  // The maths library loads without trouble but has no module entry, so the refusal comes from the
  // missing entry and not from loading.
  const fs::path maths = "/lib/x86_64-linux-gnu/libm.so.6";
  if (!fs::exists(maths)) GTEST_SKIP() << "no " << maths << " here";
  const auto loaded = VideoModule::loadFirst({maths});
  ASSERT_FALSE(loaded);
  EXPECT_NE(loaded.error().find("from another build"), std::string::npos) << loaded.error();
}

TEST(VideoModule, TheModuleIsFoundBesideTheBinaries) {
  const std::vector<fs::path> candidates = VideoModule::candidates();
  // The beside-the-binary, installed and system entries are read separately below, so fewer than
  // three would make the checks overlap.
  ASSERT_GE(candidates.size(), 3u);
  EXPECT_EQ(candidates.front().filename(), VideoModule::fileName());
  EXPECT_TRUE(fs::exists(candidates.front())) << candidates.front();
  EXPECT_EQ(candidates[1].parent_path().filename(), "bloc") << "then an installed game's lib/bloc";
  EXPECT_EQ(candidates.back(), fs::path(VideoModule::fileName())) << "then the system's search";
  const auto loaded = VideoModule::get();
  ASSERT_TRUE(loaded) << loaded.error();
  EXPECT_EQ(loaded.value()->version, kVideoModuleVersion);
}

// The platform itself links no video library; the first clip brings them in.
TEST(VideoModule, TheVideoLibrariesAreLoadedByTheFirstClip) {
  if (mapped("libavcodec")) GTEST_SKIP() << "an earlier test in this process played a clip";
  test::TempDir dir;
  if (!test::makeTestClip(dir / "clip.webm", 32, 32, 0.3)) GTEST_SKIP() << "Debian's ffmpeg makes the clip";
  Engine engine;
  auto& player = engine.createObject("screen").addComponent<VideoPlayer>();
  player.clip = (dir / "clip.webm").string();
  // A frame with a clip named but not playing must load nothing.
  engine.frame(0.05);
  EXPECT_FALSE(mapped("libavcodec"));
  EXPECT_FALSE(mapped("bloc_video"));

  player.play();
  ASSERT_TRUE(player.isPlaying());
  EXPECT_TRUE(mapped("libavcodec"));
}

}  // namespace
}  // namespace bloc
