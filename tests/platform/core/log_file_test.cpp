/*
 * Checks the log's file on disk: how earlier runs are kept, how the size is limited, and what
 * happens when a folder or file cannot be used. Some tests write through a LogFile directly;
 * others attach one to the global Log and look at both the file and the entries in memory. Log is
 * shared by the whole process, so the fixture detaches the file and turns the echo back on after
 * each test. Each test works in a temporary folder of its own.
 */
#include "platform/core/log_file.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "platform/core/engine.h"
#include "platform/core/log.h"
#include "support/temp_dir.h"

namespace bloc {
namespace {

namespace fs = std::filesystem;

// Gives an empty string when the file cannot be opened. Several tests read while the LogFile is
// still open, so a line has to be in the file by the time write() returns.
std::string readAll(const fs::path& file) {
  std::ifstream in(file);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

// Directory iteration has no fixed order, so the names are sorted before they are compared.
std::vector<std::string> filesIn(const fs::path& folder) {
  std::vector<std::string> names;
  for (const auto& entry : fs::directory_iterator(folder)) names.push_back(entry.path().filename().string());
  std::sort(names.begin(), names.end());
  return names;
}

// Stops the copy to a file however a test ends, so no test writes into another's file.
class LogFileTest : public ::testing::Test {
 protected:
  // The destructor body runs before the members are destroyed, so the log lets go of its file
  // before the temporary folder goes away.
  ~LogFileTest() override {
    Log::writeTo(nullptr);
    Log::setEcho(true);
  }
  test::TempDir dir;
};

TEST_F(LogFileTest, EachStartMovesTheEarlierRunsUpAndDropsTheOldest) {
  // The three kept runs include the current one. After six starts, run 6 is in bloc.log, run 5 in
  // bloc.1.log and run 4 in bloc.2.log, while runs 1 to 3 are gone.
  const LogFileLimits limits{.keptRuns = 3};
  for (int run = 1; run <= 6; ++run) {
    auto file = LogFile::open(dir.path(), limits);
    ASSERT_TRUE(file) << file.error();
    EXPECT_EQ(file.value()->path(), dir / "bloc.log");
    EXPECT_EQ(file.value()->write("run " + std::to_string(run)), LogFile::Written::Yes);
  }
  EXPECT_EQ(filesIn(dir.path()), (std::vector<std::string>{"bloc.1.log", "bloc.2.log", "bloc.log"}));
  EXPECT_EQ(readAll(dir / "bloc.log"), "run 6\n");
  EXPECT_EQ(readAll(dir / "bloc.1.log"), "run 5\n");
  EXPECT_EQ(readAll(dir / "bloc.2.log"), "run 4\n");
}

TEST_F(LogFileTest, TheFolderIsMadeWhenMissing) {
  auto file = LogFile::open(dir / "data" / "logs");
  ASSERT_TRUE(file) << file.error();
  EXPECT_EQ(file.value()->write("first"), LogFile::Written::Yes);
  EXPECT_EQ(readAll(dir / "data" / "logs" / "bloc.log"), "first\n");
}

TEST_F(LogFileTest, ALastRunThatCannotBeMovedAsideIsAddedToNotLost) {
  std::ofstream(dir / "bloc.log") << "the last run\n";
  // A folder with something in it where the last run's file should go: no rename can replace it.
  fs::create_directories(dir / "bloc.1.log" / "in the way");
  auto file = LogFile::open(dir.path(), {.keptRuns = 2});
  ASSERT_TRUE(file) << file.error();
  EXPECT_EQ(file.value()->write("this run"), LogFile::Written::Yes);
  // The new run is appended to the old text instead of replacing it.
  EXPECT_EQ(readAll(dir / "bloc.log"), "the last run\nthis run\n");
}

TEST_F(LogFileTest, ARunStopsAtTheSizeLimitWithALineThatSaysSo) {
  // Each line takes 21 bytes with its newline. Nine would fit in 200, but the closing notice needs
  // room as well, so the test asks only for more than three.
  auto opened = LogFile::open(dir.path(), {.maxBytes = 200});
  ASSERT_TRUE(opened) << opened.error();
  LogFile& file = *opened.value();
  const std::string line(20, 'x');
  int taken = 0;
  LogFile::Written written = LogFile::Written::Yes;
  while ((written = file.write(line)) == LogFile::Written::Yes) ++taken;
  EXPECT_EQ(written, LogFile::Written::Full);
  EXPECT_GT(taken, 3);
  // Full is the answer to the write that hits the limit; writes after it get Closed.
  EXPECT_EQ(file.write(line), LogFile::Written::Closed);

  const std::string text = readAll(dir / "bloc.log");
  EXPECT_LE(text.size(), 200u);
  EXPECT_NE(text.find("The log file is full"), std::string::npos);
  // The last whole line has to start right after the ones before it. With 5 lines taken that is
  // byte 4 * 21 = 84; a refused line that was written anyway would be found further on.
  EXPECT_EQ(text.rfind(line), static_cast<std::size_t>(taken - 1) * (line.size() + 1)) << "whole lines only";
}

TEST_F(LogFileTest, AFailingWriteIsReportedOnceAndTheLogGoesOn) {
  // On Linux this device opens normally but fails every write with "no space left", which gives a
  // full disk on demand. Systems without it skip the test.
  auto device = LogFile::create("/dev/full");
  if (!device) GTEST_SKIP() << "no /dev/full here: " << device.error();
  Log::setEcho(false);
  Log::clear();
  Log::writeTo(std::move(device).value());
  EXPECT_EQ(Log::filePath(), fs::path("/dev/full"));

  Log::info("the disk is full");
  Log::info("and stays full");
  const std::vector<LogEntry> entries = Log::entries();
  // The failure adds one error between the two messages. The file is then dropped, as the empty
  // filePath() shows, so the second message does not raise another.
  ASSERT_EQ(entries.size(), 3u);
  EXPECT_EQ(entries[0].text, "the disk is full");
  EXPECT_EQ(entries[1].level, LogLevel::Error);
  EXPECT_NE(entries[1].text.find("/dev/full cannot be written (No space left on device)"), std::string::npos)
      << entries[1].text;
  EXPECT_EQ(entries[2].text, "and stays full");
  EXPECT_EQ(Log::filePath(), fs::path());
}

TEST_F(LogFileTest, AFolderThatCannotBeMadeLeavesTheLogWithoutAFile) {
  // A plain file takes the name of the parent folder, so "logs" cannot be created below it.
  std::ofstream(dir / "data") << "a file where the data folder should be";
  Log::setEcho(false);
  const Status kept = Log::keepFile(dir / "data" / "logs");
  ASSERT_FALSE(kept);
  EXPECT_NE(kept.error().find("cannot make the log folder"), std::string::npos) << kept.error();
  EXPECT_EQ(Log::filePath(), fs::path());
  Log::info("still logging");
  EXPECT_TRUE(Log::contains("still logging", LogLevel::Info));
}

TEST_F(LogFileTest, TheFileHoldsTheLinesBeforeItAndAfterWithTimeLevelAndObject) {
  Log::setEcho(false);
  Log::clear();
  Engine engine;
  SceneObject& button = engine.createObject("Play");
  Log::info("before the folder was known");
  // The first message was logged before there was a file, so keepFile() has to write out the
  // entries already held in memory.
  ASSERT_TRUE(Log::keepFile(dir.path()));
  EXPECT_EQ(Log::filePath(), dir / "bloc.log");
  Log::error("pressed twice", &button);

  std::istringstream text(readAll(dir / "bloc.log"));
  std::vector<std::string> lines;
  for (std::string line; std::getline(text, line);) lines.push_back(line);
  ASSERT_EQ(lines.size(), 2u);
  // "2026-12-26 02:40:00.123 " stamps each line.
  for (const std::string& line : lines) {
    // The stamp is 24 characters long: 10 for the date, a space, 12 for the time with
    // milliseconds, and a space. The text therefore starts at index 24.
    ASSERT_GT(line.size(), 24u);
    EXPECT_EQ(line[4], '-');
    EXPECT_EQ(line[10], ' ');
    EXPECT_EQ(line[19], '.');
  }
  // "[info]" is followed by two spaces so that its text lines up with that of "[error]".
  EXPECT_EQ(lines[0].substr(24), "[info]  before the folder was known");
  EXPECT_EQ(lines[1].substr(24), "[error] pressed twice  @Play");
}

}  // namespace
}  // namespace bloc
