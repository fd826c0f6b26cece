#include "platform/io/settings.h"

#include <fstream>
#include <limits>
#include <mutex>
#include <nlohmann/json.hpp>

#include "platform/core/log.h"

namespace bloc {
namespace {

namespace fs = std::filesystem;
using nlohmann::json;

struct Loaded {
  std::mutex mutex;
  json values = json::object();
};

Loaded& loaded() {
  static Loaded l;
  return l;
}

Result<json> readObject(const fs::path& file) {
  std::ifstream in(file, std::ios::binary);
  if (!in) return failure("cannot open " + file.string());
  json parsed = json::parse(in, nullptr, false);
  if (parsed.is_discarded()) return failure(file.string() + " is not valid JSON");
  if (!parsed.is_object()) return failure(file.string() + " does not hold a JSON object");
  return parsed;
}

// The value at a dotted key, or null when any step is missing.
const json* at(const json& root, std::string_view key) {
  const json* node = &root;
  while (true) {
    const auto dot = key.find('.');
    const std::string_view step = key.substr(0, dot);
    if (!node->is_object()) return nullptr;
    const auto found = node->find(step);
    if (found == node->end()) return nullptr;
    node = &*found;
    if (dot == std::string_view::npos) return node;
    key.remove_prefix(dot + 1);
  }
}

}  // namespace

Status Settings::load(const fs::path& shippedSettings, const fs::path& userOverride) {
  Result<json> shipped = readObject(shippedSettings);
  if (!shipped) {
    Log::error("Settings: " + shipped.error());
    std::lock_guard lock(loaded().mutex);
    loaded().values = json::object();
    return failure(shipped.error());
  }
  std::error_code ec;
  if (!userOverride.empty() && fs::exists(userOverride, ec)) {
    Result<json> user = readObject(userOverride);
    if (user) {
      // A null in the override removes the shipped key, as a JSON merge patch does.
      shipped->merge_patch(*user);
    } else {
      Log::error("Settings: ignoring the override file: " + user.error());
    }
  }
  std::lock_guard lock(loaded().mutex);
  loaded().values = std::move(*shipped);
  return success();
}

std::string Settings::text(std::string_view key, std::string_view fallback) {
  std::lock_guard lock(loaded().mutex);
  const json* value = at(loaded().values, key);
  if (!value || !value->is_string()) return std::string(fallback);
  return value->get<std::string>();
}

int32_t Settings::integer(std::string_view key, int32_t fallback) {
  std::lock_guard lock(loaded().mutex);
  const json* value = at(loaded().values, key);
  if (!value || !value->is_number_integer()) return fallback;
  constexpr auto kMax = std::numeric_limits<int32_t>::max();
  constexpr auto kMin = std::numeric_limits<int32_t>::min();
  if (value->is_number_unsigned()) {
    const auto number = value->get<std::uint64_t>();
    return number <= static_cast<std::uint64_t>(kMax) ? static_cast<int32_t>(number) : fallback;
  }
  const auto number = value->get<std::int64_t>();
  return number >= kMin && number <= kMax ? static_cast<int32_t>(number) : fallback;
}

std::vector<std::string> Settings::texts(std::string_view key) {
  std::lock_guard lock(loaded().mutex);
  const json* value = at(loaded().values, key);
  std::vector<std::string> result;
  if (!value || !value->is_array()) return result;
  for (const json& entry : *value) {
    if (entry.is_string()) result.push_back(entry.get<std::string>());
  }
  return result;
}

}  // namespace bloc
