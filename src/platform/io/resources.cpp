#include "platform/io/resources.h"

#include <algorithm>
#include <exception>
#include <fstream>
#include <map>
#include <mutex>
#include <string>
#include <system_error>
#include <utility>

#include "platform/core/log.h"

namespace bloc {
namespace {

namespace fs = std::filesystem;

using Key = std::pair<std::type_index, std::string>;

struct State {
  std::mutex mutex;
  fs::path root;
  std::map<std::type_index, std::function<std::shared_ptr<void>(const fs::path&)>> loaders;
  std::map<Key, std::shared_ptr<void>> loaded;
  std::map<Key, std::shared_ptr<void>> provided;
};

State& state() {
  static State s;
  return s;
}

// A relative path that stays inside the root, or nothing.
std::optional<fs::path> inside(std::string_view path) {
  if (path.empty() || path.find('\0') != std::string_view::npos) return std::nullopt;
  const fs::path relative(path);
  if (relative.has_root_path()) return std::nullopt;
  for (const auto& part : relative) {
    if (part == "..") return std::nullopt;
  }
  return relative;
}

fs::path currentRoot() {
  std::lock_guard lock(state().mutex);
  return state().root;
}

}  // namespace

void Resources::setRoot(fs::path root) {
  std::lock_guard lock(state().mutex);
  state().root = std::move(root);
  state().loaded.clear();
}

std::optional<fs::path> Resources::find(std::string_view path) {
  const auto relative = inside(path);
  if (!relative || !relative->has_filename()) return std::nullopt;
  const fs::path exact = currentRoot() / *relative;
  std::error_code ec;
  if (fs::is_regular_file(exact, ec)) return exact;

  const fs::path stem = exact.filename();
  std::vector<fs::path> matches;
  for (fs::directory_iterator it(exact.parent_path(), ec), end; !ec && it != end; it.increment(ec)) {
    const fs::path& candidate = it->path();
    if (candidate.stem() == stem && candidate.has_extension() && it->is_regular_file(ec)) {
      matches.push_back(candidate);
    }
  }
  if (matches.empty()) return std::nullopt;
  return *std::min_element(matches.begin(), matches.end(), [](const fs::path& a, const fs::path& b) {
    return a.extension() < b.extension();
  });
}

std::optional<std::vector<std::uint8_t>> Resources::bytes(std::string_view path) {
  const auto file = find(path);
  if (!file) return std::nullopt;
  std::error_code ec;
  const auto size = fs::file_size(*file, ec);
  std::ifstream in(*file, std::ios::binary);
  std::vector<std::uint8_t> data(ec ? 0 : size);
  if (ec || !in.read(reinterpret_cast<char*>(data.data()), static_cast<std::streamsize>(data.size()))) {
    Log::error("Resources: cannot read " + file->string());
    return std::nullopt;
  }
  return data;
}

void Resources::clearCache() {
  std::lock_guard lock(state().mutex);
  state().loaded.clear();
  state().provided.clear();
}

void Resources::setErasedLoader(std::type_index type, ErasedLoader loader) {
  std::lock_guard lock(state().mutex);
  state().loaders[type] = std::move(loader);
  // Objects made by the old loader would no longer match what a load gives.
  std::erase_if(state().loaded, [&](const auto& entry) { return entry.first.first == type; });
}

std::shared_ptr<void> Resources::loadErased(std::type_index type, std::string_view path) {
  Key key{type, std::string(path)};
  ErasedLoader loader;
  {
    std::lock_guard lock(state().mutex);
    auto& s = state();
    if (auto it = s.provided.find(key); it != s.provided.end()) return it->second;
    if (auto it = s.loaded.find(key); it != s.loaded.end()) return it->second;
    auto it = s.loaders.find(type);
    if (it == s.loaders.end()) return nullptr;
    loader = it->second;
  }
  const auto file = find(path);
  if (!file) return nullptr;
  // The loader runs unlocked: it may itself load other resources.
  std::shared_ptr<void> value;
  try {
    value = loader(*file);
  } catch (const std::exception& e) {
    Log::error("Resources: loading " + file->string() + " failed: " + e.what());
  }
  if (!value) return nullptr;
  std::lock_guard lock(state().mutex);
  // If another thread got there first, everyone shares its object.
  return state().loaded.try_emplace(std::move(key), std::move(value)).first->second;
}

void Resources::provideErased(std::type_index type, std::string_view path, std::shared_ptr<void> value) {
  std::lock_guard lock(state().mutex);
  Key key{type, std::string(path)};
  if (value) {
    state().provided[std::move(key)] = std::move(value);
  } else {
    state().provided.erase(key);
  }
}

}  // namespace bloc
