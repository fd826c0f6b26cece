/*
 * Checks how a store link is rewritten to a web address on the desktop, using a prefix read from
 * the settings. The settings are process-wide, so the second load takes the prefix away again for
 * the last check.
 */
#include "platform/device/url_opener.h"

#include <gtest/gtest.h>

#include <fstream>

#include "platform/io/settings.h"
#include "support/temp_dir.h"

namespace bloc {
namespace {

TEST(UrlOpener, TheDesktopOpensAStoreDeepLinkAsTheStoresWebPage) {
  test::TempDir dir;
  // The stream is a temporary that closes at the end of the statement, so the file is complete
  // before it is loaded.
  std::ofstream(dir / "settings.json")
      << R"({"addresses": {"storeAppPrefix": "https://store.example/details?id="}})";
  ASSERT_TRUE(Settings::load(dir / "settings.json", {}));
  struct Case {
    std::string given, opened;
  };
  // Only links starting with the details form change: the prefix replaces everything up to and
  // including id=, and the rest, such as &hl=en, follows untouched. Searches, web addresses and
  // the empty string come back as given.
  const Case cases[] = {
      {"market://details?id=com.blocgames.tiles", "https://store.example/details?id=com.blocgames.tiles"},
      {"market://details?id=com.blocgames.tiles&hl=en",
       "https://store.example/details?id=com.blocgames.tiles&hl=en"},
      {"https://blocgames.example/privacy", "https://blocgames.example/privacy"},
      {"market://search?q=pub:Bloc", "market://search?q=pub:Bloc"},
      {"", ""},
  };
  for (const auto& c : cases) EXPECT_EQ(SystemUrlOpener::desktopAddress(c.given), c.opened) << c.given;

  std::ofstream(dir / "settings.json") << "{}";
  ASSERT_TRUE(Settings::load(dir / "settings.json", {}));
  EXPECT_EQ(SystemUrlOpener::desktopAddress("market://details?id=x"), "market://details?id=x")
      << "without the setting the link is left to the system";
}

}  // namespace
}  // namespace bloc
