/*
 * Turns a scene of nodes into the coloured cells that can be seen from outside. SceneWalker
 * follows the nodes from the root, adding up rotations and translations, and leaves one placement
 * for each shape it reaches. flattenScene then expands the placements into game cells twice, first
 * to measure their bounds and then to store them in a byte grid or a hash map, whichever suits how
 * densely they lie. Where placements overlap, the later one's colour wins, so their order matters.
 * Both stores give the cells sorted by y, then z, then x.
 */
#include "authoring/vox_scene.h"

#include <algorithm>
#include <glm/common.hpp>
#include <glm/gtc/type_precision.hpp>
#include <limits>
#include <string>
#include <unordered_map>

#include "platform/core/log.h"

namespace bloc {
namespace vox_detail {
namespace {

std::string describe(const glm::ivec3& v) {
  return std::to_string(v.x) + " " + std::to_string(v.y) + " " + std::to_string(v.z);
}

// The root's stand-in parent: nothing that can go wrong at the root names its parent.
constexpr int32_t kFromTheScene = -1;

std::string nodeText(int32_t id) { return "node " + std::to_string(id); }

// Good for one walk: the visit and voxel totals are never reset. It holds references, so the file
// and the output vector must outlive it.
class SceneWalker {
 public:
  SceneWalker(const VoxFile& file, std::vector<ModelPlacement>& out)
      : file_(file), out_(out), onPath_(file.nodes.size(), false) {}

  Status walk() {
    // A file without nodes shows each model once, unrotated, at the origin.
    if (file_.nodes.empty()) {
      for (std::size_t m = 0; m < file_.models.size(); ++m) {
        if (Status s = place(static_cast<int32_t>(m), glm::imat3(1), glm::ivec3(0)); !s) return s;
      }
      return success();
    }
    if (file_.findNode(0) == nullptr) return failure("the scene has no root node 0");
    return visit(0, kFromTheScene, glm::imat3(1), glm::ivec3(0), 1);
  }

 private:
  // `parent` is the node that leads here, only for messages.
  Status visit(int32_t id, int32_t parent, const glm::imat3& rotation, const glm::ivec3& translation,
               int32_t depth) {
    const VoxNode* node = file_.findNode(id);
    if (node == nullptr)
      return failure(nodeText(parent) + " refers to node " + std::to_string(id) + ", which does not exist");
    // The index into onPath_ comes from the node's address, so findNode must return a pointer into
    // file_.nodes itself.
    std::size_t index = static_cast<std::size_t>(node - file_.nodes.data());
    if (onPath_[index])
      return failure("the scene loops: " + nodeText(parent) + " leads back to node " + std::to_string(id));
    // Shared nodes are walked once per path to them, so the walk is bounded, not the node count.
    if (++visits_ > kMaxVoxNodeVisits) {
      return failure("the scene walk passes more than " + std::to_string(kMaxVoxNodeVisits) + " nodes");
    }
    if (depth > kMaxVoxSceneDepth) {
      return failure("the scene is deeper than " + std::to_string(kMaxVoxSceneDepth) + " nodes at node " +
                     std::to_string(id));
    }
    // Skips everything below the node as well, without an error.
    if (node->hidden) return success();
    if (node->kind == VoxNode::Kind::Transform) {
      // Layers are looked up for transforms only, and an unknown layer counts as visible.
      if (const VoxLayer* layer = file_.findLayer(node->layer); layer != nullptr && layer->hidden)
        return success();
    }

    // Marks only the nodes between the root and here. Clearing the mark afterwards lets two
    // branches share a node, while a node that leads back to its own ancestor is still caught.
    onPath_[index] = true;
    Status status = visitContent(*node, rotation, translation, depth);
    onPath_[index] = false;
    return status;
  }

