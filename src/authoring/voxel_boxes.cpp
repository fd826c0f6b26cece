/*
 * Merges single-coloured voxels into boxes and sorts the boxes into groups from the ground up.
 * BoxMerger looks voxels up by cell and marks those already used, so each new box grows only over
 * cells that no earlier box took. groupByLayers cuts the boxes into height bands and joins
 * neighbours down to a number of groups; groupBySize starts from those bands and joins or splits
 * them to respect a number of boxes per group.
 */
#include "authoring/voxel_boxes.h"

#include <algorithm>
#include <cstddef>
#include <map>
#include <unordered_map>

namespace bloc {
namespace {

bool lowerFirst(const glm::ivec3& a, const glm::ivec3& b) {
  if (a.y != b.y) return a.y < b.y;
  if (a.z != b.z) return a.z < b.z;
  return a.x < b.x;
}

class BoxMerger {
 public:
  BoxMerger(const std::vector<PlacedVoxel>& voxels, const MergeOptions& options)
      : voxels_(voxels), covered_(voxels.size(), false) {
    // The tighter limit wins on each axis: maxBoxSize 8 with maxEdges (16, 4, 0) gives (8, 4, 1).
    for (int axis = 0; axis < 3; ++axis)
      limit_[axis] = std::max(std::min(options.maxBoxSize, options.maxEdges[axis]), 1);
    at_.reserve(voxels.size());
    for (std::size_t i = 0; i < voxels.size(); ++i) at_[voxels[i].cell] = i;
  }

  std::vector<VoxelBox> merge() {
    // Built from the map rather than the list, so a voxel replaced by a later one on its cell
    // starts no box. Cells are unique here, which makes the sorted order independent of the map's.
    std::vector<std::size_t> order;
    order.reserve(at_.size());
    for (const auto& [cell, index] : at_) order.push_back(index);
    std::sort(order.begin(), order.end(),
              [&](std::size_t a, std::size_t b) { return lowerFirst(voxels_[a].cell, voxels_[b].cell); });

    std::vector<VoxelBox> boxes;
    for (std::size_t index : order) {
      if (covered_[index]) continue;
      VoxelBox box{voxels_[index].cell, glm::ivec3(1), voxels_[index].colour};
      // Growing must come before covering, because it only accepts uncovered cells.
      grow(box);
      cover(box);
      boxes.push_back(box);
    }
    return boxes;
  }

 private:
  // How far a box starting at `from` may reach along one axis without leaving the int32 range.
  int32_t reach(int32_t from, int axis) const {
    // Starting at 2147483645 leaves room for 3 cells. Staying below this keeps the sum of corner
    // and size in grow from overflowing.
    int64_t room = int64_t{std::numeric_limits<int32_t>::max()} - from + 1;
    return static_cast<int32_t>(std::min<int64_t>(limit_[axis], room));
  }

  bool free(const glm::ivec3& cell, const Rgba& colour) const {
    auto it = at_.find(cell);
    return it != at_.end() && !covered_[it->second] && voxels_[it->second].colour == colour;
  }

  // All cells of the box's x-run at (y, z) are free.
  bool rowFree(const VoxelBox& box, int32_t y, int32_t z) const {
    for (int32_t dx = 0; dx < box.size.x; ++dx) {
      if (!free({box.min.x + dx, y, z}, box.colour)) return false;
    }
    return true;
  }

  bool slabFree(const VoxelBox& box, int32_t y) const {
    for (int32_t dz = 0; dz < box.size.z; ++dz) {
      if (!rowFree(box, y, box.min.z + dz)) return false;
    }
    return true;
  }

  // Each axis uses the sizes reached before it and is never revisited. If a row of three cells has
  // only two beside it in z, the box stays 3 x 1 x 1 and the two start another.
  void grow(VoxelBox& box) const {
    const glm::ivec3& m = box.min;
    while (box.size.x < reach(m.x, 0) && free({m.x + box.size.x, m.y, m.z}, box.colour)) ++box.size.x;
    while (box.size.z < reach(m.z, 2) && rowFree(box, m.y, m.z + box.size.z)) ++box.size.z;
    while (box.size.y < reach(m.y, 1) && slabFree(box, m.y + box.size.y)) ++box.size.y;
  }

