#pragma once
// The device's persistent key-value store of whole numbers, floats and text, each read with a
// default. A value is on disk when its set call returns.

#include <cstdint>
#include <filesystem>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>

#include "platform/core/result.h"

namespace bloc {

namespace detail {
struct PreferenceDatabase;  // the SQLite connection and its statements, kept out of this header
}

class PreferenceStore {
 public:
  // Never fails. A database that cannot be opened or is corrupt is renamed aside (with its -wal
  // and -shm files, never deleted) and a fresh one is made; if no file can be made at all, the
  // store lives in memory for this run. Either way an error is logged.
  static std::unique_ptr<PreferenceStore> open(const std::filesystem::path& file);
  static std::unique_ptr<PreferenceStore> openInMemory();

  ~PreferenceStore();
  PreferenceStore(const PreferenceStore&) = delete;
  PreferenceStore& operator=(const PreferenceStore&) = delete;

  // A key holds one type; reading it as another type gives the fallback.
  int32_t getInt(std::string_view key, int32_t fallback = 0) const;
  float getFloat(std::string_view key, float fallback = 0.0f) const;
  std::string getString(std::string_view key, std::string_view fallback = {}) const;
  bool hasKey(std::string_view key) const;

  // A failed write is logged and returned; the previous value stays. Setting a key to another
  // type replaces it.
  Status setInt(std::string_view key, int32_t value);
  Status setFloat(std::string_view key, float value);
  Status setString(std::string_view key, std::string_view value);
  Status deleteKey(std::string_view key);
  Status deleteAll();

  // Moves every committed value from the write-ahead log into the database file itself, so the
  // file alone holds them (before the app ends or the file is copied).
  Status flush();

  // The database file in use; empty when the store lives in memory.
  const std::filesystem::path& file() const;

 private:
  PreferenceStore(std::unique_ptr<detail::PreferenceDatabase> db, std::filesystem::path file);

  mutable std::mutex mutex_;                        // the prepared statements are shared by every caller
  std::unique_ptr<detail::PreferenceDatabase> db_;  // null only if even memory failed
  std::filesystem::path file_;
};

}  // namespace bloc
