#include "platform/io/preference_store.h"

#include <sqlite3.h>

#include <algorithm>
#include <array>
#include <ctime>
#include <limits>
#include <system_error>

#include "platform/core/log.h"

namespace bloc {
namespace {

namespace fs = std::filesystem;

// Each row records the type it was set with, so reading it as another type gives the default.
enum Kind : int { kInt = 0, kFloat = 1, kText = 2 };

constexpr const char* kSchema =
    "CREATE TABLE IF NOT EXISTS prefs("
    "key TEXT PRIMARY KEY NOT NULL, kind INTEGER NOT NULL, value) WITHOUT ROWID";

// Failures that say the file itself is unusable. Anything else (busy, full disk, no permission)
// is the surroundings' fault, and the file is left alone.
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

// Renames the database and its -wal/-shm companions to a name nobody uses yet.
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

}  // namespace

namespace detail {

struct PreferenceDatabase {
  sqlite3* db = nullptr;
  sqlite3_stmt* get = nullptr;
  sqlite3_stmt* set = nullptr;
  sqlite3_stmt* remove = nullptr;
  sqlite3_stmt* removeAll = nullptr;

  ~PreferenceDatabase() {
    for (sqlite3_stmt* s : {get, set, remove, removeAll}) sqlite3_finalize(s);
    sqlite3_close_v2(db);
  }
};

}  // namespace detail

namespace {

using detail::PreferenceDatabase;

struct Attempt {
  std::unique_ptr<PreferenceDatabase> db;
  int code = SQLITE_OK;
  std::string message;
};

Attempt fail(Attempt& a, int code, std::string message) {
  a.db.reset();
  a.code = code;
  a.message = std::move(message);
  return std::move(a);
}

Attempt fail(Attempt& a) {
  const int code = sqlite3_errcode(a.db->db);
  return fail(a, code, sqlite3_errmsg(a.db->db));
}

sqlite3_stmt* prepare(sqlite3* db, const char* sql) {
  sqlite3_stmt* statement = nullptr;
  sqlite3_prepare_v3(db, sql, -1, SQLITE_PREPARE_PERSISTENT, &statement, nullptr);
  return statement;
}

void setPersistentWal(sqlite3* db, bool on) {
  int flag = on ? 1 : 0;
  sqlite3_file_control(db, "main", SQLITE_FCNTL_PERSIST_WAL, &flag);
}

// Opens, checks and prepares one database; `name` may be ":memory:".
Attempt attempt(const std::string& name) {
  Attempt a;
  a.db = std::make_unique<PreferenceDatabase>();
  auto& d = *a.db;
  // Our own mutex serialises calls, so SQLite's is not needed.
  if (sqlite3_open_v2(name.c_str(), &d.db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX,
                      nullptr) != SQLITE_OK) {
    if (!d.db) return fail(a, SQLITE_NOMEM, "out of memory");
    return fail(a);
  }
  // Another process (a second game window, a test's child) may hold the write lock briefly.
  sqlite3_busy_timeout(d.db, 5000);
  // Until the file has passed its checks, closing must not delete a -wal file that came with it:
  // a damaged store is moved aside whole.
  setPersistentWal(d.db, true);

  sqlite3_stmt* check = prepare(d.db, "PRAGMA quick_check(1)");
  if (!check) return fail(a);
  const int rc = sqlite3_step(check);
  const auto* verdict = rc == SQLITE_ROW ? sqlite3_column_text(check, 0) : nullptr;
  std::string verdictText = verdict ? reinterpret_cast<const char*>(verdict) : "";
  std::replace(verdictText.begin(), verdictText.end(), '\n', ' ');
  sqlite3_finalize(check);
  if (rc != SQLITE_ROW) return fail(a);
  if (verdictText != "ok") return fail(a, SQLITE_CORRUPT, "integrity check failed: " + verdictText);

  // WAL with full sync: a committed statement survives a crash or power loss.
  if (sqlite3_exec(d.db, "PRAGMA journal_mode=WAL", nullptr, nullptr, nullptr) != SQLITE_OK ||
      sqlite3_exec(d.db, "PRAGMA synchronous=FULL", nullptr, nullptr, nullptr) != SQLITE_OK ||
      sqlite3_exec(d.db, kSchema, nullptr, nullptr, nullptr) != SQLITE_OK) {
    return fail(a);
  }
  d.get = prepare(d.db, "SELECT kind, value FROM prefs WHERE key = ?1");
  d.set = prepare(d.db, "REPLACE INTO prefs(key, kind, value) VALUES(?1, ?2, ?3)");
  d.remove = prepare(d.db, "DELETE FROM prefs WHERE key = ?1");
  d.removeAll = prepare(d.db, "DELETE FROM prefs");
  if (!d.get || !d.set || !d.remove || !d.removeAll) return fail(a);
  setPersistentWal(d.db, false);
  return a;
}

// An empty view may have no data pointer, which SQLite would take for NULL.
void bindText(sqlite3_stmt* statement, int index, std::string_view text) {
  sqlite3_bind_text64(statement, index, text.empty() ? "" : text.data(), text.size(), SQLITE_STATIC,
                      SQLITE_UTF8);
}

// One row looked up by key; the statement is reset when this goes away.
class Lookup {
 public:
  Lookup(PreferenceDatabase* d, std::string_view key) : statement_(d ? d->get : nullptr) {
    if (!statement_) return;
    bindText(statement_, 1, key);
    const int rc = sqlite3_step(statement_);
    found_ = rc == SQLITE_ROW;
    if (rc != SQLITE_ROW && rc != SQLITE_DONE) {
      Log::error("Preference store: reading \"" + std::string(key) + "\" failed: " + sqlite3_errmsg(d->db));
    }
  }
  ~Lookup() {
    if (!statement_) return;
    sqlite3_reset(statement_);
    sqlite3_clear_bindings(statement_);
  }
  Lookup(const Lookup&) = delete;
  Lookup& operator=(const Lookup&) = delete;

