#pragma once
// Visible voxels merged into boxes, the parts a model is rebuilt from, and the boxes cut into
// horizontal layers for play.

#include <cstddef>
#include <cstdint>
#include <glm/vec3.hpp>
#include <limits>
#include <vector>

#include "authoring/voxel.h"

namespace bloc {

// The cells min .. min + size - 1 on each axis, all of one colour.
struct VoxelBox {
  glm::ivec3 min{0};
  glm::ivec3 size{1};
  Rgba colour;

  bool operator==(const VoxelBox&) const = default;
};

struct MergeOptions {
  int32_t maxBoxSize = std::numeric_limits<int32_t>::max();  // longest edge, in voxels; below 1 counts as 1
  // The longest edge along x, y and z on top of maxBoxSize; below 1 counts as 1.
  glm::ivec3 maxEdges{std::numeric_limits<int32_t>::max()};
};

// Covers every given voxel exactly once and nothing else: no box reaches an empty cell or a cell
// of another colour. Greedy and deterministic: the lowest uncovered voxel in (y, z, x) order
// starts a box, which grows along +x, then +z over whole rows, then +y over whole slabs, each as
// far as the cells allow. Boxes come out in the order they were started. Of two voxels on the
// same cell the later one counts.
std::vector<VoxelBox> mergeBoxes(const std::vector<PlacedVoxel>& voxels, const MergeOptions& options = {});

struct GroupOptions {
  int32_t layersPerGroup = 1;                               // voxel layers per group; below 1 counts as 1
  int32_t maxGroups = std::numeric_limits<int32_t>::max();  // below 1 counts as 1
};

// Groups from the ground up: a box belongs to the band of `layersPerGroup` voxel layers, counted
// from the lowest box, that holds its lowest cell. Bands without boxes are left out. While there
// are more than `maxGroups`, the neighbouring pair with the fewest boxes together (the lower
// pair on a tie) becomes one group. Boxes keep their given order within a group.
std::vector<std::vector<VoxelBox>> groupByLayers(const std::vector<VoxelBox>& boxes,
                                                 const GroupOptions& options = {});

// Groups from the ground up that hold at most `maxPerGroup` boxes (below 1 counts as 1): one
// band per voxel layer to start with; while two neighbouring groups fit in one, the pair with
// the fewest boxes together (the lower pair on a tie) joins; a layer of more boxes is cut, in
// the boxes' order, into the fewest groups of near-equal size. Boxes keep their given order.
std::vector<std::vector<VoxelBox>> groupBySize(const std::vector<VoxelBox>& boxes, std::size_t maxPerGroup);

}  // namespace bloc
