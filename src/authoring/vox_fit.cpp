#include "authoring/vox_fit.h"

#include <algorithm>
#include <cmath>
#include <glm/common.hpp>
#include <limits>
#include <map>
#include <optional>
#include <unordered_map>
#include <unordered_set>

namespace bloc {
namespace {

constexpr int32_t kAnyEdge = std::numeric_limits<int32_t>::max();

// Box limits from the most detailed up, as (across, up): parts lie flatter than they are wide,
// so each layer of the model stays a layer of parts.
constexpr struct {
  int32_t across, up;
} kBoxLadder[] = {{1, 1}, {2, 1}, {2, 2}, {3, 2}, {4, 2}, {4, 3}, {6, 3}, {8, 4}, {12, 6}, {16, 8}, {32, 16}};

// Red, green and blue distances from 0 to 1: below 0.1 the eye barely tells two shades of one
// colour apart on a small part; 0.3 is where the model starts to lose its colours, so past it
// cells grow instead.
constexpr float kTolerances[] = {0.0f, 0.03f, 0.06f, 0.1f, 0.15f, 0.2f, 0.3f};

// Cell edges 1, 2, 3, 4, 6, 8, 12, ...: each step a half or a third larger. A model's cells lie
// within a few million voxels of the origin, so an edge past this holds any model in a cell.
constexpr int32_t kLargestCell = 1 << 23;
int32_t nextCellSize(int32_t size) {
  if (size < 2) return 2;
  return (size & (size - 1)) == 0 ? size / 2 * 3 : size / 3 * 4;
}
// For the progress report: the fit seldom goes past cells of 16.
constexpr int kUsualCellSizes = 9;

bool lowerFirst(const glm::ivec3& a, const glm::ivec3& b) {
  if (a.y != b.y) return a.y < b.y;
  if (a.z != b.z) return a.z < b.z;
  return a.x < b.x;
}

uint32_t packed(Rgba c) {
  return uint32_t{c.r} << 24 | uint32_t{c.g} << 16 | uint32_t{c.b} << 8 | uint32_t{c.a};
}

float distance(Rgba a, Rgba b) {
  const float dr = (float(a.r) - float(b.r)) / 255.0f;
  const float dg = (float(a.g) - float(b.g)) / 255.0f;
  const float db = (float(a.b) - float(b.b)) / 255.0f;
  return std::sqrt(dr * dr + dg * dg + db * db);
}

// Cells of `size` voxels a side counted from `origin`, each taking the colour most of its voxels
// have (the first met on a tie); cells closed in on all six sides are left out, as hidden voxels
// are.
std::vector<PlacedVoxel> coarsen(const std::vector<PlacedVoxel>& voxels, int32_t size, glm::ivec3 origin) {
  struct Tally {
    std::vector<std::pair<Rgba, std::size_t>> colours;
  };
  std::unordered_map<glm::ivec3, Tally, CellHash> cells;
  std::vector<glm::ivec3> order;
  for (const PlacedVoxel& v : voxels) {
    const glm::ivec3 cell = (v.cell - origin) / size;
    auto [it, fresh] = cells.try_emplace(cell);
    if (fresh) order.push_back(cell);
    auto& colours = it->second.colours;
    auto known = std::ranges::find_if(colours, [&](const auto& c) { return c.first == v.colour; });
    if (known == colours.end()) {
      colours.emplace_back(v.colour, 1);
    } else {
      ++known->second;
    }
  }
  static constexpr glm::ivec3 kNeighbours[] = {{1, 0, 0},  {-1, 0, 0}, {0, 1, 0},
                                               {0, -1, 0}, {0, 0, 1},  {0, 0, -1}};
  std::vector<PlacedVoxel> out;
  for (const glm::ivec3& cell : order) {
    const bool open =
        std::ranges::any_of(kNeighbours, [&](const glm::ivec3& d) { return !cells.contains(cell + d); });
    if (!open) continue;
    const auto& colours = cells.at(cell).colours;
    const auto most =
        std::ranges::max_element(colours, [](const auto& a, const auto& b) { return a.second < b.second; });
    out.push_back({cell, most->first});
  }
  std::ranges::sort(out,
                    [](const PlacedVoxel& a, const PlacedVoxel& b) { return lowerFirst(a.cell, b.cell); });
  return out;
}

// Every colour within `tolerance` of a more common one takes that colour: the most common
// colours stay as they are and gather their near shades.
std::vector<PlacedVoxel> mergeColours(const std::vector<PlacedVoxel>& voxels, float tolerance) {
  std::unordered_map<uint32_t, std::size_t> counts;
  for (const PlacedVoxel& v : voxels) ++counts[packed(v.colour)];
  std::vector<std::pair<Rgba, std::size_t>> byCount;
  byCount.reserve(counts.size());
  for (const PlacedVoxel& v : voxels) {
    if (auto it = counts.find(packed(v.colour)); it != counts.end()) {
      byCount.emplace_back(v.colour, it->second);
      counts.erase(it);
    }
  }
  std::ranges::stable_sort(byCount, [](const auto& a, const auto& b) { return a.second > b.second; });
  std::vector<Rgba> kept;
  std::unordered_map<uint32_t, Rgba> becomes;
  for (const auto& entry : byCount) {
    const Rgba colour = entry.first;
    const auto near = std::ranges::find_if(kept, [&](Rgba k) { return distance(k, colour) <= tolerance; });
    if (near == kept.end()) {
      kept.push_back(colour);
      becomes[packed(colour)] = colour;
    } else {
      becomes[packed(colour)] = *near;
    }
  }
  std::vector<PlacedVoxel> out = voxels;
  for (PlacedVoxel& v : out) v.colour = becomes.at(packed(v.colour));
  return out;
}

std::size_t colourCount(const std::vector<VoxelBox>& boxes) {
  std::unordered_set<uint32_t> colours;
  for (const VoxelBox& box : boxes) colours.insert(packed(box.colour));
  return colours.size();
}

// The most detailed box limit whose boxes fit, or nothing when not even unlimited boxes do.
std::optional<std::vector<VoxelBox>> fittingBoxes(const std::vector<PlacedVoxel>& voxels,
                                                  std::size_t maxParts) {
  std::vector<VoxelBox> longest = mergeBoxes(voxels);
  if (longest.size() > maxParts) return std::nullopt;
  for (const auto& limit : kBoxLadder) {
    // A box of this limit covers at most its volume, so fewer boxes cannot cover every voxel.
    const std::size_t volume = std::size_t(limit.across) * std::size_t(limit.across) * std::size_t(limit.up);
    if ((voxels.size() + volume - 1) / volume > maxParts) continue;
    std::vector<VoxelBox> boxes =
        mergeBoxes(voxels, MergeOptions{kAnyEdge, {limit.across, limit.up, limit.across}});
    if (boxes.size() <= maxParts) return boxes;
  }
  return longest;
}

}  // namespace

std::string describeFit(const VoxFit& fit) {
  std::string text = "1 part = up to " + std::to_string(fit.maxBox.x) + " x " + std::to_string(fit.maxBox.z) +
                     " x " + std::to_string(fit.maxBox.y) +
                     (fit.maxBox == glm::ivec3(1) ? " voxel" : " voxels");
  if (fit.colourTolerance > 0.0f) text += ", near colours merged into " + std::to_string(fit.colours);
  if (fit.cellSize > 1) {
    const std::string edge = std::to_string(fit.cellSize);
    text += ", in cells of " + edge + " x " + edge + " x " + edge + " voxels";
  }
  return text;
}

Result<FittedBoxes> fitForPlay(const std::vector<PlacedVoxel>& visible, const PlayFitOptions& options,
                               std::string_view name, const ImportProgress& progress,
                               const std::atomic<bool>* cancel) {
  if (visible.empty()) return failure(std::string(name) + ": the model has no visible voxels");
  const std::size_t maxParts = std::max<std::size_t>(options.maxParts, 1);
  // Cells are counted from the model's lowest corner, so the ground stays the ground and one
  // cell as large as the model holds all of it.
  glm::ivec3 low = visible.front().cell;
  for (const PlacedVoxel& v : visible) low = glm::min(low, v.cell);
  const float steps = float(kUsualCellSizes * std::size(kTolerances));
  std::size_t step = 0;
  for (int32_t cellSize = 1; cellSize <= kLargestCell; cellSize = nextCellSize(cellSize)) {
    const std::vector<PlacedVoxel> cells = cellSize == 1 ? visible : coarsen(visible, cellSize, low);
    for (const float tolerance : kTolerances) {
      if (cancel && cancel->load()) return failure(std::string(name) + ": the import was cancelled");
      if (progress) progress(std::min(float(step++) / steps, 0.99f));
      std::optional<std::vector<VoxelBox>> boxes =
          fittingBoxes(tolerance > 0.0f ? mergeColours(cells, tolerance) : cells, maxParts);
      if (!boxes) continue;

      FittedBoxes fitted;
      fitted.fit.cellSize = cellSize;
      fitted.fit.colourTolerance = tolerance;
      fitted.fit.colours = colourCount(*boxes);
      fitted.fit.parts = boxes->size();
      glm::ivec3 longest(1);
      for (VoxelBox& box : *boxes) {
        longest = glm::max(longest, box.size);
        if (cellSize > 1) box.min = low + box.min * cellSize;
        box.size *= cellSize;
      }
      fitted.fit.maxBox = longest * cellSize;
      fitted.groups = groupBySize(*boxes, options.maxPartsPerGroup);
      fitted.fit.groups = fitted.groups.size();
      if (progress) progress(1.0f);
      return fitted;
    }
    // One cell holds the whole model: it cannot grow coarser.
    if (cells.size() <= 1) break;
  }
  return failure(std::string(name) + ": the model does not fit in " + std::to_string(maxParts) + " parts");
}

}  // namespace bloc
