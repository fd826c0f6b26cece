/*
 * Times a start of the game by running it as a child process and reading its output through a
 * pipe. Each run gets a data folder path cleared beforehand, and its seconds are gathered and
 * sorted; the first failed run ends the whole measurement. The clock starts before the fork, so
 * process creation and loading count too.
 */
#include "first_frame_timer.h"

#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <string>
#include <vector>

namespace bloc::first_frame_timer {
namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

// Seconds to the line, or a failure if the game ended without it.
Result<double> timeOnce(const fs::path& game, const fs::path& data) {
  int pipeEnds[2];
  if (pipe(pipeEnds) != 0) return failure("no pipe");
  const std::string program = game.string();
  const std::string folder = data.string();
  const Clock::time_point started = Clock::now();
  const pid_t child = fork();
  if (child == 0) {
    dup2(pipeEnds[1], STDOUT_FILENO);
    dup2(pipeEnds[1], STDERR_FILENO);
    close(pipeEnds[0]);
    close(pipeEnds[1]);
    execl(program.c_str(), program.c_str(), "--headless", "--frames", "1", "--data-dir", folder.c_str(),
          static_cast<char*>(nullptr));
    // Reached only if execl fails; _exit leaves the stdio buffers copied from the parent
    // unflushed.
    _exit(127);
  }
  // Reading ends only when no write end is open, so the parent must close its own.
  close(pipeEnds[1]);
  if (child < 0) {
    close(pipeEnds[0]);
    return failure("cannot start " + program);
  }
  FILE* output = fdopen(pipeEnds[0], "r");
  double seconds = -1.0;
  char line[4096];
  while (output && std::fgets(line, sizeof line, output)) {
    // Only the first match sets the time; reading goes on to the end so that the child never
    // blocks on a full pipe.
    if (seconds < 0 && std::string_view(line).find("First frame shown") != std::string_view::npos) {
      seconds = std::chrono::duration<double>(Clock::now() - started).count();
    }
  }
  if (output) std::fclose(output);
  int status = 0;
  waitpid(child, &status, 0);
  if (seconds < 0)
    return failure(program + " ended without showing a frame (status " + std::to_string(status) + ")");
  return seconds;
}

}  // namespace

Result<Timing> timeFirstFrame(const fs::path& game, int runs) {
  std::vector<double> times;
  for (int i = 0; i < runs; ++i) {
    const fs::path data = fs::temp_directory_path() /
                          ("bloc-first-frame-" + std::to_string(getpid()) + "-" + std::to_string(i));
    std::error_code ignored;
    fs::remove_all(data, ignored);
    Result<double> seconds = timeOnce(game, data);
    fs::remove_all(data, ignored);
    if (!seconds) return failure(seconds.error());
    times.push_back(*seconds);
  }
  if (times.empty()) return failure("no runs");
  std::sort(times.begin(), times.end());
  // An even count takes the upper middle: of 4 sorted times, the third.
  return Timing{times.front(), times[times.size() / 2], static_cast<int>(times.size())};
}

}  // namespace bloc::first_frame_timer
