#pragma once
// The counts every readable level satisfies, checked on the records alone.

#include <cstddef>
#include <string>
#include <string_view>

#include "level/level_file.h"

namespace bloc {

// The first count a model breaks, in record order: boundaries, pos, rot, sca, palette, then
// each group and its parts. Groups and parts are numbered from 0 in the message.
Status checkLevel(const Model& model, const LevelCheck& check);

// Where a problem sits, as messages print it: "group 2 part 5: ", "group 2: " or nothing
// for the model itself.
inline constexpr std::size_t kNoIndex = static_cast<std::size_t>(-1);
std::string levelPlace(std::size_t group = kNoIndex, std::size_t part = kNoIndex);

// `"key"`, as messages name a key.
std::string quotedKey(std::string_view key);

}  // namespace bloc
