/*
 * Chains the play import, the conversion to a level, the level check and the writing, and stops at
 * the first failure. The file name is put before the converter's and the checker's messages here,
 * while the import's own are passed on as they are.
 */
#include "authoring/vox_level.h"

#include "authoring/authoring_level.h"
#include "authoring/vox_import.h"
#include "level/level_check.h"

namespace bloc {

Result<VoxLevel> voxToLevel(std::span<const uint8_t> voxBytes, std::string_view fileName,
                            const PlayFitOptions& options, const ImportProgress& progress,
                            const std::atomic<bool>* cancel) {
  Result<FittedModel> fitted = importVoxForPlay(voxBytes, fileName, options, progress, cancel);
  if (!fitted) return failure(fitted.error());
  if (cancel && cancel->load()) return failure(std::string(fileName) + ": the import was cancelled");
  const Bounds shapeBox = options.shapeBox;
  // modelOfGroups gives each part mesh 0, so one box answers whatever the index.
  Result<Model> level = levelOfModel(fitted->model, [&shapeBox](int32_t) { return shapeBox; });
  if (!level) return failure(std::string(fileName) + ": " + level.error());
  // What the game would refuse must not reach it as a level.
  if (Status checked = checkLevel(*level, {}); !checked) {
    return failure(std::string(fileName) + ": " + checked.error());
  }
  VoxLevel out{writeLevel(*level), fitted->fit};
  if (progress) progress(1.0f);
  return out;
}

}  // namespace bloc
