#pragma once
// Fitting a voxel model to what plays well: as few voxels to a part as the part budget allows,
// then near colours merged, then, for a model too big even so, coarser cells. The parts are
// grouped in horizontal layers from the ground up, no group larger than the strip plays well.

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <glm/vec3.hpp>
#include <string>
#include <string_view>
#include <vector>

#include "authoring/voxel.h"
#include "authoring/voxel_boxes.h"
#include "platform/core/result.h"
#include "platform/render/box_collider.h"

namespace bloc {

// What a level of the player's own should stay within. Every part is one drag: 600 is half as
// long again as the largest shipped level (398 parts), and 600 boxes of shape 0 (96 vertices
// each) draw in a third of a frame's vertex budget. Groups of at most 30 keep the strip as short
// as the shipped levels' (about 20 groups of up to 54). A model past the size limits is refused
// before its voxels take the memory of a phone.
inline constexpr std::size_t kPlayPartBudget = 600;
inline constexpr std::size_t kPlayPartsPerGroup = 30;
inline constexpr std::uintmax_t kMaxImportFileBytes = 32u << 20;
inline constexpr std::size_t kMaxImportVoxels = 2'000'000;

struct PlayFitOptions {
  std::size_t maxParts = kPlayPartBudget;
  std::size_t maxPartsPerGroup = kPlayPartsPerGroup;
  std::uintmax_t maxFileBytes = kMaxImportFileBytes;
  std::size_t maxVoxels = kMaxImportVoxels;  // as the file places them, hidden ones counted
  // The box that shape 0's mesh fills in its own space (the game's shape 0 fills this one).
  Bounds shapeBox{glm::vec3(-0.5f), glm::vec3(0.5f)};
};

// What the fit did.
struct VoxFit {
  glm::ivec3 maxBox{1};          // the longest box edge made along x, y (up) and z, in the file's voxels
  float colourTolerance = 0.0f;  // colours this close (red, green, blue from 0 to 1) became one; 0: none
  int32_t cellSize = 1;          // voxels along each edge of one cell of the fitted model
  std::size_t colours = 0;       // the model's colours after merging
  std::size_t parts = 0;
  std::size_t groups = 0;

  bool operator==(const VoxFit&) const = default;
};

// "1 part = up to 3 x 3 x 2 voxels" (width, depth, height), then what else the fit did:
// ", near colours merged into 12" and ", in cells of 2 x 2 x 2 voxels".
std::string describeFit(const VoxFit& fit);

// A fraction from 0 to 1, as the work goes on; called on the thread doing the work.
using ImportProgress = std::function<void(float)>;

struct FittedBoxes {
  std::vector<std::vector<VoxelBox>> groups;  // in the model's voxel cells, whatever the cell size
  VoxFit fit;
};

// Fits the visible voxels of a model (as flattenScene gives them) to `options`. On refusal the
// message starts with `name`: no voxels, or the import was cancelled (`cancel` is read between
// steps). A model always fits in the end: at worst its cells grow until it does.
Result<FittedBoxes> fitForPlay(const std::vector<PlacedVoxel>& visible, const PlayFitOptions& options,
                               std::string_view name, const ImportProgress& progress = {},
                               const std::atomic<bool>* cancel = nullptr);

}  // namespace bloc
