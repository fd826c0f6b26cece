#pragma once
// A level file: one puzzle model as a compact one-line JSON object.
//
// The records keep the file's text as it was read (level/level_text.h); the numbers inside are
// read with parseTriple / parseBoundaries / parseColour (level/triple.h) when they are needed.
// Field names are the file's keys and their order is the order of a written file.

#include <cstdint>
#include <filesystem>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "level/level_text.h"
#include "platform/core/result.h"

namespace bloc {

// One part of a group, placed relative to it.
struct Child {
  LevelText pos, rot, sca;  // triples: position, Euler rotation in degrees, local scale
  int32_t col = 0;          // palette index from 0
  int32_t mesh = 0;         // mesh number of the part's shape

  bool operator==(const Child&) const = default;
};

// A group of parts, in placement order.
struct Parent {
  LevelText pos;  // triple, relative to the model root
  std::vector<Child> child;

  bool operator==(const Parent&) const = default;
};

struct Model {
  LevelText boundaries;        // four screen-space extremes: right, left, top, bottom
  LevelText pos, rot, sca;     // triples for the model root
  std::vector<LevelText> col;  // palette, entry i = colour i as "r,g,b"
  std::vector<Parent> parent;  // groups in play order

  bool operator==(const Model&) const = default;
};

// Checks that need more than the file itself.
struct LevelCheck {
  // Whether a mesh number names a shape the game has; without it only negative meshes are refused.
  std::function<bool(int32_t)> meshExists;
  // Mesh numbers below this are shapes the game ships: one that does not load means the game's
  // own resources are missing, not that the level is wrong.
  int32_t shippedMeshes = 0;
};

// Reads a level from JSON text. A key the records do not have is ignored and a missing key
// leaves its field empty, which the checks then refuse. On refusal the message names
// `fileName` and the first problem: broken JSON, then wrong types in file order, then counts
// in record order (model fields, then each group and its parts). Groups and parts are
// numbered from 0.
Result<Model> parseLevel(std::string_view json, std::string_view fileName, const LevelCheck& check = {});
Result<Model> readLevelFile(const std::filesystem::path& file, const LevelCheck& check = {});

// The compact one-line JSON of a model, text fields as they are.
std::string writeLevel(const Model& model);

// Refuses a model the reader would refuse, so a good level is never replaced by a bad one;
// writes through a temporary file in the same folder, so an interrupted write leaves the old
// file whole.
Status writeLevelFile(const Model& model, const std::filesystem::path& file);

// "Json Files/<category>/<model>.json", relative to the game's data folder.
std::filesystem::path levelPath(int32_t category, int32_t model);

}  // namespace bloc
