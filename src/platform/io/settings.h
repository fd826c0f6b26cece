#pragma once
// Product settings (addresses, ad units, other apps): a shipped JSON file with a per-user
// override file merged over it key by key. Keys are dotted paths, e.g. "addresses.storePage".

#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/result.h"

namespace bloc {

class Settings {
 public:
  // Replaces the current settings with the shipped file "settings.json" and the override over
  // it. A missing or broken shipped file is an error and leaves nothing loaded. The override may
  // be missing; a broken one is logged and ignored.
  static Status loadShipped(const std::filesystem::path& userOverride);
  // The same with settings from a file of one's own (tools, tests).
  static Status load(const std::filesystem::path& shippedSettings, const std::filesystem::path& userOverride);

  // Each gives the fallback when the key is missing or holds another type.
  static std::string text(std::string_view key, std::string_view fallback = {});
  static int32_t integer(std::string_view key, int32_t fallback = 0);
  // The text entries of a list; empty when the key is missing or not a list.
  static std::vector<std::string> texts(std::string_view key);
};

}  // namespace bloc
