#include "platform/device/url_opener.h"

#include <SDL.h>

namespace bloc {
namespace {

std::unique_ptr<UrlOpener>& installed() {
  static std::unique_ptr<UrlOpener> opener = std::make_unique<SystemUrlOpener>();
  return opener;
}

}  // namespace

UrlOpener& UrlOpener::current() { return *installed(); }

void UrlOpener::use(std::unique_ptr<UrlOpener> opener) {
  installed() = opener ? std::move(opener) : std::make_unique<SystemUrlOpener>();
}

Status SystemUrlOpener::open(std::string_view url) {
  const std::string address(url);
  if (address.empty()) return failure("No address to open");
  if (SDL_OpenURL(address.c_str()) != 0) return failure("Cannot open " + address + ": " + SDL_GetError());
  return success();
}

Status RecordingUrlOpener::open(std::string_view url) {
  if (fail) return failure("Opening addresses is switched off");
  opened.emplace_back(url);
  return success();
}

}  // namespace bloc
