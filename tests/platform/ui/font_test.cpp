/*
 * Checks that fonts come from the shipped files, are cached by path and draw visible text, and
 * that failures are logged without being repeated. The set of shipped files is state of the whole
 * process, so the tests set it themselves and reset it.
 */
#include "platform/ui/font.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>

#include "platform/core/log.h"
#include "platform/io/shipped_files.h"
#include "support/temp_dir.h"

namespace bloc {
namespace {

namespace fs = std::filesystem;

// Covered pixels of a picture's alpha channel.
int inked(const Picture& picture) {
  // Counts every second byte from index 1, so it holds only for pictures of two channels with
  // alpha second.
  int count = 0;
  for (std::size_t i = 1; i < picture.bytes().size(); i += 2) count += picture.bytes()[i] > 0;
  return count;
}

TEST(Fonts, TheGamesFontsAreShippedFilesAndDrawText) {
  ShippedFiles::reset();
  for (const char* font :
       {"fonts/Comfortaa-Regular.ttf", "fonts/DejaVuSans.ttf", "fonts/MaterialIcons-Regular.ttf"}) {
    SCOPED_TRACE(font);
    const auto loaded = Font::load(font);
    ASSERT_NE(loaded, nullptr);
    EXPECT_EQ(Font::load(font), loaded) << "loaded once";
  }
  ASSERT_NE(Font::standard(), nullptr);
  EXPECT_EQ(Font::standard(), Font::load("fonts/Comfortaa-Regular.ttf"));
  const Picture word = Font::standard()->render("Play", 40, Font::Align::Center);
  EXPECT_GT(inked(word), 100);
  const Picture icon =
      Font::load("fonts/MaterialIcons-Regular.ttf")->render("\uE5C4", 40, Font::Align::Center);
  EXPECT_GT(inked(icon), 50) << "the back arrow";
}

// A font that the shipped files in use do not hold, or that is no font, draws nothing and is
// logged once; other shipped files are looked at afresh.
TEST(Fonts, AFontTheShippedFilesLackIsRefusedUntilOthersAreOpened) {
  test::TempDir dir;
  fs::create_directories(dir / "fonts");
  std::ofstream(dir / "fonts/Broken.ttf") << "no font at all";
  // The index names only Broken.ttf, so that one fails for its contents while Extra.ttf fails for
  // not being listed.
  std::ofstream(dir / "index.txt") << "fonts/Broken.ttf\n";
  ASSERT_TRUE(ShippedFiles::open(dir.path().string()));
  Log::clear();
  EXPECT_EQ(Font::load("fonts/Broken.ttf"), nullptr);
  EXPECT_EQ(Font::load("fonts/Extra.ttf"), nullptr);
  // Asked for twice on purpose: the count below must still find a single log entry about it.
  EXPECT_EQ(Font::load("fonts/Extra.ttf"), nullptr);
  EXPECT_TRUE(Log::contains("No font could be read from fonts/Broken.ttf", LogLevel::Error));
  EXPECT_TRUE(Log::contains("\"fonts/Extra.ttf\" is not one of the shipped files", LogLevel::Error));
  const auto entries = Log::entries();
  EXPECT_EQ(std::count_if(entries.begin(), entries.end(),
                          [](const LogEntry& e) { return e.text.find("Extra.ttf") != std::string::npos; }),
            1);

  test::TempDir other;
  fs::create_directories(other / "fonts");
  // A real font under the very name refused above. Loading it shows that the earlier refusal is
  // forgotten once another folder is opened.
  fs::copy_file(fs::path(ShippedFiles::chooseRoot()) / "fonts/DejaVuSans.ttf", other / "fonts/Extra.ttf");
  std::ofstream(other / "index.txt") << "fonts/Extra.ttf\n";
  ASSERT_TRUE(ShippedFiles::open(other.path().string()));
  EXPECT_NE(Font::load("fonts/Extra.ttf"), nullptr);
  ShippedFiles::reset();
}

}  // namespace
}  // namespace bloc
