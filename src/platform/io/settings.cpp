/*
 * Loads a shipped JSON object, merges a user's file over it and answers typed lookups by dotted
 * key. Reading, checking and merging run with no lock held; the result is then swapped into one
 * shared value under a mutex. Each lookup takes the same mutex and returns a copy. Lookups before
 * any load find an empty object and so give their fallbacks or an empty list.
 */
#include "platform/io/settings.h"

#include <algorithm>
#include <exception>
#include <limits>
#include <mutex>
#include <nlohmann/json.hpp>
#include <set>

#include "platform/core/log.h"
#include "platform/io/file_read.h"
#include "platform/io/shipped_files.h"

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

// Far more than a settings file needs; a bigger or deeper file is refused before it is parsed,
// so it can neither fill memory nor exhaust the stack of the recursive parts of the JSON library.
constexpr std::uintmax_t kMaxBytes = 1u << 20;
// The outermost object counts as level 1, and level 32 is still accepted.
constexpr int kMaxDepth = 32;

// The deepest nesting of arrays and objects, counted outside strings.
int nestingDepth(std::string_view text) {
  int depth = 0, deepest = 0;
  bool inString = false, escaped = false;
  for (char ch : text) {
    if (inString) {
      // The character after a backslash is skipped whatever it is: \" does not end the string,
      // while in \\" the second backslash is used up and the quote does.
      if (escaped)
        escaped = false;
      else if (ch == '\\')
        escaped = true;
      else if (ch == '"')
        inString = false;
    } else if (ch == '"') {
      inString = true;
    } else if (ch == '[' || ch == '{') {
      deepest = std::max(deepest, ++depth);
    } else if (ch == ']' || ch == '}') {
      --depth;
    }
  }
  return deepest;
}

Result<json> parseObject(const std::string& text, const std::string& name) {
  if (nestingDepth(text) > kMaxDepth) {
    return failure(name + " nests deeper than " + std::to_string(kMaxDepth) + " levels");
  }
  try {
    // With exceptions switched off, a syntax error comes back as a discarded value; the catch
    // below is for what can still be thrown, such as running out of memory.
    json parsed = json::parse(text, nullptr, false);
    if (parsed.is_discarded()) return failure(name + " is not valid JSON");
    if (!parsed.is_object()) return failure(name + " does not hold a JSON object");
    return parsed;
  } catch (const std::exception& e) {
    return failure(name + " cannot be read: " + e.what());
  }
}

Result<json> readObject(const fs::path& file) {
  const std::string name = file.string();
  Result<std::uintmax_t> size = readableFileSize(file);
  if (!size) return failure(size.error());
  // Checked before the buffer is allocated; a file of exactly 1048576 bytes still passes.
  if (*size > kMaxBytes) {
    return failure(name + " is " + std::to_string(*size) + " bytes, more than the " +
                   std::to_string(kMaxBytes) + " a settings file may have");
  }
  std::string text(static_cast<std::size_t>(*size), '\0');
  if (Status read = readWholeFile(file, text.data(), *size); !read) return failure(read.error());
  return parseObject(text, name);
}

Result<json> readShippedObject(std::string_view shippedName) {
  const std::string name(shippedName);
  Result<std::string> text = ShippedFiles::readText(shippedName);
  if (!text) return failure(text.error());
  if (text->size() > kMaxBytes) {
    return failure(name + " is " + std::to_string(text->size()) + " bytes, more than the " +
                   std::to_string(kMaxBytes) + " a settings file may have");
  }
  return parseObject(*text, name);
}

// A key that is there but of another type is a mistake in the file: said once per key.
void wrongType(std::string_view key, const char* wanted) {
  // The set has no lock of its own: callers hold the mutex of loaded(). A key stays in it for the
  // whole run, so it is not reported again after a new load or when read as another type.
  static std::set<std::string, std::less<>> told;
  if (!told.insert(std::string(key)).second) return;
  Log::error("Settings: \"" + std::string(key) + "\" is not " + wanted + "; the built-in value is used");
}

// The value at a dotted key, or null when any step is missing.
const json* at(const json& root, std::string_view key) {
  // For "addresses.storePage" the first step is "addresses", the 10 characters up to and including
  // the dot are dropped, and "storePage" is the last step. Each step must be an object member, so
  // lists cannot be indexed. The result points into root and holds only while root is unchanged.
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

Status merge(Result<json> shipped, const fs::path& userOverride) {
  // Without shipped settings the override is not used either: the old values are dropped and
  // lookups give their fallbacks.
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
      try {
        shipped->merge_patch(*user);
      } catch (const std::exception& e) {
        Log::error(std::string("Settings: ignoring the override file: ") + e.what());
      }
    } else {
      Log::error("Settings: ignoring the override file: " + user.error());
    }
  }
  std::lock_guard lock(loaded().mutex);
  loaded().values = std::move(*shipped);
  return success();
}

}  // namespace

Status Settings::load(const fs::path& shippedSettings, const fs::path& userOverride) {
  return merge(readObject(shippedSettings), userOverride);
}

Status Settings::loadShipped(const fs::path& userOverride) {
  return merge(readShippedObject("settings.json"), userOverride);
}

std::string Settings::text(std::string_view key, std::string_view fallback) {
  std::lock_guard lock(loaded().mutex);
  const json* value = at(loaded().values, key);
  if (!value) return std::string(fallback);
  if (!value->is_string()) {
    wrongType(key, "text");
    return std::string(fallback);
  }
  return value->get<std::string>();
}

int32_t Settings::integer(std::string_view key, int32_t fallback) {
  std::lock_guard lock(loaded().mutex);
  const json* value = at(loaded().values, key);
  if (!value) return fallback;
  if (!value->is_number_integer()) {
    wrongType(key, "a whole number");
    return fallback;
  }
  constexpr auto kMax = std::numeric_limits<int32_t>::max();
  constexpr auto kMin = std::numeric_limits<int32_t>::min();
  // The parser stores 5 as unsigned and -5 as signed. Each is compared in its own type, as
  // 18446744073709551615 read as signed would turn into -1 and pass the range check; here it gives
  // the fallback, as does 3000000000.
  if (value->is_number_unsigned()) {
    const auto number = value->get<std::uint64_t>();
    if (number <= static_cast<std::uint64_t>(kMax)) return static_cast<int32_t>(number);
    wrongType(key, "a 32-bit whole number");
    return fallback;
  }
  const auto number = value->get<std::int64_t>();
  if (number >= kMin && number <= kMax) return static_cast<int32_t>(number);
  wrongType(key, "a 32-bit whole number");
  return fallback;
}

std::vector<std::string> Settings::texts(std::string_view key) {
  std::lock_guard lock(loaded().mutex);
  const json* value = at(loaded().values, key);
  std::vector<std::string> result;
  if (!value) return result;
  if (!value->is_array()) {
    wrongType(key, "a list");
    return result;
  }
  for (const json& entry : *value) {
    // Entries that are not text are skipped and the rest keep their order: ["a", 1, "b"] gives "a"
    // and "b".
    if (entry.is_string())
      result.push_back(entry.get<std::string>());
    else
      wrongType(key, "a list of texts only");
  }
  return result;
}

}  // namespace bloc