  bool found() const { return found_; }
  bool is(Kind kind) const { return found_ && sqlite3_column_int(statement_, 0) == kind; }
  sqlite3_stmt* row() const { return statement_; }

 private:
  sqlite3_stmt* statement_;
  bool found_ = false;
};

// Binds and runs one prepared write: one statement is one transaction.
template <class Bind>
Status write(PreferenceDatabase* d, sqlite3_stmt* PreferenceDatabase::*which, const std::string& what,
             Bind bind) {
  std::string message = "no database";
  if (d) {
    sqlite3_stmt* statement = d->*which;
    bind(statement);
    const int rc = sqlite3_step(statement);
    if (rc != SQLITE_DONE) message = sqlite3_errmsg(d->db);
    sqlite3_reset(statement);
    sqlite3_clear_bindings(statement);
    if (rc == SQLITE_DONE) return success();
  }
  std::string text = "Preference store: " + what + " failed: " + message;
  Log::error(text);
  return failure(std::move(text));
}

template <class Bind>
Status setRow(PreferenceDatabase* d, std::string_view key, Kind kind, Bind bindValue) {
  return write(d, &PreferenceDatabase::set, "setting \"" + std::string(key) + "\"", [&](sqlite3_stmt* s) {
    bindText(s, 1, key);
    sqlite3_bind_int(s, 2, kind);
    bindValue(s);
  });
}

}  // namespace

std::unique_ptr<PreferenceStore> PreferenceStore::open(const fs::path& file) {
  std::error_code ec;
  if (file.has_parent_path()) fs::create_directories(file.parent_path(), ec);

  Attempt first = attempt(file.string());
  if (first.db) {
    return std::unique_ptr<PreferenceStore>(new PreferenceStore(std::move(first.db), file));
  }

  const std::string name = file.string();
  const std::string inMemory = "; preferences are kept in memory for this run";
  if (!isDamage(first.code) || !fs::exists(file, ec)) {
    Log::error("Preference store " + name + " cannot be opened: " + first.message + inMemory);
    return openInMemory();
  }
  Result<fs::path> aside = moveAside(file);
  if (!aside) {
    Log::error("Preference store " + name + " is unusable (" + first.message + ") and " + aside.error() +
               inMemory);
    return openInMemory();
  }
  Log::error("Preference store " + name + " was unusable (" + first.message + "); moved it to " +
             aside->string() + " and started a fresh one");
  Attempt fresh = attempt(name);
  if (fresh.db) {
    return std::unique_ptr<PreferenceStore>(new PreferenceStore(std::move(fresh.db), file));
  }
  Log::error("Preference store " + name + " cannot be created: " + fresh.message + inMemory);
  return openInMemory();
}

std::unique_ptr<PreferenceStore> PreferenceStore::openInMemory() {
  Attempt a = attempt(":memory:");
  if (!a.db) Log::error("Preference store: even an in-memory database failed: " + a.message);
  return std::unique_ptr<PreferenceStore>(new PreferenceStore(std::move(a.db), {}));
}

PreferenceStore::PreferenceStore(std::unique_ptr<PreferenceDatabase> db, fs::path file)
    : db_(std::move(db)), file_(std::move(file)) {}

PreferenceStore::~PreferenceStore() = default;

Status PreferenceStore::flush() {
  std::lock_guard lock(mutex_);
  if (!db_ || file_.empty()) return success();
  if (sqlite3_wal_checkpoint_v2(db_->db, nullptr, SQLITE_CHECKPOINT_TRUNCATE, nullptr, nullptr) !=
      SQLITE_OK) {
    return failure(std::string("Preference store: flushing failed: ") + sqlite3_errmsg(db_->db));
  }
  return success();
}

int32_t PreferenceStore::getInt(std::string_view key, int32_t fallback) const {
  std::lock_guard lock(mutex_);
  Lookup found(db_.get(), key);
  if (!found.is(kInt)) return fallback;
  return static_cast<int32_t>(sqlite3_column_int64(found.row(), 1));
}

float PreferenceStore::getFloat(std::string_view key, float fallback) const {
  std::lock_guard lock(mutex_);
  Lookup found(db_.get(), key);
  if (!found.is(kFloat)) return fallback;
  // SQLite keeps a NaN as NULL.
  if (sqlite3_column_type(found.row(), 1) == SQLITE_NULL) {
    return std::numeric_limits<float>::quiet_NaN();
  }
  return static_cast<float>(sqlite3_column_double(found.row(), 1));
}

std::string PreferenceStore::getString(std::string_view key, std::string_view fallback) const {
  std::lock_guard lock(mutex_);
  Lookup found(db_.get(), key);
  if (!found.is(kText)) return std::string(fallback);
  const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(found.row(), 1));
  const int size = sqlite3_column_bytes(found.row(), 1);
  return text ? std::string(text, static_cast<std::size_t>(size)) : std::string();
}

