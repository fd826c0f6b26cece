/*
 * Measures what an interrupted run left in a data folder. checkStore counts and sweeps temporary
 * files, opens the preference store, then checks each model's saved state against its level file
 * and its saved percent. placedParts turns a "g,k" state into a number of parts, which makes
 * states comparable with each other and with the level's total. The check changes the folder,
 * since the sweep deletes files.
 */
#include "store_check.h"

#include <charconv>

#include "level/global_values.h"
#include "level/level_file.h"
#include "platform/io/atomic_file.h"
#include "platform/io/preference_store.h"

namespace bloc::kill_loop {
namespace {

namespace fs = std::filesystem;

// Only the name is tested, at any depth. An error, such as a missing root, ends the walk and the
// count so far is returned.
int countFiles(const fs::path& root, const auto& matches) {
  int n = 0;
  std::error_code ec;
  for (auto it = fs::recursive_directory_iterator(root, ec); !ec && it != fs::recursive_directory_iterator();
       it.increment(ec)) {
    n += matches(it->path().filename().string());
  }
  return n;
}

// Syntax only: "-1,0" parses here and is refused by the range check in placedParts. Numbers too
// large for 32 bits give nothing.
std::optional<std::pair<int32_t, int32_t>> groupAndPart(const std::string& state) {
  const auto comma = state.find(',');
  if (comma == std::string::npos) return std::nullopt;
  int32_t g = 0, k = 0;
  const char* text = state.data();
  if (std::from_chars(text, text + comma, g).ec != std::errc()) return std::nullopt;
  if (std::from_chars(text + comma + 1, text + state.size(), k).ec != std::errc()) return std::nullopt;
  return std::pair{g, k};
}

}  // namespace

std::optional<int32_t> placedParts(const fs::path& dataDir, int32_t model, const std::string& state) {
  const auto gk = groupAndPart(state);
  Result<Model> level = readLevelFile(dataDir / levelPath(0, model));
  if (!gk || !level) return std::nullopt;
  const auto [g, k] = *gk;
  // k may equal the group's size, meaning the group is complete, but g must name an existing
  // group.
  if (g < 0 || static_cast<std::size_t>(g) >= level->parent.size() || k < 0 ||
      static_cast<std::size_t>(k) > level->parent[static_cast<std::size_t>(g)].child.size()) {
    return std::nullopt;
  }
  // With groups of 4, 6 and 5 parts, "2,3" gives 3 + 4 + 6 = 13.
  int32_t placed = k;
  for (int32_t i = 0; i < g; ++i)
    placed += static_cast<int32_t>(level->parent[static_cast<std::size_t>(i)].child.size());
  return placed;
}

Verdict checkStore(const fs::path& dataDir, const std::optional<Saved>& last) {
  Verdict v;
  v.temporaries = countFiles(dataDir, [](const std::string& name) { return isAtomicTemporary(name); });
  removeStaleTemporaries(dataDir);
  v.temporariesLeft = countFiles(dataDir, [](const std::string& name) { return isAtomicTemporary(name); });

  auto store = PreferenceStore::open(dataDir / "prefs.db");
  v.damaged = !store->movedAsideTo().empty();
  v.cannotSave = !store->canSave();

  for (int32_t m = 0; m < GlobalValues::totalModels[0]; ++m) {
    const std::string key = "0-" + std::to_string(m);
    if (!store->hasKey("S" + key)) {
      // A percent without a state is a disagreement; a model with neither has simply not been
      // started.
      if (store->hasKey("P" + key)) ++v.percentBehind;
      continue;
    }
    const std::string state = store->getString("S" + key);
    const std::optional<int32_t> placed = placedParts(dataDir, m, state);
    Result<Model> level = readLevelFile(dataDir / levelPath(0, m));
    if (!placed || !level) {
      ++v.wrongResumes;
      continue;
    }
    int32_t total = 0;
    for (const Parent& group : level->parent) total += static_cast<int32_t>(group.child.size());
    // The same arithmetic as the game's, so the comparison can be exact.
    const float percent =
        *placed == total ? 100.0f : 100.0f * static_cast<float>(*placed) / static_cast<float>(total);
    // A missing percent reads as -1, which no computed percent equals, so it counts too.
    if (store->getFloat("P" + key, -1.0f) != percent) ++v.percentBehind;
  }

  if (last) {
    const std::optional<int32_t> seen = placedParts(dataDir, last->model, last->state);
    const std::string stored = store->getString("S0-" + std::to_string(last->model), "0,0");
    const int32_t kept = placedParts(dataDir, last->model, stored).value_or(0);
    // The store may be ahead of the last report, as a kill can fall between saving and printing;
    // only a shortfall is a loss. An unusable stored state counts as 0 parts kept.
    if (seen && *seen > kept) v.lostParts = *seen - kept;
  }
  return v;
}

}  // namespace bloc::kill_loop
