/*
 * Checks the removal of temporary files that ended processes left behind, and atomic writes whose
 * folder sync comes later. The clean-up goes by file name: a leading dot, the target's name,
 * .tmp-, a process id and a number.
 */
#include "platform/io/atomic_file.h"

#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <fstream>
#include <iterator>

#include "support/file_text.h"
#include "support/temp_dir.h"

namespace bloc {
namespace {

namespace fs = std::filesystem;

void writeBytes(const fs::path& file, std::string_view bytes) {
  fs::create_directories(file.parent_path());
  std::ofstream(file, std::ios::binary) << bytes;
}

// The id of a process that has ended.
pid_t endedProcess() {
  // waitpid also reaps the child, so its id no longer belongs to a process, not even a zombie.
  // _exit keeps the child from running the test program's exit handlers.
  const pid_t child = ::fork();
  if (child == 0) ::_exit(0);
  ::waitpid(child, nullptr, 0);
  return child;
}

TEST(AtomicFile, StaleTemporariesOfEndedProcessesAreRemovedAndNothingElse) {
  test::TempDir dir;
  const std::string dead = std::to_string(endedProcess());
  const std::string alive = std::to_string(::getpid());
  const std::vector<fs::path> stale{dir / "Json Files" / "0" / (".7.json.tmp-" + dead + "-0"),
                                    dir / "List" / "0" / (".7.jpg.tmp-" + dead + "-12")};
  // Each name breaks one condition: no temporary name at all, a living process, no leading dot, x
  // for the number, or no target name before .tmp-.
  const std::vector<fs::path> kept{
      dir / "Json Files" / "0" / "7.json",
      dir / "List" / "0" / (".3.jpg.tmp-" + alive + "-1"),  // a write of this process, going on
      dir / ("notes.tmp-" + dead + "-0"),                   // not hidden: not one of ours
      dir / (".notes.tmp-" + dead + "-x"),
      dir / (".tmp-" + dead + "-0"),
      dir / "prefs.db-wal",
  };
  for (const auto& f : stale) writeBytes(f, "half");
  for (const auto& f : kept) writeBytes(f, "keep");

  EXPECT_EQ(removeStaleTemporaries(dir.path()), 2);
  for (const auto& f : stale) EXPECT_FALSE(fs::exists(f)) << f;
  for (const auto& f : kept) EXPECT_EQ(test::fileText(f), "keep") << f;
  EXPECT_EQ(removeStaleTemporaries(dir / "missing"), 0);
}

TEST(AtomicFile, AWriteWithALaterFolderSyncIsWholeAtOnce) {
  test::TempDir dir;
  // The second write replaces the first under the same name. syncFolder then makes up for the sync
  // that both writes put off.
  ASSERT_TRUE(writeFileAtomically(dir / "a.json", std::string_view("first"), FolderSync::Later));
  ASSERT_TRUE(writeFileAtomically(dir / "a.json", std::string_view("second"), FolderSync::Later));
  ASSERT_TRUE(syncFolder(dir.path()));
  EXPECT_EQ(test::fileText(dir / "a.json"), "second");
  EXPECT_FALSE(syncFolder(dir / "missing").ok());
  int files = 0;
  for (const auto& entry : fs::directory_iterator(dir.path()))
    files += !isAtomicTemporary(entry.path().filename().string());
  EXPECT_EQ(files, 1);
}

}  // namespace
}  // namespace bloc
