#include "platform/io/preference_database.h"

#include <algorithm>
#include <array>
#include <ctime>
#include <limits>
#include <system_error>
#include <tuple>
#include <vector>

#include "platform/core/log.h"

namespace bloc::detail {
namespace {

namespace fs = std::filesystem;

// Each row records the type it was set with, so reading it as another type gives the default.
enum Kind : int { kInt = 0, kFloat = 1, kText = 2 };

constexpr const char* kSchema =
    "CREATE TABLE IF NOT EXISTS prefs("
    "key TEXT PRIMARY KEY NOT NULL, kind INTEGER NOT NULL, value) WITHOUT ROWID";

std::string utcStamp() {
  std::time_t now = std::time(nullptr);
  std::tm parts{};
  gmtime_r(&now, &parts);
  std::array<char, 32> text{};
  std::strftime(text.data(), text.size(), "%Y%m%d-%H%M%S", &parts);
  return text.data();
}

fs::path withSuffix(const fs::path& file, std::string_view suffix) {
  return fs::path(file.string() + std::string(suffix));
}

bool anyExists(const fs::path& base) {
  std::error_code ec;
  return fs::exists(base, ec) || fs::exists(withSuffix(base, "-wal"), ec) ||
         fs::exists(withSuffix(base, "-shm"), ec);
}

Opened fail(Opened& a, int code, std::string message) {
  a.db.reset();
  a.code = code;
  a.message = std::move(message);
  return std::move(a);
}

// The error of the call that just failed, read before any later call can clear it.
Opened fail(Opened& a) {
  const int code = sqlite3_errcode(a.db->db);
  return fail(a, code == SQLITE_OK ? SQLITE_ERROR : code, sqlite3_errmsg(a.db->db));
}

bool prepare(sqlite3* db, const char* sql, sqlite3_stmt*& statement) {
  return sqlite3_prepare_v3(db, sql, -1, SQLITE_PREPARE_PERSISTENT, &statement, nullptr) == SQLITE_OK;
}

void setPersistentWal(sqlite3* db, bool on) {
  int flag = on ? 1 : 0;
  sqlite3_file_control(db, "main", SQLITE_FCNTL_PERSIST_WAL, &flag);
}

enum class Table { Ours, Missing, Foreign };

// A table of the same name but other columns would take our rows wrongly or not at all.
Table prefsTable(sqlite3* db) {
  using Column = std::tuple<std::string, std::string, int, int>;  // name, type, not null, key
  const std::vector<Column> expected{{"key", "TEXT", 1, 1}, {"kind", "INTEGER", 1, 0}, {"value", "", 0, 0}};
  sqlite3_stmt* info = nullptr;
  if (!prepare(db, "PRAGMA table_info(prefs)", info)) return Table::Foreign;
  std::vector<Column> found;
  while (sqlite3_step(info) == SQLITE_ROW) {
    auto text = [&](int column) {
      const auto* t = sqlite3_column_text(info, column);
      return std::string(t ? reinterpret_cast<const char*>(t) : "");
    };
    found.emplace_back(text(1), text(2), sqlite3_column_int(info, 3), sqlite3_column_int(info, 5));
  }
  sqlite3_finalize(info);
  if (found.empty()) return Table::Missing;
  return found == expected ? Table::Ours : Table::Foreign;
}

// Escapes what a URI would read as its own syntax.
std::string uriPath(std::string_view path) {
  std::string out;
  for (char ch : path) {
    if (ch == '%' || ch == '?' || ch == '#') {
      static constexpr char hex[] = "0123456789ABCDEF";
      out += '%';
      out += hex[static_cast<unsigned char>(ch) >> 4];
      out += hex[ch & 15];
    } else {
      out += ch;
    }
  }
  return out;
}

// An empty view may have no data pointer, which SQLite would take for NULL.
void bindText(sqlite3_stmt* statement, int index, std::string_view text) {
  sqlite3_bind_text64(statement, index, text.empty() ? "" : text.data(), text.size(), SQLITE_STATIC,
                      SQLITE_UTF8);
}

void bindValue(sqlite3_stmt* s, const PreferenceValue& value) {
  if (auto i = std::get_if<int32_t>(&value)) {
    sqlite3_bind_int(s, 2, kInt);
    sqlite3_bind_int64(s, 3, *i);
  } else if (auto f = std::get_if<float>(&value)) {
    sqlite3_bind_int(s, 2, kFloat);
    sqlite3_bind_double(s, 3, static_cast<double>(*f));
  } else {
    sqlite3_bind_int(s, 2, kText);
    bindText(s, 3, std::get<std::string>(value));
  }
}

// Runs one prepared statement and leaves it ready for the next use.
bool step(sqlite3_stmt* statement) {
  const int rc = sqlite3_step(statement);
  sqlite3_reset(statement);
  sqlite3_clear_bindings(statement);
  return rc == SQLITE_DONE;
}

}  // namespace

PreferenceDatabase::~PreferenceDatabase() {
  for (sqlite3_stmt* s : {get, set, remove, removeAll}) sqlite3_finalize(s);
  sqlite3_close_v2(db);
}

bool isDamage(int code) {
  switch (code & 0xff) {
    case SQLITE_NOTADB:
    case SQLITE_CORRUPT:
    case SQLITE_CANTOPEN:
    case SQLITE_FORMAT:
    case SQLITE_ERROR:  // an unexpected schema
      return true;
    default:
      return false;
  }
}

Result<fs::path> moveAside(const fs::path& file) {
  const std::string base = file.string() + ".corrupt-" + utcStamp();
  fs::path target = base;
  for (int counter = 2; anyExists(target); ++counter) target = base + "-" + std::to_string(counter);

  std::error_code ec;
  fs::rename(file, target, ec);
  if (ec) return failure("cannot rename it: " + ec.message());
  // A stale -wal left beside a fresh database would be replayed into it, so this must work too.
  for (std::string_view companion : {"-wal", "-shm"}) {
    const fs::path from = withSuffix(file, companion);
    if (!fs::exists(from, ec)) continue;
    fs::rename(from, withSuffix(target, companion), ec);
    if (ec) return failure("cannot rename " + from.string() + ": " + ec.message());
  }
  return target;
}

Opened openDatabase(const std::string& name, OpenAs as) {
  Opened a;
  a.db = std::make_unique<PreferenceDatabase>();
  auto& d = *a.db;
  // Our own mutex serialises calls, so SQLite's is not needed.
  int flags = SQLITE_OPEN_NOMUTEX;
  std::string target = name;
  if (as == OpenAs::Writable) {
    flags |= SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE;
  } else {
    flags |= SQLITE_OPEN_READONLY;
    if (as == OpenAs::Immutable) {
      flags |= SQLITE_OPEN_URI;
      target = "file:" + uriPath(name) + "?immutable=1";
    }
  }
  d.readOnly = as != OpenAs::Writable;
  if (sqlite3_open_v2(target.c_str(), &d.db, flags, nullptr) != SQLITE_OK) {
    if (!d.db) return fail(a, SQLITE_NOMEM, "out of memory");
    return fail(a);
  }
  // SQLite quietly opens a file it may not write for reading only; every write would then fail.
  if (as == OpenAs::Writable && sqlite3_db_readonly(d.db, "main") == 1) {
    return fail(a, SQLITE_READONLY, "the file is read-only");
  }
  // Another process (a second game window, a test's child) may hold the write lock briefly.
  sqlite3_busy_timeout(d.db, 5000);
  // Until the file has passed its checks, closing must not delete a -wal file that came with it:
  // a damaged store is moved aside whole.
  setPersistentWal(d.db, true);

  sqlite3_stmt* check = nullptr;
  if (!prepare(d.db, "PRAGMA quick_check(1)", check)) return fail(a);
  const int rc = sqlite3_step(check);
  const auto* verdict = rc == SQLITE_ROW ? sqlite3_column_text(check, 0) : nullptr;
  std::string verdictText = verdict ? reinterpret_cast<const char*>(verdict) : "";
  std::replace(verdictText.begin(), verdictText.end(), '\n', ' ');
  if (rc != SQLITE_ROW) {
    Opened failed = fail(a);
    sqlite3_finalize(check);
    return failed;
  }
  sqlite3_finalize(check);
  if (verdictText != "ok") return fail(a, SQLITE_CORRUPT, "integrity check failed: " + verdictText);

  // Checked before anything is written, so a file that is not ours is moved aside unchanged.
  const Table table = prefsTable(d.db);
  if (table == Table::Foreign) return fail(a, SQLITE_ERROR, "the table \"prefs\" has columns of its own");
  if (as == OpenAs::Writable) {
    // WAL with full sync: a committed statement survives a crash or power loss.
    for (const char* sql : {"PRAGMA journal_mode=WAL", "PRAGMA synchronous=FULL", kSchema}) {
      if (sqlite3_exec(d.db, sql, nullptr, nullptr, nullptr) != SQLITE_OK) return fail(a);
    }
    if (!prepare(d.db, "REPLACE INTO prefs(key, kind, value) VALUES(?1, ?2, ?3)", d.set) ||
        !prepare(d.db, "DELETE FROM prefs WHERE key = ?1", d.remove) ||
        !prepare(d.db, "DELETE FROM prefs", d.removeAll)) {
      return fail(a);
    }
  } else if (table == Table::Missing) {
    // A file that was never written to yet holds no table: it reads as empty.
    setPersistentWal(d.db, false);
    return a;
  }
  if (!prepare(d.db, "SELECT kind, value FROM prefs WHERE key = ?1", d.get)) return fail(a);
  setPersistentWal(d.db, false);
  return a;
}

std::optional<PreferenceValue> readRow(PreferenceDatabase& d, std::string_view key) {
  if (!d.get) return std::nullopt;
  sqlite3_stmt* s = d.get;
  bindText(s, 1, key);
  std::optional<PreferenceValue> value;
  const int rc = sqlite3_step(s);
  if (rc == SQLITE_ROW) {
    switch (sqlite3_column_int(s, 0)) {
      case kInt:
        value = static_cast<int32_t>(sqlite3_column_int64(s, 1));
        break;
      case kFloat:
        // SQLite keeps a NaN as NULL.
        value = sqlite3_column_type(s, 1) == SQLITE_NULL ? std::numeric_limits<float>::quiet_NaN()
                                                         : static_cast<float>(sqlite3_column_double(s, 1));
        break;
      case kText: {
        const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(s, 1));
        const int size = sqlite3_column_bytes(s, 1);
        value = text ? std::string(text, static_cast<std::size_t>(size)) : std::string();
        break;
      }
      default:
        break;
    }
  } else if (rc != SQLITE_DONE) {
    Log::error("Preference store: reading \"" + std::string(key) + "\" failed: " + sqlite3_errmsg(d.db));
  }
  sqlite3_reset(s);
  sqlite3_clear_bindings(s);
  return value;
}

Status changeRows(PreferenceDatabase& d, bool clearAll, std::span<const RowChange> changes,
                  const std::string& what) {
  std::string message = "the file is open for reading only";
  if (!d.readOnly) {
    const bool grouped = clearAll + changes.size() > 1;
    bool ok = !grouped || sqlite3_exec(d.db, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr) == SQLITE_OK;
    if (ok && clearAll) ok = step(d.removeAll);
    for (std::size_t i = 0; ok && i < changes.size(); ++i) {
      const RowChange& change = changes[i];
      sqlite3_stmt* s = change.value ? d.set : d.remove;
      bindText(s, 1, change.key);
      if (change.value) bindValue(s, *change.value);
      ok = step(s);
    }
    if (ok && grouped) ok = sqlite3_exec(d.db, "COMMIT", nullptr, nullptr, nullptr) == SQLITE_OK;
    if (ok) return success();
    message = sqlite3_errmsg(d.db);
    if (grouped && !sqlite3_get_autocommit(d.db)) sqlite3_exec(d.db, "ROLLBACK", nullptr, nullptr, nullptr);
  }
  std::string text = "Preference store: " + what + " failed: " + message;
  Log::error(text);
  return failure(std::move(text));
}

}  // namespace bloc::detail
