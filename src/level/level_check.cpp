/*
 * Decides whether a level's records can be played and words the first problem found. checkLevel
 * runs the model's own fields, then the group and part totals, then each group followed by its
 * parts, and returns at the first failure. The smaller checks report without a place, and
 * checkLevel puts the group and part numbers in front. partIsPlayable asks the same questions as
 * checkPart but answers only yes or no, so a rule changed in one must change in the other.
 */
#include "level/level_check.h"

#include <algorithm>
#include <utility>

#include "level/triple.h"

namespace bloc {
namespace {

// Enough of a bad value to find it in the file without flooding the log.
std::string excerpt(std::string_view text) {
  constexpr std::size_t kShown = 40;
  std::string out = " (\"";
  out += text.substr(0, kShown);
  // The dots appear only when something was cut: a text of exactly 40 bytes is shown whole, one of
  // 41 loses its last byte.
  out += text.size() > kShown ? "...\")" : "\")";
  return out;
}

std::string missing(std::string_view key) { return quotedKey(key) + " is missing or empty"; }

using NamedTriple = std::pair<const LevelText*, std::string_view>;

bool inPalette(int32_t col, std::size_t paletteSize) {
  // The sign is tested before the cast, which would turn a negative index into a huge unsigned
  // one. A palette of 5 accepts 0 to 4.
  return col >= 0 && static_cast<std::size_t>(col) < paletteSize;
}

Status checkTriple(std::string_view text, std::string_view key) {
  // Emptiness is tested first so that an absent key is reported as missing and not as malformed
  // numbers.
  if (text.empty()) return failure(missing(key));
  if (!isTriple(text)) return failure(quotedKey(key) + " does not hold three numbers" + excerpt(text));
  return success();
}

Status checkBoundaries(std::string_view text) {
  if (text.empty()) return failure(missing("boundaries"));
  if (parseBoundaries(text)) return success();
  // Counting happens only after parsing has failed, to choose the message. Points are separated by
  // bars, so "1,2,3|4,5,6" has one bar and counts as 2 points.
  std::size_t points = 1 + std::count(text.begin(), text.end(), '|');
  if (points != 4) {
    return failure(quotedKey("boundaries") + " holds " + std::to_string(points) +
                   (points == 1 ? " point" : " points") + ", not 4" + excerpt(text));
  }
  // Reached with exactly four points, so the fault must lie inside one of them.
  return failure(quotedKey("boundaries") + " has a point that is not three numbers" + excerpt(text));
}

Status checkPalette(const std::vector<LevelText>& palette) {
  if (palette.empty()) return failure(quotedKey("col") + " holds no palette colours");
  for (std::size_t i = 0; i < palette.size(); ++i) {
    if (!parseColour(palette[i])) {
      return failure("palette colour " + std::to_string(i) + " is not r,g,b from 0 to 1" +
                     excerpt(palette[i]));
    }
  }
  return success();
}

}  // namespace

std::string quotedKey(std::string_view key) {
  std::string out = "\"";
  out += key;
  out += '"';
  return out;
}

std::string levelPlace(std::size_t group, std::size_t part) {
  // Without a group the part number is ignored, and the message gets no prefix.
  if (group == kNoIndex) return {};
  std::string out = "group " + std::to_string(group);
  if (part != kNoIndex) out += " part " + std::to_string(part);
  return out + ": ";
}

Status checkModelFields(const Model& model) {
  if (Status s = checkBoundaries(model.boundaries); !s) return s;
  // Naming the type of the first entry lets the whole braced list deduce as NamedTriple. The
  // entries hold pointers, so the texts are not copied.
  for (auto [text, key] : {NamedTriple{&model.pos, "pos"}, {&model.rot, "rot"}, {&model.sca, "sca"}}) {
    if (Status s = checkTriple(*text, key); !s) return s;
  }
  return checkPalette(model.col);
}

Status checkGroupFields(const Parent& group) {
  if (Status s = checkTriple(group.pos, "pos"); !s) return s;
  if (group.child.empty()) return failure(quotedKey("child") + " holds no parts");
  return success();
}

Status checkPart(const Child& part, std::size_t paletteSize, MeshAnswers& meshes) {
  for (auto [text, key] : {NamedTriple{&part.pos, "pos"}, {&part.rot, "rot"}, {&part.sca, "sca"}}) {
    if (Status s = checkTriple(*text, key); !s) return s;
  }
  // One range test covers both ends, and the sign then picks the wording. With 5 colours, 5 is
  // "past the palette" and -1 is "negative".
  if (!inPalette(part.col, paletteSize)) {
    if (part.col < 0) return failure(quotedKey("col") + " " + std::to_string(part.col) + " is negative");
    return failure(quotedKey("col") + " " + std::to_string(part.col) + " is past the palette (" +
                   std::to_string(paletteSize) + (paletteSize == 1 ? " colour)" : " colours)"));
  }
  if (!meshes.exists(part.mesh)) {
    // With shippedMeshes at 30, a failing mesh 12 is blamed on the game's resources and a failing
    // mesh 30 on the level. The default of 0 makes this branch unreachable, so the level is named.
    if (part.mesh >= 0 && part.mesh < meshes.check().shippedMeshes) {
      return failure("the game's resources are missing: shape " + std::to_string(part.mesh) +
                     " cannot be loaded");
    }
    return failure(quotedKey("mesh") + " " + std::to_string(part.mesh) + " names no mesh");
  }
  return success();
}

// isTriple refuses an empty text as well, so a missing triple is refused here too.
bool partIsPlayable(const Child& part, std::size_t paletteSize, MeshAnswers& meshes) {
  // The tests stop at the first failure, so the mesh is looked up only for a part whose texts and
  // colour have passed.
  return isTriple(part.pos) && isTriple(part.rot) && isTriple(part.sca) && inPalette(part.col, paletteSize) &&
         meshes.exists(part.mesh);
}

Status checkLevel(const Model& model, const LevelCheck& check) {
  if (Status s = checkModelFields(model); !s) return s;
  if (model.parent.empty()) return failure(quotedKey("parent") + " holds no groups");
  // The limit itself is allowed: 1000 groups pass and 1001 are refused.
  if (model.parent.size() > kMaxLevelGroups) {
    return failure("the level has " + std::to_string(model.parent.size()) + " groups, more than the " +
                   std::to_string(kMaxLevelGroups) + " the game can play");
  }
  // Parts are totalled over all groups before any is examined, so an oversized level is refused
  // without a single mesh lookup.
  std::size_t parts = 0;
  for (const Parent& group : model.parent) parts += group.child.size();
  if (parts > kMaxLevelParts) {
    return failure("the level has " + std::to_string(parts) + " parts, more than the " +
                   std::to_string(kMaxLevelParts) + " the game can play");
  }
  // One object answers for the whole level, shared by every checkPart call below.
  MeshAnswers meshes(check);
  for (std::size_t g = 0; g < model.parent.size(); ++g) {
    const Parent& group = model.parent[g];
    // The group's own fields come before its parts, so a group with a bad position is reported
    // without a part number.
    if (Status s = checkGroupFields(group); !s) return failure(levelPlace(g) + s.error());
    for (std::size_t p = 0; p < group.child.size(); ++p) {
      if (Status s = checkPart(group.child[p], model.col.size(), meshes); !s) {
        return failure(levelPlace(g, p) + s.error());
      }
    }
  }
  return success();
}

}  // namespace bloc
