#pragma once
// The device's persistent key-value store of whole numbers, floats and text, each read with a
// default. A value is on disk when its set call returns, unless the store is holding writes
// (see canSave).

#include <cstdint>
#include <filesystem>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "platform/core/result.h"

namespace bloc {

namespace detail {
struct PreferenceDatabase;  // the SQLite connection and its statements, kept out of this header
}

using PreferenceValue = std::variant<int32_t, float, std::string>;

// A value to store under a key; no value deletes the key.
struct PreferenceWrite {
  std::string key;
  std::optional<PreferenceValue> value;
};

class PreferenceStore {
 public:
  // What the player should be told about the store, each at most once per store.
  enum class Notice {
    CannotSave,  // the file cannot be written (full disk, read-only): progress is not kept yet
    MovedAside,  // the file was damaged, moved aside and replaced by an empty one
  };

  // Never fails. A database that is damaged or has a schema of its own is renamed aside (with
  // its -wal and -shm files, never deleted) and a fresh one is made. A database that cannot be
  // written (full disk, read-only) is opened for reading: saved values still read back, new
  // values are held in memory and written as soon as the file takes writes again, tried on each
  // later write. If no file can be read at all, the store starts empty in memory and still tries
  // the file on each write. Every fallback is logged.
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
  // type replaces it. While the store holds writes, each succeeds in memory.
  Status setInt(std::string_view key, int32_t value);
  Status setFloat(std::string_view key, float value);
  Status setString(std::string_view key, std::string_view value);
  // Every value or none, in one transaction: a crash never leaves some of them written. A write
  // without a value deletes its key, in the same transaction.
  Status setAll(std::span<const PreferenceWrite> writes);
  Status deleteKey(std::string_view key);
  Status deleteAll();

  // Moves every committed value from the write-ahead log into the database file itself, so the
  // file alone holds them (before the app ends or the file is copied).
  Status flush();

  // The database file in use; empty when the store lives in memory.
  const std::filesystem::path& file() const;
  // False while writes are held in memory because the file cannot take them.
  bool canSave() const;
  // Where a damaged file was moved at opening; empty if it was not.
  const std::filesystem::path& movedAsideTo() const;
  // Notices not taken before, oldest first.
  std::vector<Notice> takeNotices();

 private:
  // A held write: a value, or nothing for a deleted key.
  using Held = std::optional<PreferenceValue>;

  PreferenceStore(std::unique_ptr<detail::PreferenceDatabase> db, std::filesystem::path file);
  Status apply(std::span<const PreferenceWrite> writes, const std::string& what);
  Status hold(std::span<const PreferenceWrite> writes);
  Status remove(std::string_view key);
  // Under the lock: true when the file takes writes again and every held write is in it.
  bool tryWritable();
  const Held* held(std::string_view key) const;

  mutable std::mutex mutex_;                        // the prepared statements are shared by every caller
  std::unique_ptr<detail::PreferenceDatabase> db_;  // null only if even memory failed
  std::filesystem::path file_;
  std::filesystem::path wanted_;  // the file asked for, written to once it can be
  std::filesystem::path movedAside_;
  bool holding_ = false;
  bool clearHeld_ = false;  // a deleteAll while holding: the file's values read as gone
  std::map<std::string, Held, std::less<>> held_;
  bool retryLogged_ = false;
  std::vector<Notice> notices_;
};

}  // namespace bloc
