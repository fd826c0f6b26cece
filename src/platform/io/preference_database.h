#pragma once
// The SQLite side of the preference store: opening and checking a database file, reading a row
// and writing rows in one transaction. Only preference_store.cpp uses it.

#include <sqlite3.h>

#include <filesystem>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "platform/core/result.h"
#include "platform/io/preference_store.h"

namespace bloc::detail {

struct PreferenceDatabase {
  sqlite3* db = nullptr;
  sqlite3_stmt* get = nullptr;
  sqlite3_stmt* set = nullptr;
  sqlite3_stmt* remove = nullptr;
  sqlite3_stmt* removeAll = nullptr;
  bool readOnly = false;

  ~PreferenceDatabase();
};

enum class OpenAs {
  Writable,
  ReadOnly,
  Immutable,  // reads the main file alone, for when even a read-only open needs a disk write
};

struct Opened {
  std::unique_ptr<PreferenceDatabase> db;  // null on failure
  int code = SQLITE_OK;
  std::string message;
};

// Opens, checks and prepares one database; `name` may be ":memory:".
Opened openDatabase(const std::string& name, OpenAs as);

// Failures that say the file itself is unusable. Anything else (busy, full disk, no permission)
// is the surroundings' fault, and the file is left alone.
bool isDamage(int code);

// Renames the database and its -wal/-shm companions to a name nobody uses yet.
Result<std::filesystem::path> moveAside(const std::filesystem::path& file);

// The value under `key`, typed as it was set; nothing when absent or unreadable (logged).
std::optional<PreferenceValue> readRow(PreferenceDatabase& d, std::string_view key);

// One row set to a value, or deleted when `value` is null.
struct RowChange {
  std::string_view key;
  const PreferenceValue* value;
};

// Clears every row first if asked, then applies the changes, all in one transaction.
Status changeRows(PreferenceDatabase& d, bool clearAll, std::span<const RowChange> changes,
                  const std::string& what);

}  // namespace bloc::detail
