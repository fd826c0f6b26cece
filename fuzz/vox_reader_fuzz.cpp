// Any bytes given to the voxel model reader: it must refuse or accept without faults, and what it
// accepts must flatten, merge into boxes that cover each visible voxel exactly once, and group
// without losing a box.

#include <cstdint>
#include <cstdlib>
#include <span>
#include <unordered_map>

#include "authoring/vox_file.h"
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
  return 0;
}
