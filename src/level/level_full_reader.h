#pragma once
// The reader that names problems: simdjson's DOM validates the whole text first, then the
// records are filled, refusing values of the wrong type in file order, then checkLevel counts
// them in record order. Every level the one pass (level/level_one_pass.h) does not vouch for
// is read here.

#include <string_view>

#include "level/level_file.h"
#include "platform/core/result.h"

namespace simdjson {
struct padded_string;
}

namespace bloc {

// The model, or a message that names `fileName` and the first problem.
Result<Model> readLevelFully(const simdjson::padded_string& text, std::string_view fileName,
                             const LevelCheck& check);

}  // namespace bloc