bool PreferenceStore::hasKey(std::string_view key) const {
  std::lock_guard lock(mutex_);
  return Lookup(db_.get(), key).found();
}

Status PreferenceStore::setInt(std::string_view key, int32_t value) {
  std::lock_guard lock(mutex_);
  return setRow(db_.get(), key, kInt, [&](sqlite3_stmt* s) { sqlite3_bind_int64(s, 3, value); });
}

Status PreferenceStore::setFloat(std::string_view key, float value) {
  std::lock_guard lock(mutex_);
  return setRow(db_.get(), key, kFloat,
                [&](sqlite3_stmt* s) { sqlite3_bind_double(s, 3, static_cast<double>(value)); });
}

Status PreferenceStore::setString(std::string_view key, std::string_view value) {
  std::lock_guard lock(mutex_);
  return setRow(db_.get(), key, kText, [&](sqlite3_stmt* s) { bindText(s, 3, value); });
}

Status PreferenceStore::deleteKey(std::string_view key) {
  std::lock_guard lock(mutex_);
  return write(db_.get(), &PreferenceDatabase::remove, "deleting \"" + std::string(key) + "\"",
               [&](sqlite3_stmt* s) { bindText(s, 1, key); });
}

Status PreferenceStore::deleteAll() {
  std::lock_guard lock(mutex_);
  return write(db_.get(), &PreferenceDatabase::removeAll, "deleting every key", [](sqlite3_stmt*) {});
}

const fs::path& PreferenceStore::file() const { return file_; }

}  // namespace bloc
