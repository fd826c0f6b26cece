/*
 * Stores typed values under string keys in a SQLite file and keeps working when that file cannot
 * be written. In that state, marked by holding_, changes gather in held_ and clearHeld_, and reads
 * look there before the database. While it lasts, each change and flush first calls tryWritable,
 * which reopens the file and writes the gathered changes before normal service resumes. The
 * helpers tryWritable, hold, held, apply and remove take no lock themselves and rely on the caller
 * holding mutex_.
 */
#include "platform/io/preference_store.h"

#include <system_error>
#include <utility>

#include "platform/core/log.h"
#include "platform/io/preference_database.h"

namespace bloc {
namespace {

namespace fs = std::filesystem;
using detail::OpenAs;
using detail::Opened;
using detail::PreferenceDatabase;
using detail::RowChange;

std::string inQuotes(std::string_view key) { return "\"" + std::string(key) + "\""; }

std::string describe(std::span<const PreferenceWrite> writes) {
  std::string keys;
  for (const PreferenceWrite& w : writes) keys += (keys.empty() ? "" : ", ") + inQuotes(w.key);
  return "setting " + keys;
}

// A value of another type counts as absent: a key saved as the float 1.5 gives getInt its
// fallback, not 1. An empty optional, which is also how held_ marks a deletion, gives the fallback
// too.
template <class T>
T typed(const std::optional<PreferenceValue>& value, T fallback) {
  if (value)
    if (const T* v = std::get_if<T>(&*value)) return *v;
  return fallback;
}

}  // namespace

std::unique_ptr<PreferenceStore> PreferenceStore::open(const fs::path& file) {
  std::error_code ec;
  if (file.has_parent_path()) fs::create_directories(file.parent_path(), ec);
  const std::string name = file.string();

  Opened first = detail::openDatabase(name, OpenAs::Writable);
  if (first.db) return std::unique_ptr<PreferenceStore>(new PreferenceStore(std::move(first.db), file));

  fs::path aside;
  // SQLITE_CANTOPEN counts as damage and can also arise when no file exists, so existence is
  // checked before a rename.
  if (detail::isDamage(first.code) && fs::exists(file, ec)) {
    Result<fs::path> moved = detail::moveAside(file);
    if (!moved) {
      Log::error("Preference store " + name + " is unusable (" + first.message + ") and " + moved.error());
    } else {
      aside = *moved;
      Log::error("Preference store " + name + " was unusable (" + first.message + "); moved it to " +
                 aside.string() + " and started a fresh one");
      first = detail::openDatabase(name, OpenAs::Writable);
      if (first.db) {
        auto store = std::unique_ptr<PreferenceStore>(new PreferenceStore(std::move(first.db), file));
        store->movedAside_ = aside;
        store->notices_.push_back(Notice::MovedAside);
        return store;
      }
    }
  }

  // The saved values are still worth reading when the file cannot be written: a full disk must
  // not look like a new player.
  Log::error("Preference store " + name + " cannot be written (" + first.message +
             "); saved values are read from it and new ones are held in memory until it can");
  std::unique_ptr<PreferenceStore> store;
  // After a move the old values are no longer under this name, so reading is tried only when
  // nothing was moved. ReadOnly goes first because Immutable ignores the -wal file and can miss
  // recent commits.
  if (aside.empty() && fs::exists(file, ec)) {
    for (OpenAs as : {OpenAs::ReadOnly, OpenAs::Immutable}) {
      Opened reading = detail::openDatabase(name, as);
      if (reading.db) {
        store.reset(new PreferenceStore(std::move(reading.db), file));
        break;
      }
      Log::error("Preference store " + name + " cannot be read either: " + reading.message);
    }
  }
  if (!store) {
    store = openInMemory();
    // openInMemory leaves both paths empty; tryWritable needs the real one to retry.
    store->wanted_ = file;
  }
  store->holding_ = true;
  store->movedAside_ = aside;
  if (!aside.empty()) store->notices_.push_back(Notice::MovedAside);
  store->notices_.push_back(Notice::CannotSave);
  return store;
}

std::unique_ptr<PreferenceStore> PreferenceStore::openInMemory() {
  Opened a = detail::openDatabase(":memory:", OpenAs::Writable);
  if (!a.db) Log::error("Preference store: even an in-memory database failed: " + a.message);
  return std::unique_ptr<PreferenceStore>(new PreferenceStore(std::move(a.db), {}));
}

// The parameter is copied and then moved from, so file_ must be declared before wanted_: members
// initialise in declaration order.
PreferenceStore::PreferenceStore(std::unique_ptr<PreferenceDatabase> db, fs::path file)
    : db_(std::move(db)), file_(file), wanted_(std::move(file)) {}

// Defined here, where PreferenceDatabase is a complete type. Values still held in memory are not
// written on destruction, so flush has to come first.
PreferenceStore::~PreferenceStore() = default;

Status PreferenceStore::flush() {
  std::lock_guard lock(mutex_);
  // A last chance for values held in memory while the file could not take them.
  if (holding_ && !tryWritable()) {
    return failure("Preference store: " + std::to_string(held_.size()) + " values could not be saved");
  }
  if (!db_ || file_.empty()) return success();
  if (sqlite3_wal_checkpoint_v2(db_->db, nullptr, SQLITE_CHECKPOINT_TRUNCATE, nullptr, nullptr) !=
      SQLITE_OK) {
    return failure(std::string("Preference store: flushing failed: ") + sqlite3_errmsg(db_->db));
  }
  return success();
}

const PreferenceStore::Held* PreferenceStore::held(std::string_view key) const {
  const auto found = held_.find(key);
  return found == held_.end() ? nullptr : &found->second;
}

int32_t PreferenceStore::getInt(std::string_view key, int32_t fallback) const {
  std::lock_guard lock(mutex_);
  if (const Held* h = held(key)) return typed(*h, fallback);
  // The order matters: a held value or deletion hides the saved row, and after a held deleteAll
  // the saved rows count as gone.
  if (clearHeld_ || !db_) return fallback;
  return typed(detail::readRow(*db_, key), fallback);
}

float PreferenceStore::getFloat(std::string_view key, float fallback) const {
  std::lock_guard lock(mutex_);
  if (const Held* h = held(key)) return typed(*h, fallback);
  if (clearHeld_ || !db_) return fallback;
  return typed(detail::readRow(*db_, key), fallback);
}

std::string PreferenceStore::getString(std::string_view key, std::string_view fallback) const {
  std::lock_guard lock(mutex_);
  // typed deduces one type from both arguments, so the fallback must be a std::string like the
  // stored alternative.
  const std::string other(fallback);
  if (const Held* h = held(key)) return typed(*h, other);
  if (clearHeld_ || !db_) return other;
  return typed(detail::readRow(*db_, key), other);
}

bool PreferenceStore::hasKey(std::string_view key) const {
  std::lock_guard lock(mutex_);
  // A held entry with no value is a pending deletion, so it answers false even if the file still
  // has the row.
  if (const Held* h = held(key)) return h->has_value();
  if (clearHeld_ || !db_) return false;
  return detail::readRow(*db_, key).has_value();
}

Status PreferenceStore::setInt(std::string_view key, int32_t value) {
  const PreferenceWrite write{std::string(key), value};
  // A batch of one, so single values share the holding and retry path of setAll.
  return setAll({&write, 1});
}

Status PreferenceStore::setFloat(std::string_view key, float value) {
  const PreferenceWrite write{std::string(key), value};
  return setAll({&write, 1});
}

Status PreferenceStore::setString(std::string_view key, std::string_view value) {
  const PreferenceWrite write{std::string(key), std::string(value)};
  return setAll({&write, 1});
}

Status PreferenceStore::setAll(std::span<const PreferenceWrite> writes) {
  std::lock_guard lock(mutex_);
  if (holding_ && !tryWritable()) return hold(writes);
  return apply(writes, describe(writes));
}

Status PreferenceStore::apply(std::span<const PreferenceWrite> writes, const std::string& what) {
  if (!db_) {
    std::string text = "Preference store: " + what + " failed: no database";
    Log::error(text);
    return failure(std::move(text));
  }
  std::vector<RowChange> changes;
  changes.reserve(writes.size());
  // These entries point into writes, so they are valid only as long as the caller's span is.
  for (const PreferenceWrite& w : writes) changes.push_back({w.key, w.value ? &*w.value : nullptr});
  return detail::changeRows(*db_, false, changes, what);
}

Status PreferenceStore::hold(std::span<const PreferenceWrite> writes) {
  // Success means kept in memory, not saved; canSave tells the difference. A repeated key keeps
  // its last value, as it would in the database.
  for (const PreferenceWrite& w : writes) held_.insert_or_assign(w.key, w.value);
  return success();
}

Status PreferenceStore::remove(std::string_view key) {
  if (holding_ && !tryWritable()) {
    // Erasing the entry would uncover the old row: with a=5 in the file, this marker makes
    // getInt("a", 0) return 0.
    held_.insert_or_assign(std::string(key), std::nullopt);
    return success();
  }
  if (!db_) return failure("Preference store: deleting " + inQuotes(key) + " failed: no database");
  const RowChange change{key, nullptr};
  return detail::changeRows(*db_, false, {&change, 1}, "deleting " + inQuotes(key));
}

Status PreferenceStore::deleteKey(std::string_view key) {
  std::lock_guard lock(mutex_);
  return remove(key);
}

Status PreferenceStore::deleteAll() {
  std::lock_guard lock(mutex_);
  if (holding_ && !tryWritable()) {
    // Earlier held changes are superseded; later ones gather on top of the clear and are written
    // after it.
    held_.clear();
    clearHeld_ = true;
    return success();
  }
  if (!db_) return failure("Preference store: deleting every key failed: no database");
  return detail::changeRows(*db_, true, {}, "deleting every key");
}

bool PreferenceStore::tryWritable() {
  const std::string name = wanted_.string();
  Opened reopened = detail::openDatabase(name, OpenAs::Writable);
  if (!reopened.db) {
    // Each change made while holding retries the file, so this is logged once rather than every
    // time.
    if (!retryLogged_) {
      Log::error("Preference store " + name + " still cannot be written: " + reopened.message);
      retryLogged_ = true;
    }
    return false;
  }
  std::vector<RowChange> changes;
  for (const auto& [key, value] : held_) changes.push_back({key, value ? &*value : nullptr});
  if (!changes.empty() || clearHeld_) {
    // On failure held_ and clearHeld_ stay untouched for the next attempt, and the reopened
    // database is dropped.
    if (!detail::changeRows(*reopened.db, clearHeld_, changes, "writing the values held in memory")) {
      return false;
    }
  }
  Log::info("Preference store " + name + " takes writes again; " + std::to_string(changes.size()) +
            " held values written");
  db_ = std::move(reopened.db);
  file_ = wanted_;
  holding_ = false;
  clearHeld_ = false;
  // The entries in changes view keys and values inside held_, so the map is emptied only after the
  // rows are written.
  held_.clear();
  return true;
}

const fs::path& PreferenceStore::file() const { return file_; }

bool PreferenceStore::canSave() const {
  std::lock_guard lock(mutex_);
  return !holding_;
}

const fs::path& PreferenceStore::movedAsideTo() const { return movedAside_; }

std::vector<PreferenceStore::Notice> PreferenceStore::takeNotices() {
  std::lock_guard lock(mutex_);
  // Leaves the list empty, so each notice is delivered once.
  return std::exchange(notices_, {});
}

}  // namespace bloc