  Status visitContent(const VoxNode& node, const glm::imat3& rotation, const glm::ivec3& translation,
                      int32_t depth) {
    if (node.kind == VoxNode::Kind::Shape) {
      if (node.model < 0 || static_cast<std::size_t>(node.model) >= file_.models.size()) {
        return failure(nodeText(node.id) + " shows model " + std::to_string(node.model) +
                       ", but the file has " + std::to_string(file_.models.size()) + " models");
      }
      return place(node.model, rotation, translation);
    }

    glm::imat3 childRotation = rotation;
    glm::ivec3 childTranslation = translation;
    if (node.kind == VoxNode::Kind::Transform) {
      childRotation = rotation * node.rotation;
      // The node's offset is given in its parent's axes, so the parent's rotation turns it first.
      // Under a quarter turn that takes x to y and a translation of (10, 0, 0), an offset of (3,
      // 0, 0) ends at (10, 3, 0).
      childTranslation = rotation * node.translation + translation;
      for (int axis = 0; axis < 3; ++axis) {
        // Tested at each transform on the running sum, so a far offset fails even if a child would
        // bring it back.
        if (childTranslation[axis] < -kMaxVoxTranslation || childTranslation[axis] > kMaxVoxTranslation) {
          return failure(nodeText(node.id) + " is placed at " + describe(childTranslation) +
                         ", farther than " + std::to_string(kMaxVoxTranslation) + " voxels from the origin");
        }
      }
    }
    for (int32_t child : node.children) {
      if (Status s = visit(child, node.id, childRotation, childTranslation, depth + 1); !s) return s;
    }
    return success();
  }

  // `model` must be a valid index; walk and visitContent both see to that. The placement that
  // breaks the voxel limit is not added.
  Status place(int32_t model, const glm::imat3& rotation, const glm::ivec3& translation) {
    placedVoxels_ += file_.models[static_cast<std::size_t>(model)].voxels.size();
    if (placedVoxels_ > kMaxVoxPlacedVoxels) {
      return failure("the scene places more than " + std::to_string(kMaxVoxPlacedVoxels) + " voxels");
    }
    out_.push_back({model, rotation, translation});
    return success();
  }

