#pragma once
// The counts every readable level satisfies, checked on the records alone.

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "level/level_file.h"
#include "level/mesh_answers.h"

namespace bloc {

// What the game can play. A file is refused by its size before it is read; the counts keep a
// small file from asking for more parts or groups than a frame can build.
inline constexpr std::uintmax_t kMaxLevelBytes = 8u << 20;
inline constexpr std::size_t kMaxLevelParts = 20000;
inline constexpr std::size_t kMaxLevelGroups = 1000;

// The first count a model breaks, in record order: boundaries, pos, rot, sca, palette, the
// number of groups and parts, then each group and its parts. Groups and parts are numbered from 0 in the
// message.
Status checkLevel(const Model& model, const LevelCheck& check);

// The pieces checkLevel is made of, for a reader that checks each record as it reads it; the
// counts of groups and parts are the reader's to keep. Messages carry no place.
// The model's own fields: boundaries, pos, rot, sca, then the palette.
Status checkModelFields(const Model& model);
// A group's pos and that it has parts; each part is checkPart's.
Status checkGroupFields(const Parent& group);
Status checkPart(const Child& part, std::size_t paletteSize, MeshAnswers& meshes);
// Whether checkPart passes the part, without the cost of a message: the one pass asks it of
// every part.
bool partIsPlayable(const Child& part, std::size_t paletteSize, MeshAnswers& meshes);

// Where a problem sits, as messages print it: "group 2 part 5: ", "group 2: " or nothing
// for the model itself.
inline constexpr std::size_t kNoIndex = static_cast<std::size_t>(-1);
std::string levelPlace(std::size_t group = kNoIndex, std::size_t part = kNoIndex);

// `"key"`, as messages name a key.
std::string quotedKey(std::string_view key);

}  // namespace bloc
