#include "platform/core/log.h"

#include <SDL_log.h>

#include <cstdio>
#include <ctime>
#include <mutex>

#include "platform/core/log_file.h"
#include "platform/core/scene_object.h"

namespace bloc {
namespace {

// Library callbacks and fetch threads may log too, so the store is guarded.
struct LogState {
  std::mutex mutex;
  std::deque<LogEntry> entries;
  bool echo = true;
  Log::Listener listener;
  std::unique_ptr<LogFile> file;
};

// Never destroyed, the file with it: workers that other statics join at exit may still log
// while they stop. The file is written through at every line, so nothing waits for a close.
LogState& state() {
  static LogState* s = new LogState;
  return *s;
}

const char* levelTag(LogLevel level) { return level == LogLevel::Error ? "[error]" : "[info] "; }

// "2026-12-26 02:40:00.123 [info]  text  @context"
std::string fileLine(const LogEntry& entry) {
  const auto seconds = std::chrono::floor<std::chrono::seconds>(entry.time);
  const auto millis = std::chrono::duration_cast<std::chrono::milliseconds>(entry.time - seconds).count();
  const std::time_t clock = std::chrono::system_clock::to_time_t(seconds);
  std::tm local{};
  localtime_r(&clock, &local);
  char stamp[40];
  const std::size_t length = std::strftime(stamp, sizeof stamp, "%Y-%m-%d %H:%M:%S", &local);
  std::snprintf(stamp + length, sizeof stamp - length, ".%03d ", static_cast<int>(millis));
  std::string line = std::string(stamp) + levelTag(entry.level) + " " + entry.text;
  if (!entry.context.empty()) line += "  @" + entry.context;
  return line;
}

// Always called with the store locked, so SDL's log, which makes its lock on first use, is never
// entered by two threads at once. SDL_Quit would destroy that lock under a worker still logging
// at exit; the platform quits SDL's subsystems one by one and never calls it.
void echo(LogLevel level, const std::string& text, const std::string& context) {
  SDL_LogMessage(SDL_LOG_CATEGORY_APPLICATION,
                 level == LogLevel::Error ? SDL_LOG_PRIORITY_ERROR : SDL_LOG_PRIORITY_INFO, "%s%s%s",
                 text.c_str(), context.empty() ? "" : "  @", context.c_str());
}

// With the store locked. A file that stops taking lines is dropped after one line that says
// why, which goes everywhere but the file.
void copyToFile(LogState& s, const LogEntry& entry) {
  if (!s.file) return;
  const LogFile::Written written = s.file->write(fileLine(entry));
  if (written == LogFile::Written::Yes) return;
  std::string why = "The log file " + s.file->path().string();
  why += written == LogFile::Written::Full ? " is full" : " cannot be written (" + s.file->whyFailed() + ")";
  why += "; later lines are left out of it";
  s.file.reset();
  if (s.echo) echo(LogLevel::Error, why, {});
  s.entries.push_back({LogLevel::Error, why, {}, std::chrono::system_clock::now()});
  if (s.entries.size() > Log::capacity()) s.entries.pop_front();
}

}  // namespace

void Log::info(std::string_view text, const SceneObject* context) { add(LogLevel::Info, text, context); }
void Log::error(std::string_view text, const SceneObject* context) { add(LogLevel::Error, text, context); }

void Log::add(LogLevel level, std::string_view text, const SceneObject* context) {
  LogEntry entry{level, std::string(text), context ? context->name() : std::string(),
                 std::chrono::system_clock::now()};
  Listener listener;
  {
    std::lock_guard lock(state().mutex);
    auto& s = state();
    if (s.echo) echo(level, entry.text, entry.context);
    s.entries.push_back(entry);
    if (s.entries.size() > capacity()) s.entries.pop_front();
    copyToFile(s, entry);
    listener = s.listener;
  }
  if (listener) listener(entry);
}

std::vector<LogEntry> Log::entries() {
  std::lock_guard lock(state().mutex);
  return {state().entries.begin(), state().entries.end()};
}

bool Log::contains(std::string_view text, LogLevel level) {
  std::lock_guard lock(state().mutex);
  for (const auto& e : state().entries) {
    if (e.level == level && e.text.find(text) != std::string::npos) return true;
  }
  return false;
}

void Log::clear() {
  std::lock_guard lock(state().mutex);
  state().entries.clear();
}

void Log::setEcho(bool on) {
  std::lock_guard lock(state().mutex);
  state().echo = on;
}

void Log::setListener(Listener listener) {
  std::lock_guard lock(state().mutex);
  state().listener = std::move(listener);
}

Status Log::keepFile(const std::filesystem::path& folder) {
  auto file = LogFile::open(folder);
  if (!file) return failure(file.error());
  std::lock_guard lock(state().mutex);
  auto& s = state();
  s.file = std::move(file).value();
  // What was logged before the folder was known (a copy: a failing file adds a line).
  const std::vector<LogEntry> earlier(s.entries.begin(), s.entries.end());
  for (const LogEntry& entry : earlier) {
    if (!s.file) break;
    copyToFile(s, entry);
  }
  return success();
}

void Log::writeTo(std::unique_ptr<LogFile> file) {
  std::unique_ptr<LogFile> old;
  std::lock_guard lock(state().mutex);
  old = std::move(state().file);
  state().file = std::move(file);
}

std::filesystem::path Log::filePath() {
  std::lock_guard lock(state().mutex);
  return state().file ? state().file->path() : std::filesystem::path();
}

}  // namespace bloc
