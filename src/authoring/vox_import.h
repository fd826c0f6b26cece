#pragma once
// A .vox model as an authoring scene: its visible voxels merged into boxes, each box a part of
// shape 0 stretched over the box's cells, the parts grouped in horizontal layers from the
// ground up. The model stands centred in front of the play camera, far enough away to fit its
// view. One voxel is one world unit.

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <limits>
#include <string>

#include "authoring/authoring_scene.h"
#include "authoring/vox_file.h"
#include "platform/render/box_collider.h"

namespace bloc {

struct VoxImportOptions {
  int32_t layersPerGroup = 1;                                // voxel layers per group
  int32_t maxGroups = std::numeric_limits<int32_t>::max();   // neighbouring layers merge beyond it
  int32_t maxBoxSize = std::numeric_limits<int32_t>::max();  // longest box edge, in voxels
  std::size_t maxParts = 5000;                               // a model with more parts is refused
  // The box that shape 0's mesh fills in its own space; parts are scaled from it to their boxes.
  Bounds shapeBox{glm::vec3(-0.5f), glm::vec3(0.5f)};
};

Result<AuthoringModel> importVox(const VoxFile& file, std::string modelName,
                                 const VoxImportOptions& options = {});
// The model is named after the file ("house.vox" makes "house"); the reader's refusal is passed on.
Result<AuthoringModel> importVoxFile(const std::filesystem::path& file, const VoxImportOptions& options = {});

}  // namespace bloc
