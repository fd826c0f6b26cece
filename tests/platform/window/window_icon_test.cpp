#include <gtest/gtest.h>

#include <fstream>

#include "platform/core/log.h"
#include "platform/render/picture.h"
#include "platform/window/display.h"
#include "support/temp_dir.h"

namespace bloc {
namespace {

TEST(WindowIcon, TheWindowTakesItsIconAndAnUnreadableOneIsOnlyLogged) {
  test::TempDir dir;
  Picture icon(32, 32, 4);
  icon.setPixel(3, 4, {200, 10, 10, 255});
  ASSERT_TRUE(icon.savePng(dir / "icon.png"));
  std::ofstream(dir / "broken.png") << "not a picture";

  DisplayOptions options;
  options.headless = true;
  options.icon = dir / "icon.png";
  {
    auto display = Display::open(options);
    ASSERT_TRUE(display) << display.error();
    EXPECT_TRUE((*display)->hasIcon());
  }
  Log::clear();
  options.icon = dir / "broken.png";
  auto display = Display::open(options);
  ASSERT_TRUE(display) << display.error();
  EXPECT_FALSE((*display)->hasIcon());
  EXPECT_TRUE(Log::contains("No window icon", LogLevel::Error));
}

}  // namespace
}  // namespace bloc
