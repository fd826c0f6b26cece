#pragma once
// How long the game takes from being started to showing its first frame, headless and with a
// fresh data folder each run (so the level files are installed as on a first start).

#include <filesystem>

#include "platform/core/result.h"

namespace bloc::first_frame_timer {

struct Timing {
  double fastest = 0.0;  // seconds; the least disturbed by other work on the machine
  double median = 0.0;
  int runs = 0;
};

// Runs `game --headless --frames 1 --data-dir <fresh>` `runs` times, timing each from the
// start of the process to its "First frame shown" log line.
Result<Timing> timeFirstFrame(const std::filesystem::path& game, int runs);

}  // namespace bloc::first_frame_timer
