/*
 * Opens a headless display with a good icon and then with two bad ones, to show that a bad icon
 * costs only a logged error and never the window.
 */
#include <gtest/gtest.h>

#include <fstream>

#include "platform/core/log.h"
#include "platform/io/shipped_files.h"
#include "platform/render/picture.h"
#include "platform/window/display.h"
#include "support/shipped_folder.h"
#include "support/temp_dir.h"

namespace bloc {
namespace {

TEST(WindowIcon, TheWindowTakesItsIconAndAnUnreadableOneIsOnlyLogged) {
  test::TempDir dir;
  Picture icon(32, 32, 4);
  icon.setPixel(3, 4, {200, 10, 10, 255});
  ASSERT_TRUE(icon.savePng(dir / "icon.png"));
  std::ofstream(dir / "broken.png") << "not a picture";
  // The folder is shipped after both files are written, because its index decides which names
  // exist.
  test::shipFolder(dir.path());

  DisplayOptions options;
  options.headless = true;
  options.icon = "icon.png";
  {
    auto display = Display::open(options);
    ASSERT_TRUE(display) << display.error();
    EXPECT_TRUE((*display)->hasIcon());
  }
  struct Case {
    const char* icon;
    const char* logged;
  };
  for (const Case& c : {Case{"broken.png", "No window icon"},
                        Case{"missing.png", "\"missing.png\" is not one of the shipped files"}}) {
    SCOPED_TRACE(c.icon);
    // Cleared for each case, so an earlier error cannot satisfy the check.
    Log::clear();
    options.icon = c.icon;
    auto display = Display::open(options);
    ASSERT_TRUE(display) << display.error();
    EXPECT_FALSE((*display)->hasIcon());
    EXPECT_TRUE(Log::contains(c.logged, LogLevel::Error));
  }
  // The shipped files are process-wide and must not go on pointing into the temporary folder.
  ShippedFiles::reset();
}

}  // namespace
}  // namespace bloc
