#pragma once
// A level read and checked in one pass over simdjson's on-demand values, each part checked as
// soon as it is read. The texts of the model stay where they stand in the file's buffer, which
// the model keeps. Every level a writer makes goes this way; the pass names no problems, it
// only says whether it can vouch for the level.

#include <memory>
#include <optional>

#include "level/level_file.h"

namespace simdjson {
struct padded_string;
}

namespace bloc {

// The model of a good level. Nothing when the level has any problem, and also when it holds
// what the pass leaves to the full reader (level/level_full_reader.h): a key the records do
// not have (on demand would skip its value unchecked), a model key given twice, or the groups
// before the palette their parts are checked against.
std::optional<Model> readLevelInOnePass(std::shared_ptr<const simdjson::padded_string> text,
                                        const LevelCheck& check);

}  // namespace bloc
