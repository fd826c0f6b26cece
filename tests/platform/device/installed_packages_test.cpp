/*
 * Checks that the desktop answers with the package list from the settings files, and that a
 * recording double can take its place and be removed again. Both the settings and the current
 * implementation are process-wide, so each step sees what the one before installed.
 */
#include "platform/device/installed_packages.h"

#include <gtest/gtest.h>

#include <fstream>

#include "platform/io/settings.h"
#include "support/temp_dir.h"

namespace bloc {
namespace {

TEST(InstalledPackages, TheDesktopListIsTheSettingAndADoubleCanStandIn) {
  test::TempDir dir;
  std::ofstream(dir / "shipped.json") << R"({"installedPackages": ["com.android.vending"]})";
  std::ofstream(dir / "user.json")
      << R"({"installedPackages": ["com.facebook.katana", "com.amazon.venezia"]})";
  // The second file was never written, and loading still succeeds with the shipped values alone.
  ASSERT_TRUE(Settings::load(dir / "shipped.json", dir / "missing.json"));
  EXPECT_EQ(InstalledPackages::current().list(), std::vector<std::string>{"com.android.vending"});
  // The user's list replaces the shipped one rather than adding to it: two entries come back, not
  // three.
  ASSERT_TRUE(Settings::load(dir / "shipped.json", dir / "user.json"));
  EXPECT_EQ(InstalledPackages::current().list(),
            (std::vector<std::string>{"com.facebook.katana", "com.amazon.venezia"}));

  auto standIn = std::make_unique<RecordingInstalledPackages>();
  standIn->installed = {"a.b"};
  // The reference is taken before ownership moves into use(), and serves only while the double is
  // installed.
  RecordingInstalledPackages& recording = *standIn;
  InstalledPackages::use(std::move(standIn));
  EXPECT_EQ(InstalledPackages::current().list(), std::vector<std::string>{"a.b"});
  EXPECT_EQ(recording.enumerations, 1);
  // Null brings back the desktop implementation, which answers from the settings loaded last.
  InstalledPackages::use(nullptr);
  EXPECT_EQ(InstalledPackages::current().list().size(), 2u);
}

}  // namespace
}  // namespace bloc
