/*
 * Keeps one replaceable permission service for the process, with a desktop version that grants
 * without asking and a recording one that returns preset answers.
 */
#include "platform/device/permission.h"

namespace bloc {
namespace {

std::unique_ptr<RuntimePermission>& installed() {
  static std::unique_ptr<RuntimePermission> service = std::make_unique<DesktopPermission>();
  return service;
}

}  // namespace

RuntimePermission& RuntimePermission::current() { return *installed(); }

void RuntimePermission::use(std::unique_ptr<RuntimePermission> service) {
  // Null restores the desktop service; references from an earlier current end with the old one.
  installed() = service ? std::move(service) : std::make_unique<DesktopPermission>();
}

// A desktop program may do whatever its user may; there is nothing to ask.
Permission DesktopPermission::check(std::string_view) { return Permission::Granted; }

Permission DesktopPermission::request(std::string_view) { return Permission::Granted; }

Status DesktopPermission::openAppSettings() { return failure("This system has no settings page for apps"); }

Permission RecordingPermission::check(std::string_view name) {
  checked.emplace_back(name);
  return state;
}

// Leaves state untouched, so a later check still answers state, whatever answer was given here.
Permission RecordingPermission::request(std::string_view name) {
  requested.emplace_back(name);
  return answer;
}

Status RecordingPermission::openAppSettings() {
  // A failed attempt is not counted, so settingsOpened holds successful openings only.
  if (fail) return failure("The settings page is switched off");
  ++settingsOpened;
  return success();
}

}  // namespace bloc
