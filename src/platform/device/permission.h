#pragma once
// Runtime permissions, as a phone grants them: asked for while the game runs, answered by the
// player in a system dialog. The desktop grants everything; tests install a double that
// answers as told.

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/result.h"

namespace bloc {

// The numbers are the platform's own.
enum class Permission : int32_t { Denied = 0, Granted = 1, ShouldAsk = 2 };

class RuntimePermission {
 public:
  virtual ~RuntimePermission() = default;
  virtual Permission check(std::string_view name) = 0;
  // Shows the system dialog and blocks until the player answers it.
  virtual Permission request(std::string_view name) = 0;
  // This app's page in the system settings, where a permission denied for good is given back.
  virtual Status openAppSettings() = 0;

  // The service of this process: the system's unless a test installed another.
  static RuntimePermission& current();
  static void use(std::unique_ptr<RuntimePermission> service);
};

class DesktopPermission final : public RuntimePermission {
 public:
  Permission check(std::string_view name) override;
  Permission request(std::string_view name) override;
  Status openAppSettings() override;
};

// Answers `state` to a check and `answer` to a request, remembering every call; opening the
// settings page fails when told to.
class RecordingPermission final : public RuntimePermission {
 public:
  Permission state = Permission::Granted;
  Permission answer = Permission::Granted;
  bool fail = false;
  std::vector<std::string> checked;
  std::vector<std::string> requested;
  int settingsOpened = 0;

  Permission check(std::string_view name) override;
  Permission request(std::string_view name) override;
  Status openAppSettings() override;
};

}  // namespace bloc
