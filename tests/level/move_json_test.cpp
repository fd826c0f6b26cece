/*
 * Runs the level installation into a throwaway folder and looks at what each start of the app
 * leaves there. The fixture writes five shipped levels, each carrying its own category and model
 * number, and start() plays one launch: it reopens the preference store and lets MoveJSON install
 * for a given version. Tests spoil, remove or replace files between launches on the same folders,
 * then compare the installed bytes, the log and the stored "appVersion", which is held back as
 * long as a level could not be installed.
 */
#include "level/move_json.h"

#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>

#include "level/global_values.h"
#include "level/level_installation.h"
#include "platform/core/engine.h"
#include "platform/core/log.h"
#include "platform/io/data_folders.h"
#include "platform/io/preference_store.h"
#include "platform/io/prefs.h"
#include "platform/io/shipped_files.h"
#include "support/shipped_folder.h"
#include "support/temp_dir.h"

namespace bloc {
namespace {

namespace fs = std::filesystem;

// Binary, so that bytes are compared as they are. A file that cannot be opened gives an empty
// text, which then fails the comparison with a level.
std::string readAll(const fs::path& file) {
  std::ifstream in(file, std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

void writeAll(const fs::path& file, const std::string& text) {
  fs::create_directories(file.parent_path());
  // The unnamed stream is closed at the end of this statement, so the text is written out before
  // the next line reads the file.
  std::ofstream(file, std::ios::binary) << text;
}

const std::string kFixture = readAll(fs::path(BLOC_FIXTURES_DIR) / "levels" / "two_groups.json");

// A good level that says which file it is, in its root position.
std::string levelText(int c, int m, int edition = 0) {
  std::string text = kFixture;
  // With c = 1 and m = 0 the position becomes "1.0000,0.0000,0.0000". For 0, 0 and edition 0 the
  // text stays the fixture's own. If the fixture lost this position, find would give npos and
  // replace would throw.
  const std::string from = "\"pos\":\"0.0000,0.0000,0.0000\"";
  const std::string to = "\"pos\":\"" + std::to_string(c) + ".0000," + std::to_string(m) + ".0000," +
                         std::to_string(edition) + ".0000\"";
  text.replace(text.find(from), from.size(), to);
  return text;
}

// The path is the same below the shipped and the persistent folder; model 0 of category 1 is "Json
// Files/1/0.json".
std::string databaseOf(int c, int m) {
  return "Json Files/" + std::to_string(c) + "/" + std::to_string(m) + ".json";
}

// Two categories of 3 and 2 models.
constexpr std::pair<int, int> kFiles[] = {{0, 0}, {0, 1}, {0, 2}, {1, 0}, {1, 1}};

// The counts, the store in use and the shipped files are static and outlive a test, so the
// destructor has to put back what the constructor and start() set.
class Installation : public ::testing::Test {
 protected:
  Installation() {
    GlobalValues::totalModels = {3, 2};
    GlobalValues::shippedCategories = 2;
    for (auto [c, m] : kFiles) writeAll(shippedFile(c, m), levelText(c, m));
    test::shipFolder(shipped.path());
    DataFolders::configure(persistent.path());
  }
  ~Installation() override {
    // Comes first, so that no installation is still at work when the counts and the store change.
    // The two temp folders are members and go after this body.
    LevelInstallation::wait();
    GlobalValues::totalModels = {50, 0};
    GlobalValues::shippedCategories = 1;
    Prefs::use(nullptr);
    ShippedFiles::reset();
  }

  fs::path shippedFile(int c, int m) const { return shipped / "shipped" / databaseOf(c, m); }
  fs::path installedFile(int c, int m) const { return persistent / databaseOf(c, m); }
  // A start of the app: the store is opened afresh, as a new process would.
  void start(const char* version) {
    // The store must be in place before install() runs, as the stored version decides whether
    // anything is copied.
    Prefs::use(PreferenceStore::open(persistent / "prefs.db"));
    Engine engine;
    engine.createObject("installer").addComponent<MoveJSON>().install(version);
  }
  // Counts every regular file, so an exact number also shows that no temporary file was left. The
  // iterator throws if the folder does not exist.
  int installedCount() const {
    int n = 0;
    for (auto& entry : fs::recursive_directory_iterator(persistent / "Json Files")) {
      n += entry.is_regular_file();
    }
    return n;
  }
  // Opens the store a second time from its file, to see what the next start would find there.
  bool stamped() const { return PreferenceStore::open(persistent / "prefs.db")->hasKey("appVersion"); }

  test::TempDir persistent;
  test::TempDir shipped;
};

TEST_F(Installation, FirstStartCopiesEveryShippedLevelAndStoresTheVersion) {
  start("1.0");
  for (auto [c, m] : kFiles) EXPECT_EQ(readAll(installedFile(c, m)), levelText(c, m));
  EXPECT_EQ(installedCount(), 5);
  EXPECT_EQ(Prefs::getFloat("appVersion"), 1.0f);
}

// Four starts share one folder, and each step relies on the files and the stamp the one before
// left. Between the first two, one file is deleted, one replaced by another good level and one by
// text that is no level.
TEST_F(Installation, OnlyARisingVersionInstallsAndNeverOverwritesAGoodFile) {
  start("1.0");
  fs::remove(installedFile(0, 0));
  writeAll(installedFile(0, 2), levelText(0, 2, 7));  // the player's own edition
  writeAll(installedFile(1, 0), "<html>Sign in to the hotel network</html>");

  start("1.0");  // same version: nothing, not even the deleted file
  EXPECT_FALSE(fs::exists(installedFile(0, 0)));

  start("0.9");  // downgrade: nothing
  EXPECT_FALSE(fs::exists(installedFile(0, 0)));
  EXPECT_EQ(Prefs::getFloat("appVersion"), 1.0f);

  start("1.1");  // update: the missing and the refused files come back, the good one is kept
  EXPECT_EQ(readAll(installedFile(0, 0)), levelText(0, 0));
  EXPECT_EQ(readAll(installedFile(0, 2)), levelText(0, 2, 7));
  EXPECT_EQ(readAll(installedFile(1, 0)), levelText(1, 0));
  EXPECT_EQ(Prefs::getFloat("appVersion"), 1.1f);
}

TEST_F(Installation, AMissingShippedFileHoldsTheStampBackAndIsTriedOnEveryStart) {
  fs::remove(shippedFile(0, 1));
  start("1.0");
  // One failure does not stop the other four files.
  EXPECT_EQ(installedCount(), 4);
  EXPECT_FALSE(fs::exists(installedFile(0, 1)));
  EXPECT_FALSE(Prefs::hasKey("appVersion"));
  EXPECT_TRUE(Log::contains("Json Files/0/1.json not installed", LogLevel::Error));
  EXPECT_TRUE(Log::contains("1.json: cannot open the file", LogLevel::Error));

  writeAll(shippedFile(0, 1), levelText(0, 1));
  start("1.0");  // the same version looks again
  EXPECT_EQ(readAll(installedFile(0, 1)), levelText(0, 1));
  EXPECT_EQ(Prefs::getFloat("appVersion"), 1.0f);
}

TEST_F(Installation, AModelTheShippedFilesDoNotHoldIsNotInstalledAndNothingIsStamped) {
  GlobalValues::totalModels = {3, 3};
  Log::clear();
  start("1.0");
  EXPECT_EQ(installedCount(), 5);
  EXPECT_FALSE(fs::exists(installedFile(1, 2)));
  // The file was not there when the folder was shipped, and the message differs from the "cannot
  // open the file" of one removed afterwards.
  EXPECT_TRUE(
      Log::contains("\"shipped/Json Files/1/2.json\" is not one of the shipped files", LogLevel::Error));
  EXPECT_FALSE(Prefs::hasKey("appVersion"));
}

// The game's own shipped files, read as the game reads them: every level arrives byte for byte.
TEST_F(Installation, TheGamesOwnShippedLevelsAreInstalledWhole) {
  ShippedFiles::reset();
  GlobalValues::totalModels = {50};
  start("1.0");
  EXPECT_EQ(installedCount(), 50);
  for (int m = 0; m < 50; ++m) {
    // The expected bytes come straight from the source folder, not through ShippedFiles, so a
    // fault in reading shipped files cannot hide on both sides.
    EXPECT_EQ(readAll(installedFile(0, m)), readAll(fs::path(BLOC_SHIPPED_DIR) / databaseOf(0, m))) << m;
  }
  EXPECT_EQ(Prefs::getFloat("appVersion"), 1.0f);
}

// What a shipped file may hold instead of a level, or be; nothing of it is stored, the failure
// is logged, and the next start with good files installs everything.
struct BadSource {
  const char* name;
  // Gets the path of a good shipped file and puts something else in its place.
  std::function<void(const fs::path& file)> spoil;
  const char* logged;
};

// GoogleTest finds this by argument lookup, so it must stay in the namespace of BadSource. Without
// it a failing row is printed as raw bytes.
void PrintTo(const BadSource& c, std::ostream* out) { *out << c.name; }

class InstallationFromABadSource : public Installation, public ::testing::WithParamInterface<BadSource> {};

TEST_P(InstallationFromABadSource, StoresNothingAndIsTriedAgain) {
  for (auto [c, m] : kFiles) GetParam().spoil(shippedFile(c, m));
  Log::clear();
  start("1.0");
  EXPECT_EQ(installedCount(), 0);
  EXPECT_FALSE(stamped());
  EXPECT_TRUE(Log::contains("Json Files/1/1.json not installed", LogLevel::Error));
  EXPECT_TRUE(Log::contains(GetParam().logged, LogLevel::Error));

  for (auto [c, m] : kFiles) {
    // remove_all, since one row leaves a folder at this path, and a folder cannot be opened for
    // writing.
    fs::remove_all(shippedFile(c, m));
    writeAll(shippedFile(c, m), levelText(c, m));
  }
  start("1.0");
  for (auto [c, m] : kFiles) EXPECT_EQ(readAll(installedFile(c, m)), levelText(c, m));
  EXPECT_TRUE(stamped());
}

INSTANTIATE_TEST_SUITE_P(
    Installation, InstallationFromABadSource,
    ::testing::Values(
        BadSource{
            "not_a_level",
            [](const fs::path& file) { writeAll(file, "<html><body>Sign in to continue</body></html>"); },
            "the shipped file is refused"},
        BadSource{"cut_short", [](const fs::path& file) { writeAll(file, kFixture.substr(0, 200)); },
                  "the shipped file is refused"},
        BadSource{"empty", [](const fs::path& file) { writeAll(file, ""); }, "the shipped file is refused"},
        // A folder opens with a size that no read delivers.
        BadSource{"read_ends_short",
                  [](const fs::path& file) {
                    // A folder cannot be created where a file of that name stands.
                    fs::remove(file);
                    fs::create_directories(file);
                  },
                  "the read ended after 0 of"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(Installation, AFullDiskLeavesNoPartialFileAndNoStampAndTheSameVersionTriesAgain) {
  // A child process whose files may not grow past 100 bytes: every write stops part-way.
  const pid_t child = fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    // Growing past the limit raises SIGXFSZ, which by default ends the process. Ignored, it lets
    // the write fail with an error, as on a full disk.
    signal(SIGXFSZ, SIG_IGN);
    Log::setEcho(false);
    // Both the soft and the hard limit, for the whole process; hence the child, while the parent
    // can go on writing for the second start.
    rlimit limit{100, 100};
    setrlimit(RLIMIT_FSIZE, &limit);
    start("1.0");
    // _exit skips destructors and exit handlers. A normal return would run the fixture's clean-up
    // and the remaining tests a second time in the child.
    _exit(0);
  }
  int status = 0;
  waitpid(child, &status, 0);
  // A child ended by a signal fails here, instead of passing for one that coped with the full
  // disk.
  ASSERT_TRUE(WIFEXITED(status));

  for (auto& entry : fs::recursive_directory_iterator(persistent / "Json Files")) {
    EXPECT_FALSE(entry.is_regular_file()) << "left behind: " << entry.path();
  }
  start("1.0");
  EXPECT_EQ(readAll(installedFile(0, 0)), levelText(0, 0));
  EXPECT_EQ(installedCount(), 5);
  EXPECT_EQ(Prefs::getFloat("appVersion"), 1.0f);
}

TEST_F(Installation, AnInstallationOutOfTimeStopsAndStampsNothing) {
  // run() is called without start(), so the store has to be put in use by hand.
  Prefs::use(PreferenceStore::open(persistent / "prefs.db"));
  Log::clear();
  // A limit of 0 ms is used up before the first file, so not even model 0 of category 0 arrives.
  EXPECT_FALSE(LevelInstallation::run("1.0", {.timeLimit = std::chrono::milliseconds(0)}));
  EXPECT_FALSE(fs::exists(installedFile(0, 0)));
  EXPECT_TRUE(Log::contains("ran out of time", LogLevel::Error));
  EXPECT_FALSE(Prefs::hasKey("appVersion"));

  EXPECT_TRUE(LevelInstallation::run("1.0"));
  EXPECT_EQ(installedCount(), 5);
}

TEST_F(Installation, AVersionThatIsNoNumberStillAddsMissingFiles) {
  // Begins like a number but does not end as one, so there is no version to store.
  start("1.0-beta");
  EXPECT_EQ(installedCount(), 5);
  EXPECT_FALSE(Prefs::hasKey("appVersion"));
}

}  // namespace
}  // namespace bloc
