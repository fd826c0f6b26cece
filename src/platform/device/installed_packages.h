#pragma once
// Which apps are installed on the device, by package identifier. A phone asks its package
// manager; the desktop has none, so its list is the "installedPackages" product setting (a
// user may override it to try the deep links). Tests install a double with a list of their own.

#include <memory>
#include <string>
#include <vector>

namespace bloc {

class InstalledPackages {
 public:
  virtual ~InstalledPackages() = default;
  // Asks the system afresh on every call: apps come and go while the game runs.
  virtual std::vector<std::string> list() = 0;

  // The service of this process: the system's unless a test installed another.
  static InstalledPackages& current();
  static void use(std::unique_ptr<InstalledPackages> service);
};

class DesktopInstalledPackages final : public InstalledPackages {
 public:
  std::vector<std::string> list() override;
};

// Answers `installed`, counting how often it was asked.
class RecordingInstalledPackages final : public InstalledPackages {
 public:
  std::vector<std::string> installed;
  int enumerations = 0;

  std::vector<std::string> list() override;
};

}  // namespace bloc
