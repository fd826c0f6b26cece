#pragma once
// Models made in the voxel editor (".vox" files): reading them and placing their voxels in the
// game's world.
//
// How the file is read:
// - Colours: a voxel's colour index i (1..255) names entry i - 1 of the stored RGBA chunk; we
//   keep that entry as palette[i], so palette is always indexed by colour index and palette[0]
//   (empty) is unused. The chunk's last entry has no index and is dropped. A file without an
//   RGBA chunk means kDefaultVoxPalette, which is already indexed by colour index.
// - Scene: the walk starts at node 0, the root transform. Each transform's first frame ("_r"
//   rotation, "_t" translation) applies to everything under it, parent first; a shape places
//   the first model it lists. A hidden node, or a transform on a hidden layer, is skipped with
//   all below it; a layer id without a LAYR chunk counts as shown. Nodes the walk never reaches
//   are not checked. A file without scene nodes places every model alone at the origin.
// - Centring: a model of size s stands with its centre on its node's translation t: voxel v
//   first moves to v - floor(s/2), then the rotation R turns the voxel's centre about t, so it
//   fills the cell floor(R (v - floor(s/2) + 1/2) + t). Unrotated, that is v - floor(s/2) + t.
// - Axes: the file is right-handed with z up (x right, y away from the viewer); the game is
//   left-handed with y up (x right, z away from the viewer). File (x, y, z) becomes our
//   (x, z, y): the swap of two axes turns one handedness into the other, so nothing is mirrored.
//
// What is refused: anything that breaks the chunk structure, the models, the palette or the
// scene-graph chunks, and a reachable scene that is broken (a missing node, a cycle, an unknown
// model) or out of bounds (see the limits below). Chunks the reader has no use for (materials,
// render settings, notes, index maps and any unknown id) are skipped by their sizes unread, as
// are a chunk's bytes past the fields we know, and bytes after the MAIN chunk. Any version
// number is accepted: all known versions share this layout.

#include <array>
#include <cstdint>
#include <filesystem>
#include <glm/gtc/matrix_integer.hpp>
#include <glm/vec3.hpp>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "authoring/vox_palette.h"
#include "authoring/voxel.h"
#include "platform/core/result.h"

namespace bloc {

// Limits a file must keep, so that a small file cannot ask for unbounded work.
inline constexpr int32_t kMaxVoxModelSize = 256;           // per axis
inline constexpr int32_t kMaxVoxTranslation = 1 << 19;     // per axis, for "_t" and composed placements
inline constexpr int32_t kMaxVoxSceneDepth = 64;           // nodes from the root to a shape
inline constexpr std::size_t kMaxVoxNodeVisits = 1 << 18;  // nodes passed by the walk, repeats counted
inline constexpr std::size_t kMaxVoxPlacedVoxels = 1 << 24;
inline constexpr std::uintmax_t kMaxVoxFileBytes = 1u << 28;

// In the model's own axes, 0 <= x, y, z < size; colour is 1..255 (empty voxels are not kept).
struct VoxVoxel {
  uint8_t x = 0, y = 0, z = 0, colour = 0;
};

struct VoxModel {
  glm::ivec3 size{0};  // file axes, z up
  std::vector<VoxVoxel> voxels;
};

struct VoxNode {
  enum class Kind : uint8_t { Transform, Group, Shape };

  int32_t id = 0;
  Kind kind = Kind::Transform;
  std::string name;               // "_name"
  bool hidden = false;            // "_hidden"
  std::vector<int32_t> children;  // a transform's one child, a group's children; none for a shape
  int32_t layer = -1;             // transforms only; -1 is no layer
  glm::imat3 rotation{1};         // transforms only, file axes
  glm::ivec3 translation{0};      // transforms only, file axes
  int32_t model = -1;             // shapes only
};

struct VoxLayer {
  int32_t id = 0;
  std::string name;
  bool hidden = false;
};

struct VoxFile {
  int32_t version = 0;
  std::vector<VoxModel> models;     // model id = position, as stored
  std::array<Rgba, 256> palette{};  // by colour index, see above
  bool defaultPalette = false;      // the file has no RGBA chunk
  std::vector<VoxNode> nodes;       // ascending ids, no two alike
  std::vector<VoxLayer> layers;     // ascending ids, no two alike

  const VoxNode* findNode(int32_t id) const;
  const VoxLayer* findLayer(int32_t id) const;
};

// On refusal the message starts with `nameForMessages`, says what is wrong and, for a chunk,
// the byte offset where it starts.
Result<VoxFile> parseVox(std::span<const uint8_t> bytes, std::string_view nameForMessages);
Result<VoxFile> readVoxFile(const std::filesystem::path& file);

// The rotation an "_r" byte stands for (glm indexes it [column][row]): bits 0-1 give the column
// of row 0's one non-zero entry, bits 2-3 that of row 1, and row 2 takes the column left over;
// bit 4 + r makes row r's entry -1. Bit 7 is unused. Empty when bits 0-1 and 2-3 do not name
// two different columns 0..2.
std::optional<glm::imat3> decodeVoxRotation(uint8_t bits);

// One model set down by the scene, in file axes: its voxels go where the centring rule says.
struct ModelPlacement {
  int32_t model = 0;
  glm::imat3 rotation{1};
  glm::ivec3 translation{0};

  bool operator==(const ModelPlacement&) const = default;
};

// In walk order: depth first, children in stored order. A file from parseVox always places
// whole; for a hand-built file with a broken scene this logs the problem and gives the
// placements found before it.
std::vector<ModelPlacement> placeModels(const VoxFile& file);

// The visible voxels of all placements in game cells, sorted by (y, z, x): a voxel is visible
// when at least one of its six neighbours is empty. Where placements overlap, the later one's
// voxel stays.
std::vector<PlacedVoxel> flattenScene(const VoxFile& file);

}  // namespace bloc
