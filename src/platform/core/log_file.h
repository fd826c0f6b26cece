#pragma once
// The log's copy on disk, for bug reports: one file per run in a folder of its own, the newest
// runs kept. Writing never throws and never stops the game: a full disk or a folder that cannot
// be written ends the copy, and the caller is told once.

#include <cstddef>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>

#include "platform/core/result.h"

namespace bloc {

struct LogFileLimits {
  int keptRuns = 5;                  // this run's file and the four before it
  std::size_t maxBytes = 512 << 10;  // a run that logs more keeps its first half megabyte
};

class LogFile {
 public:
  // The file a run writes into; the runs before it are "bloc.1.log" (the last) and up.
  static constexpr std::string_view kFileName = "bloc.log";

  // Moves the files of earlier runs up by one, dropping the oldest, and opens a new file
  // for this run. When the last run's file cannot be moved aside this run appends to it,
  // so no run's lines are lost to a failed rename.
  static Result<std::unique_ptr<LogFile>> open(const std::filesystem::path& folder,
                                               LogFileLimits limits = {});
  // Writes into `file` as it stands, with no rotation (a device file in tests, for one).
  static Result<std::unique_ptr<LogFile>> create(const std::filesystem::path& file,
                                                 LogFileLimits limits = {});
  ~LogFile();
  LogFile(const LogFile&) = delete;
  LogFile& operator=(const LogFile&) = delete;

  // The file of run `age`: 0 is this run's, 1 the one before, and so on.
  static std::filesystem::path runFile(const std::filesystem::path& folder, int age);

  enum class Written {
    Yes,
    Full,    // the size limit was reached; a last line says so and later lines are dropped
    Failed,  // the system refused the write; later lines are dropped
    Closed,  // an earlier line was Full or Failed
  };
  // One line, written through to the system at once so that a crash loses nothing logged.
  Written write(std::string_view line);
  const std::filesystem::path& path() const { return path_; }
  // What the system said when a write failed.
  const std::string& whyFailed() const { return failure_; }

 private:
  LogFile(std::FILE* file, std::filesystem::path path, LogFileLimits limits);

  std::FILE* file_;
  std::filesystem::path path_;
  LogFileLimits limits_;
  std::size_t written_ = 0;
  bool closed_ = false;
  std::string failure_;
};

}  // namespace bloc
