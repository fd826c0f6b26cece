#pragma once
// A .vox model as an authoring scene: its visible voxels merged into boxes, each box a part of
// shape 0 stretched over the box's cells, the parts grouped in horizontal layers from the
// ground up. The model stands centred in front of the play camera, far enough away to fit its
// view. One voxel is one world unit.

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <limits>
#include <span>
#include <string>
#include <string_view>

#include "authoring/authoring_scene.h"
#include "authoring/vox_file.h"
#include "authoring/vox_fit.h"
#include "level/level_check.h"
#include "platform/render/box_collider.h"

namespace bloc {

// Every voxel as it is: boxes of one colour each, up to the hard limits of a level.
struct VoxImportOptions {
  int32_t layersPerGroup = 1;                                 // voxel layers per group
  int32_t maxGroups = static_cast<int32_t>(kMaxLevelGroups);  // neighbouring layers merge beyond it
  int32_t maxBoxSize = std::numeric_limits<int32_t>::max();   // longest box edge, in voxels
  std::size_t maxParts = kMaxLevelParts;                      // a model with more parts is refused
  // The box that shape 0's mesh fills in its own space; parts are scaled from it to their boxes.
  Bounds shapeBox{glm::vec3(-0.5f), glm::vec3(0.5f)};
};

Result<AuthoringModel> importVox(const VoxFile& file, std::string modelName,
                                 const VoxImportOptions& options = {});
// The model is named after the file ("house.vox" makes "house"); the reader's refusal is passed on.
Result<AuthoringModel> importVoxFile(const std::filesystem::path& file, const VoxImportOptions& options = {});

// A model fitted to what plays well (authoring/vox_fit.h), and what the fit did.
struct FittedModel {
  AuthoringModel model;
  VoxFit fit;
};

// From the bytes of a .vox file named `fileName` (the model takes its name without the
// extension), stood for play as authoring/play_pose.h says. Refused, with a message that starts with
// `fileName`: a file that is not a voxel model or is damaged (the reader's message), larger than
// options.maxFileBytes or placing more than options.maxVoxels voxels, without visible voxels, or cancelled.
// Touches no engine, so it may run on any thread.
Result<FittedModel> importVoxForPlay(std::span<const uint8_t> bytes, std::string_view fileName,
                                     const PlayFitOptions& options = {}, const ImportProgress& progress = {},
                                     const std::atomic<bool>* cancel = nullptr);
Result<FittedModel> importVoxFileForPlay(const std::filesystem::path& file,
                                         const PlayFitOptions& options = {});

}  // namespace bloc
