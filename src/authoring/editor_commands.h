#pragma once
// What the authoring command line does: export an authoring scene (or a .vox model) headless
// into a level file, and check level files with the game's own reader.

#include <cstddef>
#include <filesystem>
#include <iosfwd>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "authoring/authoring_scene.h"
#include "authoring/vox_import.h"
#include "level/level_file.h"

namespace bloc {

class Engine;

struct ExportOptions {
  bool removeOverlap = false;
  bool resetGroup = false;
  std::filesystem::path outputFolder;  // the tool's data folder
  // A .vox model: fitted to what plays well with `fit`, else every voxel as it is with `vox`.
  VoxImportOptions vox;
  std::optional<PlayFitOptions> fit;
  MeshSource meshes = shapeResourceMesh;
};

struct ExportReport {
  std::string modelName;
  std::size_t groups = 0;
  std::size_t parts = 0;
  std::size_t paletteSize = 0;
  std::size_t removedParts = 0;        // by removeOverlap
  std::size_t unrecognisedMeshes = 0;  // parts that kept a mesh of their own
  std::filesystem::path levelFile;
  std::optional<VoxFit> fit;  // what fitting a .vox model did
};

// The tool's data folder, by the game's rule (platform/io/data_folders.h) for a program named
// "Bloc Author": `flag` if given, else $BLOC_DATA_DIR, else its per-user folder (on the
// desktop $XDG_DATA_HOME/Bloc Games/Bloc Author). Created if missing.
inline constexpr std::string_view kAuthorProductName = "Bloc Author";
std::filesystem::path authorDataFolder(std::optional<std::filesystem::path> flag);

struct AuthoringInput {
  AuthoringModel model;
  std::optional<VoxFit> fit;  // for a fitted .vox model
};

// An authoring scene file, or a ".vox" model (by its extension, in any case) imported as
// `options` say; shape 0's box comes from options.meshes when it has that shape.
Result<AuthoringInput> readAuthoringInput(const std::filesystem::path& file, const ExportOptions& options);

// Builds the model and the tool into `engine` (which should hold nothing else), runs the
// optional clean-ups and then the export, on the engine's fixed step.
Result<ExportReport> exportAuthoring(Engine& engine, const AuthoringModel& model,
                                     const ExportOptions& options);
Result<ExportReport> exportAuthoringFile(Engine& engine, const std::filesystem::path& input,
                                         const ExportOptions& options);
// Lines for the person who ran the export.
std::string describeExport(const ExportReport& report);

// Levels may only use mesh numbers that `meshes` has.
LevelCheck meshLevelCheck(MeshSource meshes);

struct LevelVerdict {
  bool accepted = false;
  // "ok       <file>: 5 groups, 120 parts, 7 colours" or "refused  <the reader's message>".
  std::string line;
};
LevelVerdict judgeLevelFile(const std::filesystem::path& file, const LevelCheck& check);
// One verdict line per file; the number of files refused.
std::size_t checkLevelFiles(const std::vector<std::filesystem::path>& files, const LevelCheck& check,
                            std::ostream& out);

}  // namespace bloc
