#include "platform/core/log.h"

#include <cstdio>
#include <mutex>

#include "platform/core/scene_object.h"

namespace bloc {
namespace {

// Library callbacks and fetch threads may log too, so the store is guarded.
struct LogState {
  std::mutex mutex;
  std::deque<LogEntry> entries;
  bool echo = true;
  Log::Listener listener;
};

// Never destroyed: workers that other statics join at exit may still log while they stop.
LogState& state() {
  static LogState* s = new LogState;
  return *s;
}

}  // namespace

void Log::info(std::string_view text, const SceneObject* context) { add(LogLevel::Info, text, context); }
void Log::error(std::string_view text, const SceneObject* context) { add(LogLevel::Error, text, context); }

void Log::add(LogLevel level, std::string_view text, const SceneObject* context) {
  LogEntry entry{level, std::string(text), context ? context->name() : std::string()};
  Listener listener;
  {
    std::lock_guard lock(state().mutex);
    auto& s = state();
    if (s.echo) {
      std::fprintf(stderr, "%s %s%s%s\n", level == LogLevel::Error ? "[error]" : "[info] ",
                   entry.text.c_str(), entry.context.empty() ? "" : "  @", entry.context.c_str());
    }
    s.entries.push_back(entry);
    if (s.entries.size() > capacity()) s.entries.pop_front();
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

}  // namespace bloc
