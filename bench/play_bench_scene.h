#pragma once
// What the play-scene benchmark stands on: levels in a data folder of its own, saved progress,
// the play scene opened on a level, and the fewest draws a frame of it could make.

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "authoring/vox_import.h"
#include "level/level_file.h"
#include "platform/core/result.h"

namespace bloc {

class Engine;
class GameManager;

namespace play_bench {

struct Level {
  std::string label;
  int32_t category = 0;
  int32_t model = 0;
  std::size_t parts = 0;
  std::size_t groups = 0;
  std::size_t firstGroupParts = 0;
  std::size_t lastGroupParts = 0;
  std::filesystem::path file;
};

// The game's own check: a mesh number must name a shape template and its mesh.
LevelCheck shapeCheck();

// The level of (category, model) in the game's data folder, read as the game reads it.
Result<Level> describeLevel(std::string label, int32_t category, int32_t model);
// Copies the shipped levels of `category` into the data folder, as the game installs them.
Result<std::vector<Level>> installShippedLevels(const std::filesystem::path& shippedFolder, int32_t category);
// The authoring tool's export of a .vox model, moved into the data folder as model 0 of `category`.
Result<Level> importVoxLevel(const std::filesystem::path& vox, const VoxImportOptions& options,
                             int32_t category);

// The same for a voxel model made in memory, named `label`.
Result<Level> importGeneratedLevel(const VoxFile& vox, std::string label, const VoxImportOptions& options,
                                   int32_t category);

// Playing the first group, or finished as the game saves a finished model: the last group with
// all its parts and 100 percent (a group count past the last group is refused).
void setProgress(const Level& level, bool finished);

// Input each frame and the game's scenes.
void setUpEngine(Engine& engine);
// Opens the play scene on a level and runs its first frame, which builds the model; null if
// the scene has no controller.
GameManager* openPlayScene(Engine& engine, int32_t category, int32_t model);
std::string lastLogLine();
// A mirror in the ground under the model (where its shadow lies), as a reflecting floor would be.
void addMirrorFloor(Engine& engine);
// The play view as it looked before its sky, shadow, part edges and sky-and-ground light, to
// measure what they cost.
void plainLook(Engine& engine, GameManager& game);
// The finished model drawn part by part: no merged meshes.
void drawUnmerged(GameManager& game);

// What a frame needs at least: one draw per (mesh, material) pair each camera sees, particle
// bursts included, plus the canvas's runs of widgets, each a mesh and material of its own.
struct SceneCounts {
  int pairs = 0;
  int uiBatches = 0;
};
SceneCounts countNeededBatches(const Engine& engine);

// A field of /proc/self/status in kB ("VmHWM:", "VmRSS:"), 0 when missing.
long processStatusKb(const char* field);

}  // namespace play_bench
}  // namespace bloc