  const VoxFile& file_;
  std::vector<ModelPlacement>& out_;
  std::vector<bool> onPath_;
  std::size_t placedVoxels_ = 0;
  std::size_t visits_ = 0;
};

}  // namespace

Status walkScene(const VoxFile& file, std::vector<ModelPlacement>& out) {
  return SceneWalker(file, out).walk();
}

}  // namespace vox_detail

// A broken scene is logged, not returned as an error: the caller gets the placements found before
// the problem.
std::vector<ModelPlacement> placeModels(const VoxFile& file) {
  std::vector<ModelPlacement> placements;
  if (Status s = vox_detail::walkScene(file, placements); !s) Log::error("voxel model: " + s.error());
  return placements;
}

namespace {

// Only cells that share a face count; a gap at an edge or corner does not expose a voxel.
constexpr glm::ivec3 kNeighbours[] = {{1, 0, 0}, {-1, 0, 0}, {0, 1, 0}, {0, -1, 0}, {0, 0, 1}, {0, 0, -1}};

// Calls place(cell, colour index) for every voxel of every placement, in game cells.
template <class Place>
void forEachPlacedVoxel(const VoxFile& file, const std::vector<ModelPlacement>& placements, Place&& place) {
  for (const ModelPlacement& placement : placements) {
    const VoxModel& model = file.models[static_cast<std::size_t>(placement.model)];
    const glm::ivec3 pivot = model.size / 2;
    for (const VoxVoxel& v : model.voxels) {
      // Doubled, the voxel's centre is odd on every axis and stays odd when rotated, so halving is exact.
      glm::ivec3 centre = 2 * (glm::ivec3(v.x, v.y, v.z) - pivot) + 1;
      // For a size of 4 the pivot is 2, so voxel 0 has doubled centre -3 and cell (-3 - 1) / 2 =
      // -2. Mirrored, the centre is 3 and the cell 1, so cells -2..1 map onto themselves. Rotating
      // the cell numbers directly would shift them by one.
      glm::ivec3 cell = (placement.rotation * centre - 1) / 2 + placement.translation;
      // Swapped only now, since the rotation and translation are in the file's axes; its z becomes
      // the game's height.
      place(glm::ivec3{cell.x, cell.z, cell.y}, v.colour);
    }
  }
}

// Most models fill a good part of their box: a byte per cell of it then costs far less than a
// map entry per voxel and keeps the cells in order.
std::vector<PlacedVoxel> flattenInGrid(const VoxFile& file, const std::vector<ModelPlacement>& placements,
                                       glm::ivec3 low, glm::ivec3 size) {
  // Takes cells relative to the low corner. With size (4, 2, 3), cell (1, 1, 2) lands at (1 * 3 +
  // 2) * 4 + 1 = 21, the last index being 23.
  const auto at = [&](glm::ivec3 c) {
    return (static_cast<std::size_t>(c.y) * static_cast<std::size_t>(size.z) +
            static_cast<std::size_t>(c.z)) *
               static_cast<std::size_t>(size.x) +
           static_cast<std::size_t>(c.x);
  };
  std::vector<uint8_t> grid(static_cast<std::size_t>(size.x) * static_cast<std::size_t>(size.y) *
                            static_cast<std::size_t>(size.z));
  forEachPlacedVoxel(file, placements,
                     [&](glm::ivec3 cell, uint8_t colour) { grid[at(cell - low)] = colour; });
  // Cells outside the grid count as empty, so voxels on its border are visible. The range tests
  // must come before the lookup.
  const auto filled = [&](glm::ivec3 c) {
    return c.x >= 0 && c.y >= 0 && c.z >= 0 && c.x < size.x && c.y < size.y && c.z < size.z &&
           grid[at(c)] != 0;
  };
  std::vector<PlacedVoxel> visible;
  glm::ivec3 c;
  for (c.y = 0; c.y < size.y; ++c.y) {
    for (c.z = 0; c.z < size.z; ++c.z) {
      for (c.x = 0; c.x < size.x; ++c.x) {
        const uint8_t colour = grid[at(c)];
        if (colour == 0) continue;
        const bool open =
            std::ranges::any_of(kNeighbours, [&](const glm::ivec3& d) { return !filled(c + d); });
        if (open) visible.push_back({c + low, file.palette[colour]});
      }
    }
  }
  return visible;
}

std::vector<PlacedVoxel> flattenInMap(const VoxFile& file, const std::vector<ModelPlacement>& placements,
                                      std::size_t voxels) {
  std::unordered_map<glm::ivec3, uint8_t, CellHash> colourAt;
  // An upper bound, as overlapping voxels share an entry.
  colourAt.reserve(voxels);
  forEachPlacedVoxel(file, placements, [&](glm::ivec3 cell, uint8_t colour) { colourAt[cell] = colour; });
  std::vector<PlacedVoxel> visible;
  for (const auto& entry : colourAt) {
    const glm::ivec3& cell = entry.first;
    bool open = std::any_of(std::begin(kNeighbours), std::end(kNeighbours),
                            [&](const glm::ivec3& d) { return !colourAt.contains(cell + d); });
    if (open) visible.push_back({cell, file.palette[entry.second]});
  }
  // The map's order is unspecified; sorting makes the result repeatable and matches the grid's
  // order.
  std::sort(visible.begin(), visible.end(), [](const PlacedVoxel& a, const PlacedVoxel& b) {
    if (a.cell.y != b.cell.y) return a.cell.y < b.cell.y;
    if (a.cell.z != b.cell.z) return a.cell.z < b.cell.z;
    return a.cell.x < b.cell.x;
  });
  return visible;
}

}  // namespace

std::vector<PlacedVoxel> flattenScene(const VoxFile& file) {
  const std::vector<ModelPlacement> placements = placeModels(file);
  std::size_t voxels = 0;
  // Inverted limits, so the first cell sets both corners. They mean nothing without voxels, hence
  // the early return below.
  glm::ivec3 low(std::numeric_limits<int32_t>::max()), high(std::numeric_limits<int32_t>::min());
  forEachPlacedVoxel(file, placements, [&](glm::ivec3 cell, uint8_t) {
    ++voxels;
    low = glm::min(low, cell);
    high = glm::max(high, cell);
  });
  if (voxels == 0) return {};
  // Cells are within kMaxVoxTranslation and a model's size of the origin, so this cannot overflow.
  const glm::i64vec3 size = glm::i64vec3(high) - glm::i64vec3(low) + int64_t{1};
  // Needs 64 bits: 2,000 cells on each axis already make 8,000,000,000.
  const int64_t volume = size.x * size.y * size.z;
  // A grid byte per cell against a map entry of some 48 bytes per voxel.
  constexpr int64_t kGridBytesPerVoxel = 16;
  // Up to 1,048,576 cells the grid is used however sparse the scene. Beyond that it depends on
  // density: 100,000 voxels allow 1,600,000 cells, so a box of 200 x 100 x 100 goes to the map.
  if (volume <= std::max<int64_t>(static_cast<int64_t>(voxels) * kGridBytesPerVoxel, 1 << 20)) {
    return flattenInGrid(file, placements, low, glm::ivec3(size));
  }
  return flattenInMap(file, placements, voxels);
}

}  // namespace bloc
