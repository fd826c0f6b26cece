/*
 * Reads the app's shipped files by name, limited to the names listed in an index under one root
 * folder. Opening parses the index into a read-only snapshot of root and names, held by a shared
 * pointer; a call works on the snapshot it took, so a concurrent open() or reset() cannot pull it
 * away. If nothing has been opened, the first call that needs the files picks a root and opens it.
 * A mutex guards the pointer and the generation, not the file reading.
 */
#include "platform/io/shipped_files.h"

#include <SDL.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <mutex>
#include <optional>
#include <set>
#include <system_error>
#include <utility>

#include "platform/core/log.h"
#include "platform/io/internal/shipped_stream.h"

namespace bloc {
namespace {

namespace fs = std::filesystem;

constexpr std::string_view kIndex = "index.txt";

struct Opened {
  std::string root;
  std::set<std::string, std::less<>> names;
};

struct State {
  std::mutex mutex;
  std::shared_ptr<const Opened> opened;
  // Grows with open() and reset(), also when open() fails, but not when current() opens the files
  // on first use.
  std::uint64_t generation = 0;
};

State& state() {
  static State s;
  return s;
}

// An empty root must not yield "/name", which would be an absolute path.
std::string pathOf(const std::string& root, std::string_view name) {
  return root.empty() ? std::string(name) : root + "/" + std::string(name);
}

// A name as the build writes it: relative, '/' between folders, no "." or ".." and no empty
// folder, so that it can only mean a file inside the shipped folder.
bool wellFormed(std::string_view name) {
  if (name.empty() || name.find('\0') != std::string_view::npos ||
      name.find('\\') != std::string_view::npos) {
    return false;
  }
  // The <= allows one more round after a trailing '/': for "a/" the second round starts at 2,
  // finds an empty part and refuses the name. A leading '/' fails on its empty first part.
  for (std::size_t start = 0; start <= name.size();) {
    const std::size_t end = std::min(name.find('/', start), name.size());
    const std::string_view part = name.substr(start, end - start);
    if (part.empty() || part == "." || part == "..") return false;
    start = end + 1;
  }
  return true;
}

Result<std::vector<std::uint8_t>> readPath(const std::string& path) {
  SDL_RWops* stream = SDL_RWFromFile(path.c_str(), "rb");
  if (stream == nullptr) return failure(path + ": cannot open the file: " + SDL_GetError());
  // The size a stream reports is where the read must end, not what to allocate: a folder, for
  // one, reports a size it cannot deliver. A stream that cannot tell (-1) is read to its end.
  const Sint64 size = SDL_RWsize(stream);
  const auto expected = static_cast<std::uint64_t>(size);
  std::vector<std::uint8_t> bytes;
  std::uint8_t buffer[65536];
  while (size < 0 || bytes.size() < expected) {
    std::size_t want = sizeof buffer;
    if (size >= 0) want = static_cast<std::size_t>(std::min<std::uint64_t>(want, expected - bytes.size()));
    const std::size_t read = SDL_RWread(stream, buffer, 1, want);
    if (read == 0) break;
    bytes.insert(bytes.end(), buffer, buffer + read);
  }
  SDL_RWclose(stream);
  // A short read is an error rather than a truncated result. With an unknown size there is nothing
  // to compare, so whatever was read is returned.
  if (size >= 0 && bytes.size() != expected) {
    return failure(path + ": the read ended after " + std::to_string(bytes.size()) + " of " +
                   std::to_string(expected) + " bytes");
  }
  return bytes;
}

Result<std::shared_ptr<const Opened>> load(std::string root) {
  Result<std::vector<std::uint8_t>> index = readPath(pathOf(root, kIndex));
  if (!index) return failure("no index of the shipped files: " + index.error());
  auto opened = std::make_shared<Opened>();
  const std::string_view text(reinterpret_cast<const char*>(index->data()), index->size());
  int line = 0;
  for (std::size_t start = 0; start < text.size();) {
    const std::size_t end = std::min(text.find('\n', start), text.size());
    std::string_view name = text.substr(start, end - start);
    start = end + 1;
    ++line;
    if (!name.empty() && name.back() == '\r') name.remove_suffix(1);
    if (name.empty()) continue;
    // One bad name refuses the whole index, so no partly read list is ever used.
    if (!wellFormed(name)) {
      return failure(pathOf(root, kIndex) + " line " + std::to_string(line) +
                     " is not a shipped file's name");
    }
    opened->names.emplace(name);
  }
  opened->root = std::move(root);
  return std::shared_ptr<const Opened>(std::move(opened));
}

std::shared_ptr<const Opened> nothingShipped(std::string root) {
  auto empty = std::make_shared<Opened>();
  empty->root = std::move(root);
  return empty;
}

std::shared_ptr<const Opened> current() {
  {
    std::lock_guard lock(state().mutex);
    if (state().opened) return state().opened;
  }
  std::string root = ShippedFiles::chooseRoot();
  Result<std::shared_ptr<const Opened>> loaded = load(root);
  if (!loaded) Log::error("Shipped files: " + loaded.error());
  std::lock_guard lock(state().mutex);
  // The lock was not held while loading, so another thread may have opened the files meanwhile;
  // its snapshot then wins. A failure is stored as an empty snapshot, which stays until open() or
  // reset() instead of being retried by each call.
  if (!state().opened) state().opened = loaded ? *loaded : nothingShipped(std::move(root));
  return state().opened;
}

Error refuseUnknown(std::string_view name) {
  return failure("\"" + std::string(name) + "\" is not one of the shipped files");
}

// Normalizing keeps a trailing separator, as in "/game/assets/"; taking the parent removes it. A
// bare root such as "/" stays as it is.
fs::path tidy(const fs::path& folder) {
  fs::path p = folder.lexically_normal();
  if (!p.has_filename() && p.has_relative_path()) p = p.parent_path();
  return p;
}

}  // namespace

std::string ShippedFiles::chooseRoot() {
  if (const char* env = std::getenv("BLOC_ASSETS_DIR"); env && *env) return env;
#ifdef __ANDROID__
  return {};
#else
  fs::path base;
  if (char* path = SDL_GetBasePath()) {
    base = path;
    SDL_free(path);
  } else {
    std::error_code ec;
    base = fs::current_path(ec);
    Log::error(std::string("Cannot find the game's own folder (") + SDL_GetError() +
               "); looking for its shipped files under " + base.string());
  }
  const fs::path beside = tidy(base / "assets");
  const fs::path installed = tidy(base / ".." / "share" / "bloc");
  std::error_code ec;
  // The folder beside the program wins when both have an index, and also when neither has, so the
  // later error names it. For a program in /opt/game/bin/ the two are /opt/game/bin/assets and
  // /opt/game/share/bloc.
  if (!fs::is_regular_file(beside / kIndex, ec) && fs::is_regular_file(installed / kIndex, ec)) {
    return installed.generic_string();
  }
  return beside.generic_string();
#endif
}

Status ShippedFiles::open(std::string root) {
  Result<std::shared_ptr<const Opened>> loaded = load(root);
  std::lock_guard lock(state().mutex);
  // A failed open still replaces the old files, leaving the new root with no names, so reads are
  // refused rather than served from the previous folder.
  state().opened = loaded ? *loaded : nothingShipped(std::move(root));
  ++state().generation;
  if (!loaded) return failure(loaded.error());
  return success();
}

void ShippedFiles::reset() {
  std::lock_guard lock(state().mutex);
  state().opened.reset();
  ++state().generation;
}

std::uint64_t ShippedFiles::generation() {
  std::lock_guard lock(state().mutex);
  return state().generation;
}

std::string ShippedFiles::root() { return current()->root; }

bool ShippedFiles::contains(std::string_view name) { return current()->names.contains(name); }

std::vector<std::string> ShippedFiles::namesStartingWith(std::string_view prefix) {
  const std::shared_ptr<const Opened> opened = current();
  std::vector<std::string> names;
  // The names are sorted, so the matches are neighbours starting at lower_bound, and the loop
  // stops at the first one that differs. An empty prefix gives every name.
  for (auto it = opened->names.lower_bound(prefix); it != opened->names.end() && it->starts_with(prefix);
       ++it) {
    names.push_back(*it);
  }
  return names;
}

Result<std::vector<std::uint8_t>> ShippedFiles::read(std::string_view name) {
  const std::shared_ptr<const Opened> opened = current();
  // The check comes before the path is built: a name such as "../x" is never in the index, so it
  // cannot reach the file system.
  if (!opened->names.contains(name)) return refuseUnknown(name);
  return readPath(pathOf(opened->root, name));
}

Result<std::string> ShippedFiles::readText(std::string_view name) {
  Result<std::vector<std::uint8_t>> bytes = read(name);
  if (!bytes) return failure(bytes.error());
  return std::string(bytes->begin(), bytes->end());
}

// The caller owns the stream and closes it with SDL_RWclose. It does not depend on the snapshot,
// so it outlives a later open() or reset().
Result<SDL_RWops*> openShippedStream(std::string_view name) {
  const std::shared_ptr<const Opened> opened = current();
  if (!opened->names.contains(name)) return refuseUnknown(name);
  const std::string path = pathOf(opened->root, name);
  SDL_RWops* stream = SDL_RWFromFile(path.c_str(), "rb");
  if (stream == nullptr) return failure(path + ": cannot open the file: " + SDL_GetError());
  return stream;
}

}  // namespace bloc
