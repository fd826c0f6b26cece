#pragma once
// A player's own voxel model made into a level: from the bytes of a .vox file to the text of a
// level file the game reads, fitted to what plays well (authoring/vox_fit.h). It needs no
// engine, no window and no shared state, so the game can run it on a worker thread; the level
// is the one `bloc-author export` writes for the same file.

#include <atomic>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>

#include "authoring/vox_fit.h"
#include "platform/core/result.h"

namespace bloc {

struct VoxLevel {
  std::string levelText;  // a level file's compact JSON
  VoxFit fit;             // describeFit(fit) says what was done to the model
};

// Refused, with a message that starts with `fileName` and gives the reason: not a voxel model,
// damaged, no visible voxels, too large (more than options.maxFileBytes of file or
// options.maxVoxels voxels placed), or cancelled. `progress` hears fractions from 0 to 1 and
// `cancel` is read between steps, both on the calling thread.
Result<VoxLevel> voxToLevel(std::span<const uint8_t> voxBytes, std::string_view fileName,
                            const PlayFitOptions& options = {}, const ImportProgress& progress = {},
                            const std::atomic<bool>* cancel = nullptr);

}  // namespace bloc
