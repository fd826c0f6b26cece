#pragma once
// The process-wide preference store that game code reads and writes by key.

#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <string_view>

#include "platform/core/result.h"
#include "platform/io/preference_store.h"

namespace bloc {

class Prefs {
 public:
  // Installs the store every call below forwards to. Without one, the first call opens an
  // in-memory store and logs an error, so a forgotten set-up loses values but never crashes.
  static void use(std::unique_ptr<PreferenceStore> store);
  static PreferenceStore& store();

  static int32_t getInt(std::string_view key, int32_t fallback = 0);
  static float getFloat(std::string_view key, float fallback = 0.0f);
  static std::string getString(std::string_view key, std::string_view fallback = {});
  static bool hasKey(std::string_view key);
  static Status setInt(std::string_view key, int32_t value);
  static Status setFloat(std::string_view key, float value);
  static Status setString(std::string_view key, std::string_view value);
  static Status setAll(std::span<const PreferenceWrite> writes);
  static Status deleteKey(std::string_view key);
  static Status deleteAll();
  static Status flush();
};

}  // namespace bloc
