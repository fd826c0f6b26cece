// Any bytes given to the voxel model reader: it must refuse or accept without faults, and what it
// accepts must flatten, merge into boxes that cover each visible voxel exactly once, group
// without losing a box, and fit a small part budget in groups no larger than asked.

#include <cstdint>
#include <cstdlib>
#include <glm/common.hpp>
#include <span>
#include <unordered_map>

#include "authoring/vox_file.h"
#include "authoring/vox_fit.h"
#include "authoring/voxel_boxes.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  bloc::Result<bloc::VoxFile> file = bloc::parseVox(std::span<const uint8_t>(data, size), "fuzz.vox");
  if (!file.ok()) {
    if (file.error().rfind("fuzz.vox: ", 0) != 0) std::abort();
    return 0;
  }

  std::vector<bloc::PlacedVoxel> voxels = bloc::flattenScene(*file);
  std::unordered_map<glm::ivec3, int, bloc::CellHash> covered;
  for (const bloc::PlacedVoxel& v : voxels) covered[v.cell] = 0;
  if (covered.size() != voxels.size()) std::abort();

  std::vector<bloc::VoxelBox> boxes = bloc::mergeBoxes(voxels, bloc::MergeOptions{int32_t(size % 7) + 1});
  std::unordered_map<glm::ivec3, bloc::Rgba, bloc::CellHash> colourAt;
  for (const bloc::PlacedVoxel& v : voxels) colourAt[v.cell] = v.colour;
  for (const bloc::VoxelBox& box : boxes) {
    for (int dy = 0; dy < box.size.y; ++dy) {
      for (int dz = 0; dz < box.size.z; ++dz) {
        for (int dx = 0; dx < box.size.x; ++dx) {
          glm::ivec3 cell = box.min + glm::ivec3(dx, dy, dz);
          auto it = colourAt.find(cell);
          if (it == colourAt.end() || !(it->second == box.colour) || ++covered[cell] != 1) std::abort();
        }
      }
    }
  }
  for (const auto& [cell, count] : covered) {
    if (count != 1) std::abort();
  }

  std::size_t grouped = 0;
  for (const auto& group : bloc::groupByLayers(boxes, bloc::GroupOptions{int32_t(size % 3) + 1, 8})) {
    if (group.empty()) std::abort();
    grouped += group.size();
  }
  if (grouped != boxes.size()) std::abort();

  bloc::PlayFitOptions budget;
  budget.maxParts = size % 50 + 1;
  budget.maxPartsPerGroup = size % 5 + 1;
  bloc::Result<bloc::FittedBoxes> fitted = bloc::fitForPlay(voxels, budget, "fuzz.vox");
  if (fitted.ok() == voxels.empty()) std::abort();
  if (!fitted.ok()) return 0;
  glm::ivec3 low = voxels.front().cell;
  for (const bloc::PlacedVoxel& v : voxels) low = glm::min(low, v.cell);
  std::size_t parts = 0;
  for (const auto& group : fitted->groups) {
    if (group.empty() || group.size() > budget.maxPartsPerGroup) std::abort();
    // Boxes are whole cells of the fitted model, counted from its lowest corner.
    const int32_t cell = fitted->fit.cellSize;
    for (const bloc::VoxelBox& box : group) {
      for (int axis = 0; axis < 3; ++axis) {
        if ((box.min[axis] - low[axis]) % cell != 0 || box.size[axis] % cell != 0 || box.size[axis] < cell)
          std::abort();
      }
    }
    parts += group.size();
  }
  if (parts != fitted->fit.parts || parts > budget.maxParts || fitted->groups.size() != fitted->fit.groups)
    std::abort();
  return 0;
}