  void cover(const VoxelBox& box) {
    for (int32_t dy = 0; dy < box.size.y; ++dy) {
      for (int32_t dz = 0; dz < box.size.z; ++dz) {
        for (int32_t dx = 0; dx < box.size.x; ++dx) {
          // grow found each of these cells in the map, so the lookup cannot fail.
          covered_[at_.at(box.min + glm::ivec3(dx, dy, dz))] = true;
        }
      }
    }
  }

  const std::vector<PlacedVoxel>& voxels_;
  glm::ivec3 limit_{1};
  std::unordered_map<glm::ivec3, std::size_t, CellHash> at_;
  std::vector<bool> covered_;
};

}  // namespace

std::vector<VoxelBox> mergeBoxes(const std::vector<PlacedVoxel>& voxels, const MergeOptions& options) {
  return BoxMerger(voxels, options).merge();
}

std::vector<std::vector<VoxelBox>> groupByLayers(const std::vector<VoxelBox>& boxes,
                                                 const GroupOptions& options) {
  if (boxes.empty()) return {};
  const int64_t perGroup = std::max(options.layersPerGroup, 1);
  const std::size_t maxGroups = static_cast<std::size_t>(std::max(options.maxGroups, 1));

  // Measuring from the lowest box keeps the band division free of negative numbers, which would
  // round towards zero. With ground -3 and two layers per group, -3 and -2 fall in band 0 and -1
  // in band 1.
  int64_t ground = boxes.front().min.y;
  for (const VoxelBox& box : boxes) ground = std::min<int64_t>(ground, box.min.y);
  std::map<int64_t, std::vector<VoxelBox>> bands;
  for (const VoxelBox& box : boxes) bands[(box.min.y - ground) / perGroup].push_back(box);

  std::vector<std::vector<VoxelBox>> groups;
  groups.reserve(bands.size());
  for (auto& [band, members] : bands) groups.push_back(std::move(members));

  // At least two groups exist here, so the pair at 0 is a valid start. Sizes 5, 2, 3, 4 have pair
  // sums 7, 5, 7 and become 5, 5, 4.
  while (groups.size() > maxGroups) {
    std::size_t best = 0;
    for (std::size_t k = 1; k + 1 < groups.size(); ++k) {
      if (groups[k].size() + groups[k + 1].size() < groups[best].size() + groups[best + 1].size()) best = k;
    }
    groups[best].insert(groups[best].end(), groups[best + 1].begin(), groups[best + 1].end());
    groups.erase(groups.begin() + static_cast<std::ptrdiff_t>(best) + 1);
  }
  return groups;
}

std::vector<std::vector<VoxelBox>> groupBySize(const std::vector<VoxelBox>& boxes, std::size_t maxPerGroup) {
  const std::size_t limit = std::max<std::size_t>(maxPerGroup, 1);
  std::vector<std::vector<VoxelBox>> layers = groupByLayers(boxes);

  // A neighbouring pair joins only while the joined group still fits, lightest pair first.
  for (;;) {
    // An index past the end means that no pair fits. With a limit of 10, sizes 6, 3, 4, 12 become
    // 6, 7, 12 and then stop; the 12 is split below.
    std::size_t best = layers.size();
    for (std::size_t k = 0; k + 1 < layers.size(); ++k) {
      const std::size_t joined = layers[k].size() + layers[k + 1].size();
      if (joined > limit) continue;
      if (best == layers.size() || joined < layers[best].size() + layers[best + 1].size()) best = k;
    }
    if (best == layers.size()) break;
    layers[best].insert(layers[best].end(), layers[best + 1].begin(), layers[best + 1].end());
    layers.erase(layers.begin() + static_cast<std::ptrdiff_t>(best) + 1);
  }

  std::vector<std::vector<VoxelBox>> groups;
  for (std::vector<VoxelBox>& layer : layers) {
    // Rounded up: 23 boxes with a limit of 10 make 3 pieces, of 8, 8 and 7. Layers are never
    // empty, so there is at least one piece to divide by.
    const std::size_t pieces = (layer.size() + limit - 1) / limit;
    // Near-equal pieces: the first (size % pieces) take one box more.
    std::size_t start = 0;
    for (std::size_t piece = 0; piece < pieces; ++piece) {
      const std::size_t count = layer.size() / pieces + (piece < layer.size() % pieces ? 1 : 0);
      groups.emplace_back(layer.begin() + static_cast<std::ptrdiff_t>(start),
                          layer.begin() + static_cast<std::ptrdiff_t>(start + count));
      start += count;
    }
  }
  return groups;
}

}  // namespace bloc
