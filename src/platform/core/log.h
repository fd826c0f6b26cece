#pragma once
// The game's log: information and error lines, printed to standard error and kept in memory
// so that tests and the authoring tool can read them back.

#include <cstddef>
#include <deque>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace bloc {

class SceneObject;

enum class LogLevel { Info, Error };

struct LogEntry {
  LogLevel level;
  std::string text;
  std::string context;  // name of the object the line is about, if any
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

 private:
  static void add(LogLevel level, std::string_view text, const SceneObject* context);
};

}  // namespace bloc
