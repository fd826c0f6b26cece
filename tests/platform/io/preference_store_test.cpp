/*
 * Puts a SQLite-backed key-value store through typed reads, deletion, odd keys, other processes,
 * damaged files, full disks and failing batches. Many tests write through one store and check
 * through another opened on the same file, so the values must have reached the disk. Tests that
 * limit file sizes run in a forked child, which reports by exit code because gtest failures in a
 * child do not reach the parent. On a full disk the store holds changes in memory until a later
 * write finds room.
 */
#include "platform/io/preference_store.h"

#include <gtest/gtest.h>
#include <sqlite3.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <bit>
#include <cmath>
#include <csignal>
#include <fstream>
#include <functional>
#include <iterator>
#include <limits>
#include <optional>
#include <variant>
#include <vector>

#include "platform/core/log.h"
#include "platform/io/prefs.h"
#include "support/file_text.h"
#include "support/temp_dir.h"

namespace bloc {
namespace {

namespace fs = std::filesystem;

// No case below stores these values, so reading one back means the store gave no value of that
// type.
constexpr int32_t kIntFallback = -7;
constexpr float kFloatFallback = -7.5f;
const std::string kTextFallback = "fallback";

void writeBytes(const fs::path& file, std::string_view bytes) {
  std::ofstream(file, std::ios::binary) << bytes;
}

// Bit for bit, so that -0.0 and 0.0 differ and NaN equals NaN.
bool sameFloat(float a, float b) {
  // Plain == would call 0.0 and -0.0 equal and NaN unequal to itself. NaNs match here whatever
  // their payload bits.
  return (std::isnan(a) && std::isnan(b)) || std::bit_cast<uint32_t>(a) == std::bit_cast<uint32_t>(b);
}

struct Deleted {};
using Write = std::variant<int32_t, float, std::string, Deleted>;

// A key has one type at a time, that of its last write, so at most one expected value is set. An
// empty string is a value: asText of "" is not the same as nothing.
struct TypedCase {
  const char* name;
  std::vector<Write> writes;  // applied to "k" in order
  // What each typed read of "k" gives; nothing means the fallback.
  std::optional<int32_t> asInt;
  std::optional<float> asFloat;
  std::optional<std::string> asText;
};

void PrintTo(const TypedCase& c, std::ostream* out) { *out << c.name; }

// A variant holds one alternative, so exactly one of the four calls runs. The ASSERT ends this
// helper only, not the test that called it.
void apply(PreferenceStore& store, const Write& write) {
  Status done = success();
  if (auto i = std::get_if<int32_t>(&write)) done = store.setInt("k", *i);
  if (auto f = std::get_if<float>(&write)) done = store.setFloat("k", *f);
  if (auto t = std::get_if<std::string>(&write)) done = store.setString("k", *t);
  if (std::holds_alternative<Deleted>(write)) done = store.deleteKey("k");
  ASSERT_TRUE(done) << done.error();
}

void expectReads(const PreferenceStore& store, const TypedCase& c) {
  EXPECT_EQ(store.getInt("k", kIntFallback), c.asInt.value_or(kIntFallback));
  const float f = store.getFloat("k", kFloatFallback);
  EXPECT_TRUE(sameFloat(f, c.asFloat.value_or(kFloatFallback))) << f;
  EXPECT_EQ(store.getString("k", kTextFallback), c.asText.value_or(kTextFallback));
  // The optionals are tested for presence, not value: int_zero expects asInt = 0, and hasKey must
  // still be true.
  EXPECT_EQ(store.hasKey("k"), c.asInt || c.asFloat || c.asText);
}

class TypedValues : public ::testing::TestWithParam<TypedCase> {};

TEST_P(TypedValues, ReadBackAsSetAndAfterReopening) {
  test::TempDir dir;
  const TypedCase& c = GetParam();
  {
    // The inner scope closes the first store, so the second one has to read the values from the
    // file.
    auto store = PreferenceStore::open(dir / "prefs.db");
    ASSERT_EQ(store->file(), dir / "prefs.db");
    for (const Write& write : c.writes) apply(*store, write);
    expectReads(*store, c);
  }
  auto reopened = PreferenceStore::open(dir / "prefs.db");
  expectReads(*reopened, c);
}

using Int = std::numeric_limits<int32_t>;
using Float = std::numeric_limits<float>;
// The length is given because a plain literal would end at the NUL and keep just the "a".
const std::string kOddText = std::string("a\0b", 3) + "é";

// Values are not converted between types: after 3.0f, getInt gives the fallback -7, and so it does
// for the text "42". The replaces cases check that the old type is gone: int 5, then "five",
// leaves no int.
INSTANTIATE_TEST_SUITE_P(
    PreferenceStore, TypedValues,
    ::testing::Values(TypedCase{"unset", {}, {}, {}, {}}, TypedCase{"int", {int32_t{42}}, 42, {}, {}},
                      TypedCase{"int_zero", {int32_t{0}}, 0, {}, {}},
                      TypedCase{"int_min", {Int::min()}, Int::min(), {}, {}},
                      TypedCase{"int_max", {Int::max()}, Int::max(), {}, {}},
                      TypedCase{"float_tenth", {0.1f}, {}, 0.1f, {}},
                      TypedCase{"float_whole", {3.0f}, {}, 3.0f, {}},
                      TypedCase{"float_negative_zero", {-0.0f}, {}, -0.0f, {}},
                      TypedCase{"float_smallest", {Float::denorm_min()}, {}, Float::denorm_min(), {}},
                      TypedCase{"float_largest", {Float::max()}, {}, Float::max(), {}},
                      TypedCase{"float_infinity", {Float::infinity()}, {}, Float::infinity(), {}},
                      TypedCase{"float_nan", {Float::quiet_NaN()}, {}, Float::quiet_NaN(), {}},
                      TypedCase{"text", {std::string("3,12")}, {}, {}, "3,12"},
                      TypedCase{"text_empty", {std::string()}, {}, {}, ""},
                      TypedCase{"text_that_looks_like_a_number", {std::string("42")}, {}, {}, "42"},
                      TypedCase{"text_with_nul_and_accent", {kOddText}, {}, {}, kOddText},
                      TypedCase{"text_replaces_int", {int32_t{5}, std::string("five")}, {}, {}, "five"},
                      TypedCase{"float_replaces_text", {std::string("x"), 2.5f}, {}, 2.5f, {}},
                      TypedCase{"int_replaces_float", {2.5f, int32_t{2}}, 2, {}, {}},
                      TypedCase{"deleted", {int32_t{1}, Deleted{}}, {}, {}, {}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(PreferenceStore, DeleteRemovesOnlyWhatItNames) {
  test::TempDir dir;
  auto store = PreferenceStore::open(dir / "prefs.db");
  ASSERT_TRUE(store->setInt("a", 1));
  ASSERT_TRUE(store->setString("b", "two"));

  EXPECT_TRUE(store->deleteKey("a"));
  EXPECT_TRUE(store->deleteKey("never set"));
  EXPECT_FALSE(store->hasKey("a"));
  EXPECT_EQ(store->getString("b"), "two");

  ASSERT_TRUE(store->setFloat("c", 3.0f));
  EXPECT_TRUE(store->deleteAll());
  EXPECT_FALSE(store->hasKey("b"));
  EXPECT_FALSE(store->hasKey("c"));
  EXPECT_TRUE(store->setInt("a", 4)) << "the store keeps working after deleteAll";
  EXPECT_EQ(PreferenceStore::open(dir / "prefs.db")->getInt("a"), 4);
}

TEST(PreferenceStore, KeysThatLookLikeSqlAreJustKeys) {
  test::TempDir dir;
  const std::string keys[] = {
      "a'; DROP TABLE prefs; --",
      "\" OR 1=1 --",
      "x'); DELETE FROM prefs; --",
      "semi;colons;here",
      "%_*?",
      "",
      "S0-7",
  };
  {
    auto store = PreferenceStore::open(dir / "prefs.db");
    ASSERT_TRUE(store->setInt("other", 99));
    // Each key stores its own index, so two keys that got mixed up would show as a wrong number.
    for (int i = 0; i < static_cast<int>(std::size(keys)); ++i) ASSERT_TRUE(store->setInt(keys[i], i));
    // These are what would be left of two of the keys if they were cut at the quote.
    EXPECT_FALSE(store->hasKey("a"));
    EXPECT_FALSE(store->hasKey("x"));
  }
  auto store = PreferenceStore::open(dir / "prefs.db");
  EXPECT_EQ(store->getInt("other"), 99);
  for (int i = 0; i < static_cast<int>(std::size(keys)); ++i) {
    EXPECT_EQ(store->getInt(keys[i], -1), i) << keys[i];
  }
}

TEST(PreferenceStore, ValueSetByAnotherProcessIsSeen) {
  test::TempDir dir;
  auto store = PreferenceStore::open(dir / "prefs.db");
  ASSERT_TRUE(store->setInt("parent", 1));

  const pid_t child = ::fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    // The child opens its own connection and leaves the parent's untouched.
    auto own = PreferenceStore::open(dir / "prefs.db");
    // The child first reads what the parent wrote, then writes two values. _exit skips
    // destructors, so the child does not close its copy of the parent's connection.
    const bool ok =
        own->getInt("parent") == 1 && own->setInt("child", 7) && own->setString("progress", "3,12");
    ::_exit(ok ? 0 : 1);
  }
  int status = 0;
  ASSERT_EQ(::waitpid(child, &status, 0), child);
  ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
  // The parent's store was opened before the child wrote, so answers from a cache filled at
  // opening would fail here.
  EXPECT_EQ(store->getInt("child"), 7);
  EXPECT_EQ(store->getString("progress"), "3,12");
}

// Exit codes 2 to 5 name the check that failed. The limit is set in a child because it holds for
// the whole process and, with the hard limit lowered too, an ordinary process cannot lift it
// again.
TEST(PreferenceStore, FailedWriteKeepsThePreviousValue) {
  test::TempDir dir;
  const pid_t child = ::fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    auto store = PreferenceStore::open(dir / "prefs.db");
    if (!store->setString("k", "old")) ::_exit(2);
    // A file size limit makes the disk look full to this process only.
    std::signal(SIGXFSZ, SIG_IGN);
    // 64 KiB leaves room for the old value but not for the new one of 1 << 20 bytes, 1 MiB. With
    // SIGXFSZ ignored, a write beyond the limit returns an error instead of killing the child.
    const rlimit limit{64 * 1024, 64 * 1024};
    if (::setrlimit(RLIMIT_FSIZE, &limit) != 0) ::_exit(3);
    const Status failed = store->setString("k", std::string(1 << 20, 'n'));
    if (failed.ok() || failed.error().empty()) ::_exit(4);
    if (store->getString("k") != "old") ::_exit(5);
    ::_exit(0);
  }
  int status = 0;
  ASSERT_EQ(::waitpid(child, &status, 0), child);
  ASSERT_TRUE(WIFEXITED(status));
  ASSERT_EQ(WEXITSTATUS(status), 0);
  EXPECT_EQ(PreferenceStore::open(dir / "prefs.db")->getString("k"), "old");
}

// Files whose name starts with `prefix`, sorted.
std::vector<fs::path> filesStartingWith(const fs::path& folder, const std::string& prefix) {
  std::vector<fs::path> found;
  for (const auto& entry : fs::directory_iterator(folder)) {
    if (entry.path().filename().string().starts_with(prefix)) found.push_back(entry.path());
  }
  std::sort(found.begin(), found.end());
  return found;
}

// Both texts must be in the same error entry, which ties the damaged file to its copy.
bool loggedErrorNaming(const std::string& a, const std::string& b) {
  for (const auto& e : Log::entries()) {
    if (e.level == LogLevel::Error && e.text.find(a) != std::string::npos &&
        e.text.find(b) != std::string::npos) {
      return true;
    }
  }
  return false;
}

// A database made by someone else, with their own statements.
void makeDatabase(const fs::path& db, const char* sql) {
  // sqlite3_open creates a missing file and opens an existing one, so this helper can also add
  // triggers to a database that a store has open.
  sqlite3* handle = nullptr;
  ASSERT_EQ(sqlite3_open(db.c_str(), &handle), SQLITE_OK);
  ASSERT_EQ(sqlite3_exec(handle, sql, nullptr, nullptr, nullptr), SQLITE_OK);
  sqlite3_close(handle);
}

struct DamageCase {
  const char* name;
  std::function<void(const fs::path& db)> damage;
};

void PrintTo(const DamageCase& c, std::ostream* out) { *out << c.name; }

class DamagedStore : public ::testing::TestWithParam<DamageCase> {};

TEST_P(DamagedStore, IsMovedAsideIntactAndAFreshStoreWorks) {
  test::TempDir dir;
  const fs::path db = dir / "prefs.db";
  GetParam().damage(db);
  // The contents are read before open(), which moves the files away; afterwards there is nothing
  // left to compare the copy with.
  const std::string original = test::fileText(db);
  const bool hadWal = fs::exists(dir / "prefs.db-wal");
  const std::string originalWal = hadWal ? test::fileText(dir / "prefs.db-wal") : "";

  auto store = PreferenceStore::open(db);

  // Sorted, the copy comes before its companions, whose names extend it.
  const auto aside = filesStartingWith(dir.path(), "prefs.db.corrupt-");
  ASSERT_FALSE(aside.empty());
  const fs::path copy = aside[0];
  EXPECT_EQ(test::fileText(copy), original);
  // Nothing else may carry the prefix. The companions must keep the copy's full name plus their
  // suffix, so that SQLite can still pair them with it.
  for (const auto& file : aside) {
    EXPECT_TRUE(file == copy || file.string() == copy.string() + "-wal" ||
                file.string() == copy.string() + "-shm")
        << file;
  }
  if (hadWal) {
    EXPECT_EQ(test::fileText(copy.string() + "-wal"), originalWal);
  }
  EXPECT_TRUE(loggedErrorNaming(db.string(), copy.string()));
  EXPECT_EQ(store->file(), db);
  EXPECT_EQ(store->movedAsideTo(), copy);
  EXPECT_TRUE(store->canSave());
  // The player is told once that progress was reset.
  EXPECT_EQ(store->takeNotices(), std::vector{PreferenceStore::Notice::MovedAside});
  EXPECT_TRUE(store->takeNotices().empty());
  ASSERT_TRUE(store->setInt("fresh", 5));
  store.reset();
  EXPECT_EQ(PreferenceStore::open(db)->getInt("fresh"), 5);
}

INSTANTIATE_TEST_SUITE_P(
    PreferenceStore, DamagedStore,
    ::testing::Values(
        DamageCase{"garbage",
                   [](const fs::path& db) { writeBytes(db, std::string(5000, '\x5a') + "not a database"); }},
        DamageCase{"garbage_with_wal",
                   [](const fs::path& db) {
                     writeBytes(db, "SQLite format 2\0 but not really" + std::string(4096, '\x01'));
                     writeBytes(db.string() + "-wal", "a log that belongs to the broken file");
                   }},
        DamageCase{"damaged_page",
                   [](const fs::path& db) {
                     {
                       auto store = PreferenceStore::open(db);
                       for (int i = 0; i < 200; ++i)
                         ASSERT_TRUE(store->setInt("kept" + std::to_string(i), i));
                     }
                     std::fstream file(db, std::ios::in | std::ios::out | std::ios::binary);
                     // The first 4104 bytes stay as they were, the SQLite header among them, and
                     // the next 2000 are overwritten. The file still begins like a database, so a
                     // look at its header alone would not find the damage.
                     file.seekp(4096 + 8);
                     file << std::string(2000, '\xee');
                   }},
        // A table of our name that is not ours: writing to it fails on every run.
        DamageCase{"foreign_table", [](const fs::path& db) { makeDatabase(db, "CREATE TABLE prefs(a, b)"); }},
        DamageCase{"table_without_a_key",
                   [](const fs::path& db) {
                     // The table and its key column have the names the store uses, but nothing
                     // makes key unique. That must be enough to move the file aside.
                     makeDatabase(db, "CREATE TABLE prefs(key TEXT, kind INTEGER, value)");
                   }}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(PreferenceStore, RepeatedDamageNeverOverwritesAnEarlierCopy) {
  test::TempDir dir;
  const fs::path db = dir / "prefs.db";
  for (const std::string bytes : {"first broken file", "second broken file", "third broken file"}) {
    writeBytes(db, bytes + std::string(1000, '#'));
    // The store is a temporary and closes at the end of this statement, before its files are
    // removed. The next round then puts another broken file under the same name.
    ASSERT_TRUE(PreferenceStore::open(db)->setInt("fresh", 1));
    fs::remove(db);
    fs::remove(dir / "prefs.db-wal");
    fs::remove(dir / "prefs.db-shm");
  }
  std::vector<std::string> contents;
  for (const auto& file : filesStartingWith(dir.path(), "prefs.db.corrupt-")) {
    if (!file.string().ends_with("-wal") && !file.string().ends_with("-shm")) {
      contents.push_back(test::fileText(file));
    }
  }
  // The words first, second and third also sort in that order, whatever names the copies got.
  std::sort(contents.begin(), contents.end());
  ASSERT_EQ(contents.size(), 3u);
  EXPECT_TRUE(contents[0].starts_with("first broken file"));
  EXPECT_TRUE(contents[1].starts_with("second broken file"));
  EXPECT_TRUE(contents[2].starts_with("third broken file"));
}

TEST(PreferenceStore, UnwritableFolderFallsBackToMemory) {
  test::TempDir dir;
  // A regular file where the folder should be: no user, not even root, can create inside it.
  writeBytes(dir / "not-a-folder", "x");
  // The path goes through a regular file, so SQLite cannot create the database. An empty file() is
  // how a store shows that it lives in memory alone.
  auto store = PreferenceStore::open(dir / "not-a-folder" / "prefs.db");

  EXPECT_TRUE(store->file().empty());
  EXPECT_TRUE(Log::contains((dir / "not-a-folder" / "prefs.db").string(), LogLevel::Error));
  ASSERT_TRUE(store->setString("k", "kept for this run"));
  EXPECT_EQ(store->getString("k"), "kept for this run");
  EXPECT_EQ(test::fileText(dir / "not-a-folder"), "x");
}

// Runs `body` in a child process whose files cannot grow at all, as on a full disk, until it
// lifts the limit itself. The child's exit code tells which check failed.
void withFullDisk(const std::function<int()>& body) {
  // The return value of body becomes the exit code: 0 for success, its own number for a failed
  // check. 99 means that the limit could not be set.
  const pid_t child = ::fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    std::signal(SIGXFSZ, SIG_IGN);
    Log::setEcho(false);
    // Only the soft limit is 0. The hard limit is unlimited so that the child may raise the soft
    // one later; lowering both would make the full disk permanent.
    const rlimit limit{0, RLIM_INFINITY};
    if (::setrlimit(RLIMIT_FSIZE, &limit) != 0) ::_exit(99);
    ::_exit(body());
  }
  int status = 0;
  ASSERT_EQ(::waitpid(child, &status, 0), child);
  ASSERT_TRUE(WIFEXITED(status));
  ASSERT_EQ(WEXITSTATUS(status), 0);
}

void spaceComesBack() {
  const rlimit none{RLIM_INFINITY, RLIM_INFINITY};
  ::setrlimit(RLIMIT_FSIZE, &none);
}

TEST(PreferenceStore, AFullDiskAtOpeningKeepsSavedValuesAndWritesHeldOnesWhenSpaceReturns) {
  test::TempDir dir;
  const fs::path db = dir / "prefs.db";
  {
    auto store = PreferenceStore::open(db);
    ASSERT_TRUE(store->setString("S0-3", "1,2"));
    ASSERT_TRUE(store->setFloat("P0-3", 25.0f));
    ASSERT_TRUE(store->setInt("IsUserLearning", 1));
  }
  withFullDisk([&] {
    auto store = PreferenceStore::open(db);
    if (store->getString("S0-3") != "1,2" || store->getFloat("P0-3") != 25.0f) return 1;
    if (store->getInt("IsUserLearning") != 1) return 2;
    // file() still names the database although nothing can be saved. That sets this state apart
    // from the fallback to memory, where file() is empty.
    if (store->canSave() || store->file() != db) return 3;
    if (store->takeNotices() != std::vector{PreferenceStore::Notice::CannotSave}) return 4;
    if (!store->takeNotices().empty()) return 5;
    // Play goes on: what is set now reads back and waits for the disk.
    const std::vector<PreferenceWrite> progress{{"S0-3", std::string("1,5")}, {"P0-3", 40.0f}};
    // Held changes count as success. The file still has "1,2" and 25, so the reads below must
    // prefer what is held, and a held deletion must hide the saved key.
    if (!store->setAll(progress) || !store->deleteKey("IsUserLearning")) return 6;
    if (store->getString("S0-3") != "1,5" || store->getFloat("P0-3") != 40.0f) return 7;
    if (store->hasKey("IsUserLearning") || store->getInt("IsUserLearning", -1) != -1) return 8;
    if (!store->setInt("gpcount", 2) || store->canSave()) return 9;
    spaceComesBack();
    // This write is the one that finds room again; the changes held before it must go out with it,
    // as the reopened store shows.
    if (!store->setInt("gpcount", 3) || !store->canSave()) return 10;
    return 0;
  });
  auto store = PreferenceStore::open(db);
  EXPECT_EQ(store->getString("S0-3"), "1,5");
  EXPECT_EQ(store->getFloat("P0-3"), 40.0f);
  EXPECT_FALSE(store->hasKey("IsUserLearning"));
  EXPECT_EQ(store->getInt("gpcount"), 3);
  EXPECT_TRUE(filesStartingWith(dir.path(), "prefs.db.corrupt-").empty()) << "a full disk is no damage";
}

TEST(PreferenceStore, AFullDiskOnTheFirstStartHoldsEverythingUntilSpaceReturns) {
  test::TempDir dir;
  const fs::path db = dir / "prefs.db";
  withFullDisk([&] {
    auto store = PreferenceStore::open(db);
    if (store->canSave()) return 1;
    // Order counts among held changes: deleteAll wipes the held IsUserLearning but not P0-0, which
    // is set after it.
    if (!store->setInt("IsUserLearning", 1) || !store->deleteAll() || !store->setFloat("P0-0", 100.0f))
      return 2;
    if (store->hasKey("IsUserLearning") || store->getFloat("P0-0") != 100.0f) return 3;
    spaceComesBack();
    if (!store->setInt("gpcount", 1) || !store->canSave()) return 4;
    return 0;
  });
  auto store = PreferenceStore::open(db);
  EXPECT_FALSE(store->hasKey("IsUserLearning"));
  EXPECT_EQ(store->getFloat("P0-0"), 100.0f);
  EXPECT_EQ(store->getInt("gpcount"), 1);
}

TEST(PreferenceStore, SetAllWritesEveryValueOrNone) {
  test::TempDir dir;
  const fs::path db = dir / "prefs.db";
  auto store = PreferenceStore::open(db);
  ASSERT_TRUE(store->setAll(std::vector<PreferenceWrite>{{"S0-1", std::string("2,0")}, {"P0-1", 50.0f}}));
  EXPECT_EQ(store->getString("S0-1"), "2,0");
  EXPECT_EQ(store->getFloat("P0-1"), 50.0f);

  // A write that fails part-way through (injected by a trigger on the second key).
  makeDatabase(db,
               "CREATE TRIGGER refuse BEFORE INSERT ON prefs WHEN NEW.key = 'P0-1' "
               "BEGIN SELECT RAISE(ABORT, 'injected failure'); END");
  // S0-1 is written first and accepted, then the trigger refuses P0-1. The trigger came in through
  // a second connection while the store was open, and it relies on the store using INSERT even for
  // a key that exists.
  const Status failed =
      store->setAll(std::vector<PreferenceWrite>{{"S0-1", std::string("3,4")}, {"P0-1", 75.0f}});
  EXPECT_FALSE(failed.ok());
  EXPECT_NE(failed.error().find("injected failure"), std::string::npos) << failed.error();
  EXPECT_EQ(store->getString("S0-1"), "2,0") << "the first value went back with the second";
  EXPECT_EQ(store->getFloat("P0-1"), 50.0f);
  EXPECT_TRUE(store->setInt("other", 1)) << "the store goes on after a failed batch";
}

TEST(PreferenceStore, SetAllDeletesKeysInTheSameTransaction) {
  test::TempDir dir;
  const fs::path db = dir / "prefs.db";
  auto store = PreferenceStore::open(db);
  ASSERT_TRUE(store->setAll(std::vector<PreferenceWrite>{{"S1-4", std::string("2,0")}, {"P1-4", 50.0f}}));
  // std::nullopt as the value means delete the key. P1-4 is not named here and keeps its 50.
  ASSERT_TRUE(store->setAll(std::vector<PreferenceWrite>{{"S1-4", std::nullopt}, {"kept", 1}}));
  EXPECT_FALSE(store->hasKey("S1-4"));
  EXPECT_EQ(store->getInt("kept"), 1);

  // The second deletion fails: the first one, and the value set with them, go back.
  makeDatabase(db,
               "CREATE TRIGGER refuse BEFORE DELETE ON prefs WHEN OLD.key = 'P1-4' "
               "BEGIN SELECT RAISE(ABORT, 'injected failure'); END");
  // S1-4 has to exist again, or its deletion would leave nothing to bring back. P1-4 must exist
  // too, as a row trigger does not fire for a key that is absent.
  ASSERT_TRUE(store->setString("S1-4", "3,1"));
  const Status failed = store->setAll(
      std::vector<PreferenceWrite>{{"S1-4", std::nullopt}, {"kept", 2}, {"P1-4", std::nullopt}});
  EXPECT_FALSE(failed.ok());
  EXPECT_EQ(store->getString("S1-4"), "3,1");
  EXPECT_EQ(store->getFloat("P1-4"), 50.0f);
  EXPECT_EQ(store->getInt("kept"), 1);
}

TEST(PreferenceStore, SetAllDeletesHeldKeysWhileTheDiskIsFull) {
  test::TempDir dir;
  const fs::path db = dir / "prefs.db";
  {
    auto store = PreferenceStore::open(db);
    ASSERT_TRUE(store->setFloat("P1-2", 100.0f));
    ASSERT_TRUE(store->setString("S1-2", "4,0"));
  }
  withFullDisk([&] {
    auto store = PreferenceStore::open(db);
    if (store->canSave()) return 1;
    // The file still holds both keys and cannot be changed, so the deletions are remembered and
    // hide them.
    if (!store->setAll(std::vector<PreferenceWrite>{{"P1-2", std::nullopt}, {"S1-2", std::nullopt}}))
      return 2;
    if (store->hasKey("P1-2") || store->hasKey("S1-2")) return 3;
    spaceComesBack();
    // The first write with room again carries both deletions to the file.
    if (!store->setInt("gpcount", 1) || !store->canSave()) return 4;
    return 0;
  });
  auto store = PreferenceStore::open(db);
  EXPECT_FALSE(store->hasKey("P1-2"));
  EXPECT_FALSE(store->hasKey("S1-2"));
}

}  // namespace
}  // namespace bloc
