/*
 * Opens addresses through SDL and holds the process's one opener. An address is first passed
 * through desktopAddress, which turns store deep links into web addresses, and the result is what
 * gets opened, logged and named in errors. The recording form keeps the address exactly as given,
 * without that step.
 */
#include "platform/device/url_opener.h"

#include <SDL.h>

#include "platform/core/log.h"
#include "platform/io/settings.h"

namespace bloc {
namespace {

std::unique_ptr<UrlOpener>& installed() {
  static std::unique_ptr<UrlOpener> opener = std::make_unique<SystemUrlOpener>();
  return opener;
}

}  // namespace

UrlOpener& UrlOpener::current() { return *installed(); }

void UrlOpener::use(std::unique_ptr<UrlOpener> opener) {
  // Null puts a new system opener back; the previous one is destroyed.
  installed() = opener ? std::move(opener) : std::make_unique<SystemUrlOpener>();
}

std::string SystemUrlOpener::desktopAddress(std::string_view url) {
  constexpr std::string_view kStoreDetails = "market://details?id=";
  if (!url.starts_with(kStoreDetails)) return std::string(url);
  const std::string prefix = Settings::text("addresses.storeAppPrefix");
  // Without a configured prefix the deep link goes to the system unchanged, rather than as a bare
  // app id.
  if (prefix.empty()) return std::string(url);
  return prefix + std::string(url.substr(kStoreDetails.size()));
}

Status SystemUrlOpener::open(std::string_view url) {
  const std::string address = desktopAddress(url);
  if (address.empty()) return failure("No address to open");
  if (SDL_OpenURL(address.c_str()) != 0) return failure("Cannot open " + address + ": " + SDL_GetError());
  Log::info("Opened " + address);
  return success();
}

Status RecordingUrlOpener::open(std::string_view url) {
  if (fail) return failure("Opening addresses is switched off");
  opened.emplace_back(url);
  return success();
}

}  // namespace bloc
