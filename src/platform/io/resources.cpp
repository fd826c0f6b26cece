#include "platform/io/resources.h"

#include <algorithm>
#include <exception>
#include <map>
#include <mutex>
#include <string>
#include <utility>

#include "platform/core/log.h"
#include "platform/io/shipped_files.h"

namespace bloc {
namespace {

using Key = std::pair<std::type_index, std::string>;

struct State {
  std::mutex mutex;
  std::map<std::type_index, std::function<std::shared_ptr<void>(const std::string&)>> loaders;
  // What was loaded from the shipped files of that generation.
  std::map<Key, std::shared_ptr<void>> loaded;
  std::uint64_t loadedGeneration = 0;
  std::map<Key, std::shared_ptr<void>> provided;
};

State& state() {
  static State s;
  return s;
}

constexpr std::string_view kFolder = "resources/";

// Objects loaded from other shipped files would no longer match what a load gives.
void forgetOtherGenerations(State& s) {
  const std::uint64_t generation = ShippedFiles::generation();
  if (s.loadedGeneration == generation) return;
  s.loaded.clear();
  s.loadedGeneration = generation;
}

}  // namespace

std::optional<std::string> Resources::find(std::string_view path) {
  const std::string exact = std::string(kFolder) + std::string(path);
  if (ShippedFiles::contains(exact)) return exact;
  // The index holds only clean names, so a path that would leave the folder matches none.
  const std::string stem = exact + ".";
  for (const std::string& name : ShippedFiles::namesStartingWith(stem)) {
    const std::string_view extension = std::string_view(name).substr(stem.size());
    if (!extension.empty() && extension.find_first_of("./") == std::string_view::npos) return name;
  }
  return std::nullopt;
}

std::optional<std::vector<std::uint8_t>> Resources::bytes(std::string_view path) {
  const auto name = find(path);
  if (!name) return std::nullopt;
  Result<std::vector<std::uint8_t>> data = ShippedFiles::read(*name);
  if (!data) {
    Log::error("Resources: " + data.error());
    return std::nullopt;
  }
  return std::move(data).value();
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
    forgetOtherGenerations(s);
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
    Log::error("Resources: loading " + *file + " failed: " + e.what());
  }
  if (!value) return nullptr;
  std::lock_guard lock(state().mutex);
  forgetOtherGenerations(state());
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
