/*
 * Keeps one run's log lines in a file of limited size. `open` first shifts the files of earlier
 * runs up by one name, while `create` empties and uses the path it is given. Either way the new
 * object owns the stream until its destructor closes it. After `write` reports Full or Failed, it
 * answers Closed and touches the file no more.
 */
#include "platform/core/log_file.h"

#include <cerrno>
#include <cstring>
#include <system_error>

namespace bloc {
namespace {

namespace fs = std::filesystem;

constexpr std::string_view kFullLine = "[error] The log file is full; later lines are left out of it\n";

std::string systemError() { return std::strerror(errno); }

}  // namespace

fs::path LogFile::runFile(const fs::path& folder, int age) {
  if (age == 0) return folder / kFileName;
  return folder / ("bloc." + std::to_string(age) + ".log");
}

Result<std::unique_ptr<LogFile>> LogFile::open(const fs::path& folder, LogFileLimits limits) {
  std::error_code ec;
  fs::create_directories(folder, ec);
  if (ec) return failure("cannot make the log folder " + folder.string() + ": " + ec.message());
  if (limits.keptRuns < 1) limits.keptRuns = 1;
  // The oldest goes first, so each rename finds its target name free: with five runs kept,
  // bloc.4.log is removed, then 3 becomes 4, down to bloc.log becoming 1. Errors here do not stop
  // the opening.
  fs::remove(runFile(folder, limits.keptRuns - 1), ec);
  for (int age = limits.keptRuns - 1; age > 0; --age) {
    const fs::path from = runFile(folder, age - 1);
    if (fs::exists(from, ec)) fs::rename(from, runFile(folder, age), ec);
  }
  const fs::path path = runFile(folder, 0);
  // Still there only if it could not be moved aside: add to it rather than lose it.
  std::FILE* file = std::fopen(path.c_str(), fs::exists(path, ec) ? "a" : "w");
  if (file == nullptr) return failure("cannot open the log file " + path.string() + ": " + systemError());
  return std::unique_ptr<LogFile>(new LogFile(file, path, limits));
}

Result<std::unique_ptr<LogFile>> LogFile::create(const fs::path& file, LogFileLimits limits) {
  std::FILE* opened = std::fopen(file.c_str(), "w");
  if (opened == nullptr) return failure("cannot open the log file " + file.string() + ": " + systemError());
  return std::unique_ptr<LogFile>(new LogFile(opened, file, limits));
}

LogFile::LogFile(std::FILE* file, fs::path path, LogFileLimits limits)
    : file_(file), path_(std::move(path)), limits_(limits) {}

LogFile::~LogFile() { std::fclose(file_); }

LogFile::Written LogFile::write(std::string_view line) {
  if (closed_) return Written::Closed;
  // A line is taken only if its newline and the closing notice still fit after it. The notice is
  // 61 bytes, so a 100-byte line needs 162 bytes left.
  const bool fits = written_ + line.size() + 1 + kFullLine.size() <= limits_.maxBytes;
  const std::string_view text = fits ? line : kFullLine;
  // The notice carries its own newline. The flush counts towards success because buffered bytes
  // may be refused only then.
  const bool ok = std::fwrite(text.data(), 1, text.size(), file_) == text.size() &&
                  (!fits || std::fputc('\n', file_) != EOF) && std::fflush(file_) == 0;
  if (!ok) {
    failure_ = systemError();
    closed_ = true;
    return Written::Failed;
  }
  written_ += text.size() + (fits ? 1 : 0);
  if (fits) return Written::Yes;
  closed_ = true;
  return Written::Full;
}

}  // namespace bloc
