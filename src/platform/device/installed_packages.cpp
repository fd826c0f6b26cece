/*
 * Keeps one replaceable service for the process that lists installed apps, read from settings or
 * from a test's vector.
 */
#include "platform/device/installed_packages.h"

#include "platform/io/settings.h"

namespace bloc {
namespace {

std::unique_ptr<InstalledPackages>& installed() {
  static std::unique_ptr<InstalledPackages> service = std::make_unique<DesktopInstalledPackages>();
  return service;
}

}  // namespace

InstalledPackages& InstalledPackages::current() { return *installed(); }

void InstalledPackages::use(std::unique_ptr<InstalledPackages> service) {
  // Null restores the desktop service. The previous one is destroyed, so references obtained from
  // current end here.
  installed() = service ? std::move(service) : std::make_unique<DesktopInstalledPackages>();
}

std::vector<std::string> DesktopInstalledPackages::list() { return Settings::texts("installedPackages"); }

std::vector<std::string> RecordingInstalledPackages::list() {
  ++enumerations;
  return installed;
}

}  // namespace bloc
