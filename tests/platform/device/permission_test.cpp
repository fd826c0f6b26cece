/*
 * Checks the desktop answers to permission questions, the recording double that replaces them in
 * other tests, and the numeric values of the enum. The double is installed through a process-wide
 * slot, so the test that fills it also empties it at the end.
 */
#include "platform/device/permission.h"

#include <gtest/gtest.h>

namespace bloc {
namespace {

TEST(DesktopPermission, GrantsEverythingWithoutAsking) {
  DesktopPermission desktop;
  EXPECT_EQ(desktop.check("android.permission.WRITE_EXTERNAL_STORAGE"), Permission::Granted);
  EXPECT_EQ(desktop.request("android.permission.CAMERA"), Permission::Granted);
  EXPECT_FALSE(desktop.openAppSettings()) << "there is no settings page to open";
}

TEST(RuntimePermission, ATestDoubleAnswersAsToldUntilTheSystemServiceComesBack) {
  auto installed = std::make_unique<RecordingPermission>();
  // Ownership goes to use() below, so this reference is the way to steer and read the double while
  // it is installed.
  RecordingPermission& recording = *installed;
  // Two different answers for check and request show that neither call is served from the other's
  // field.
  recording.state = Permission::ShouldAsk;
  recording.answer = Permission::Denied;
  RuntimePermission::use(std::move(installed));

  EXPECT_EQ(RuntimePermission::current().check("a"), Permission::ShouldAsk);
  EXPECT_EQ(RuntimePermission::current().request("b"), Permission::Denied);
  EXPECT_TRUE(RuntimePermission::current().openAppSettings());
  recording.fail = true;
  EXPECT_FALSE(RuntimePermission::current().openAppSettings());
  EXPECT_EQ(recording.checked, std::vector<std::string>{"a"});
  EXPECT_EQ(recording.requested, std::vector<std::string>{"b"});
  // Two calls were made but one is counted: a call told to fail leaves the counter alone.
  EXPECT_EQ(recording.settingsOpened, 1);

  RuntimePermission::use(nullptr);
  // The cast gives null for any other type, so this proves that the desktop implementation is
  // back, not just that something is installed.
  EXPECT_NE(dynamic_cast<DesktopPermission*>(&RuntimePermission::current()), nullptr);
}

// The numbers are written out so that reordering the enumerators or inserting one in front fails
// here.
TEST(Permission, KeepsThePlatformsNumbers) {
  EXPECT_EQ(static_cast<int32_t>(Permission::Denied), 0);
  EXPECT_EQ(static_cast<int32_t>(Permission::Granted), 1);
  EXPECT_EQ(static_cast<int32_t>(Permission::ShouldAsk), 2);
}

}  // namespace
}  // namespace bloc
