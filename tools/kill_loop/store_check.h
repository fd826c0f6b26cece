#pragma once
// What the kill loop checks after each kill: the store opens undamaged, no saved part is lost,
// every saved resume point fits its level and agrees with its percent, and no temporary file
// outlives the next start.

#include <filesystem>
#include <optional>
#include <string>

namespace bloc::kill_loop {

struct Saved {
  int32_t model = 0;
  std::string state;  // "g,k" as the game wrote it
};

struct Verdict {
  int lostParts = 0;        // parts the player saw saved that the store no longer holds
  bool damaged = false;     // the store had to be moved aside
  bool cannotSave = false;  // the store opened for reading only
  int wrongResumes = 0;     // saved states that do not fit their level
  int percentBehind = 0;    // percents that disagree with their state
  int temporaries = 0;      // stale temporary files found
  int temporariesLeft = 0;  // and still there after the start-up sweep
};

// `last` is the newest save the player reported before it was killed, if any.
Verdict checkStore(const std::filesystem::path& dataDir, const std::optional<Saved>& last);

// Parts placed by a saved state, or nothing when it does not fit the level.
std::optional<int32_t> placedParts(const std::filesystem::path& dataDir, int32_t model,
                                   const std::string& state);

}  // namespace bloc::kill_loop
