#include "level/move_json.h"

#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "level/global_values.h"
#include "platform/core/engine.h"
#include "platform/io/data_folders.h"
#include "platform/io/preference_store.h"
#include "platform/io/prefs.h"
#include "support/temp_dir.h"

namespace bloc {
namespace {

namespace fs = std::filesystem;

std::string readAll(const fs::path& file) {
  std::ifstream in(file, std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

void writeAll(const fs::path& file, const std::string& text) {
  fs::create_directories(file.parent_path());
  std::ofstream(file, std::ios::binary) << text;
}

// Two categories of 3 and 2 models; model 1 of category 0 is missing from the shipped folder.
class Installation : public ::testing::Test {
 protected:
  Installation() {
    GlobalValues::totalModels = {3, 2};
    for (auto [c, m] : {std::pair{0, 0}, {0, 2}, {1, 0}, {1, 1}}) {
      writeAll(shippedFile(c, m), shippedText(c, m));
    }
    DataFolders::configure(persistent.path(), shipped.path().string());
  }
  ~Installation() override {
    GlobalValues::totalModels = {50};
    Prefs::use(nullptr);
  }

  fs::path shippedFile(int c, int m) const {
    return shipped / "Json Files" / std::to_string(c) / (std::to_string(m) + ".json");
  }
  fs::path installedFile(int c, int m) const {
    return persistent / "Json Files" / std::to_string(c) / (std::to_string(m) + ".json");
  }
  static std::string shippedText(int c, int m) {
    return "{\"level\":\"" + std::to_string(c) + "-" + std::to_string(m) + "\"," + "\"padding\":\"" +
           std::string(2000, 'x') + "\"}";
  }
  // A start of the app: the store is opened afresh, as a new process would.
  void start(const char* version) {
    Prefs::use(PreferenceStore::open(persistent / "prefs.db"));
    Engine engine;
    engine.createObject("installer").addComponent<MoveJSON>().install(version);
  }
  int installedCount() const {
    int n = 0;
    for (auto& entry : fs::recursive_directory_iterator(persistent / "Json Files")) {
      n += entry.is_regular_file();
    }
    return n;
  }

  test::TempDir persistent;
  test::TempDir shipped;
};

TEST_F(Installation, FirstStartCopiesEveryShippedLevelAndStoresTheVersion) {
  start("1.0");
  EXPECT_EQ(readAll(installedFile(0, 0)), shippedText(0, 0));
  EXPECT_EQ(readAll(installedFile(1, 1)), shippedText(1, 1));
  EXPECT_FALSE(fs::exists(installedFile(0, 1))) << "a missing source is skipped";
  EXPECT_EQ(installedCount(), 4);
  EXPECT_EQ(Prefs::getFloat("appVersion"), 1.0f);
}

TEST_F(Installation, OnlyARisingVersionInstallsAndNeverOverwrites) {
  start("1.0");
  fs::remove(installedFile(0, 0));
  writeAll(installedFile(0, 2), "player's own");

  start("1.0");  // same version: nothing, not even the deleted file
  EXPECT_FALSE(fs::exists(installedFile(0, 0)));

  start("0.9");  // downgrade: nothing
  EXPECT_FALSE(fs::exists(installedFile(0, 0)));
  EXPECT_EQ(Prefs::getFloat("appVersion"), 1.0f);

  start("1.1");  // update: the missing file comes back, the existing one is kept
  EXPECT_EQ(readAll(installedFile(0, 0)), shippedText(0, 0));
  EXPECT_EQ(readAll(installedFile(0, 2)), "player's own");
  EXPECT_EQ(Prefs::getFloat("appVersion"), 1.1f);
}

TEST_F(Installation, AnAddressedShippedFolderIsFetched) {
  DataFolders::configure(persistent.path(), "file://" + shipped.path().string());
  start("1.0");
  EXPECT_EQ(readAll(installedFile(1, 0)), shippedText(1, 0));
  EXPECT_EQ(installedCount(), 4) << "a failed fetch of the missing file writes nothing";
}

TEST_F(Installation, AnInterruptedCopyLeavesNoPartialFile) {
  // A child process whose files may not grow past 100 bytes: every write stops part-way.
  const pid_t child = fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    signal(SIGXFSZ, SIG_IGN);
    rlimit limit{100, 100};
    setrlimit(RLIMIT_FSIZE, &limit);
    start("1.0");
    _exit(0);
  }
  int status = 0;
  waitpid(child, &status, 0);
  ASSERT_TRUE(WIFEXITED(status));

  for (auto& entry : fs::recursive_directory_iterator(persistent / "Json Files")) {
    EXPECT_FALSE(entry.is_regular_file()) << "left behind: " << entry.path();
  }
  start("1.1");
  EXPECT_EQ(readAll(installedFile(0, 0)), shippedText(0, 0));
  EXPECT_EQ(installedCount(), 4);
}

TEST_F(Installation, AVersionThatIsNoNumberStillAddsMissingFiles) {
  start("1.0-beta");
  EXPECT_EQ(installedCount(), 4);
  EXPECT_FALSE(Prefs::hasKey("appVersion"));
}

}  // namespace
}  // namespace bloc
