/*
 * Settles the folder for the game's writable data and keeps one shared answer for the process.
 * choosePersistent works out a path and creates the folder without storing it; configure stores a
 * path, and persistent falls back to choosePersistent when none is stored. The stored path sits in
 * one mutex-guarded object.
 */
#include "platform/io/data_folders.h"

#include <SDL.h>

#include <cstdlib>
#include <mutex>
#include <system_error>

#include "platform/core/log.h"
#include "platform/io/app_info.h"

namespace bloc {
namespace {

namespace fs = std::filesystem;

struct Chosen {
  std::mutex mutex;
  std::optional<fs::path> persistent;
};

Chosen& chosen() {
  static Chosen c;
  return c;
}

std::optional<std::string> environment(const char* name) {
  const char* value = std::getenv(name);
  // A variable that is set but empty counts as unset, so the search moves on to the platform
  // folder.
  if (!value || !*value) return std::nullopt;
  return std::string(value);
}

// SDL hands back folders with a trailing separator; ours compare equal without one.
fs::path tidy(const fs::path& folder) {
  fs::path p = folder.lexically_normal();
  // "/data/bloc/" has no filename and becomes "/data/bloc"; the root "/" has no relative part and
  // stays as it is.
  if (!p.has_filename() && p.has_relative_path()) p = p.parent_path();
  return p;
}

fs::path platformDefault(std::string_view productName) {
  const std::string publisher(AppInfo::publisher());
  const std::string product(productName);
  if (char* path = SDL_GetPrefPath(publisher.c_str(), product.c_str())) {
    fs::path folder(path);
    SDL_free(path);
    return folder;
  }
  fs::path fallback = fs::temp_directory_path() / product;
  Log::error(std::string("No per-user data folder (") + SDL_GetError() + "); using " + fallback.string());
  return fallback;
}

}  // namespace

fs::path DataFolders::choosePersistent(std::optional<fs::path> flag) {
  return choosePersistent(std::move(flag), AppInfo::productName());
}

fs::path DataFolders::choosePersistent(std::optional<fs::path> flag, std::string_view product) {
  fs::path folder;
  if (flag) {
    folder = *flag;
  } else if (auto env = environment("BLOC_DATA_DIR")) {
    folder = *env;
  } else {
    folder = platformDefault(product);
  }
  folder = tidy(folder);
  std::error_code ec;
  fs::create_directories(folder, ec);
  // A failure is only logged and the path is still returned, so a returned folder need not exist.
  if (ec) Log::error("Cannot create data folder " + folder.string() + ": " + ec.message());
  return folder;
}

void DataFolders::configure(fs::path persistent) {
  std::lock_guard lock(chosen().mutex);
  chosen().persistent = std::move(persistent);
}

const fs::path& DataFolders::persistent() {
  std::lock_guard lock(chosen().mutex);
  auto& c = chosen();
  // choosePersistent never touches chosen(), so calling it with the lock held cannot deadlock.
  if (!c.persistent) c.persistent = choosePersistent(std::nullopt);
  return *c.persistent;
}

}  // namespace bloc
