/*
 * Builds a list of places, opens the first library found there and asks its entry function for a
 * table of functions. `get` runs this through `loadFirst` under a once-flag and installs the log
 * hook before any caller receives the table.
 */
#include "platform/video/video_module.h"

#include <SDL.h>

#include <mutex>
#include <optional>

#include "platform/core/log.h"

namespace bloc {
namespace {

namespace fs = std::filesystem;

void logLibraryLine(const char* text) { Log::info(std::string("Video: ffmpeg: ") + text); }

}  // namespace

const char* VideoModule::fileName() { return BLOC_VIDEO_MODULE_FILE; }

std::vector<fs::path> VideoModule::candidates() {
  std::vector<fs::path> files;
  if (char* base = SDL_GetBasePath()) {
    const fs::path folder(base);
    // SDL allocates this string; `folder` already holds its own copy.
    SDL_free(base);
    files.push_back(folder / fileName());
    files.push_back((folder / BLOC_VIDEO_MODULE_FROM_BINARY / fileName()).lexically_normal());
  }
  files.push_back(fileName());
  return files;
}

// A file that is absent or does not load is added to `tried` and the search goes on. One that
// loads but lacks the entry or has another version ends it, so a stale module is reported instead
// of passed over.
Result<const VideoModuleApi*> VideoModule::loadFirst(const std::vector<fs::path>& files) {
  std::string tried;
  for (const fs::path& file : files) {
    std::error_code ec;
    // A bare name is left to the system's search; a path is tried only where there is a file.
    if (file.has_parent_path() && !fs::exists(file, ec)) {
      tried += (tried.empty() ? "" : ", ") + file.string();
      continue;
    }
    void* handle = SDL_LoadObject(file.c_str());
    if (handle == nullptr) {
      tried += (tried.empty() ? "" : ", ") + file.string() + " (" + SDL_GetError() + ")";
      continue;
    }
    auto entry = reinterpret_cast<VideoModuleEntry>(SDL_LoadFunction(handle, kVideoModuleEntry));
    const VideoModuleApi* api = entry ? entry() : nullptr;
    if (api == nullptr || api->version != kVideoModuleVersion) {
      SDL_UnloadObject(handle);
      return failure("the video module " + file.string() + " is from another build of the game");
    }
    Log::info("Video: module loaded from " + file.string());
    return api;
  }
  return failure(std::string("the video module ") + fileName() + " is missing (looked for " + tried + ")");
}

Result<const VideoModuleApi*> VideoModule::get() {
  static std::once_flag once;
  // Failures are kept too, so later calls do not search again.
  static std::optional<Result<const VideoModuleApi*>> loaded;
  std::call_once(once, [] {
    loaded = loadFirst(candidates());
    if (loaded->ok()) loaded->value()->setLibraryLog(logLibraryLine);
  });
  return *loaded;
}

}  // namespace bloc
