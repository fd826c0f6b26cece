#pragma once
// The game's log: information and error lines, sent to the system's log (standard error on a
// desktop, the device log on Android), kept in memory so that tests and the authoring tool can
// read them back, and copied into a file of the data folder for bug reports.

#include <chrono>
#include <cstddef>
#include <deque>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/result.h"

namespace bloc {

class LogFile;
class SceneObject;

enum class LogLevel { Info, Error };

struct LogEntry {
  LogLevel level;
  std::string text;
  std::string context;  // name of the object the line is about, if any
  std::chrono::system_clock::time_point time{};
};

class Log {
 public:
  static void info(std::string_view text, const SceneObject* context = nullptr);
  static void error(std::string_view text, const SceneObject* context = nullptr);

  // The newest entries, oldest first; at most `capacity()` are kept.
  static std::vector<LogEntry> entries();
  static bool contains(std::string_view text, LogLevel level);
  static void clear();
  static constexpr std::size_t capacity() { return 2000; }

  // Printing can be silenced (tests that expect many lines); entries are kept either way.
  static void setEcho(bool on);

  // Called for every new entry, for example by a tool window that shows the log.
  using Listener = std::function<void(const LogEntry&)>;
  static void setListener(Listener listener);

  // Copies this run's lines into a file of `folder`, keeping the files of the last runs
  // (see LogFile): the lines logged so far first, then each new one. When the folder cannot be
  // written the log goes on without a file.
  static Status keepFile(const std::filesystem::path& folder);
  // Copies each new line into `file`; nothing stops the copy.
  static void writeTo(std::unique_ptr<LogFile> file);
  // The file being written, if any.
  static std::filesystem::path filePath();

 private:
  static void add(LogLevel level, std::string_view text, const SceneObject* context);
};

}  // namespace bloc
