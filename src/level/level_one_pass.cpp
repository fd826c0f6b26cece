#include "level/level_one_pass.h"

#include <simdjson.h>

#include <cstdint>
#include <iterator>
#include <limits>
#include <string_view>
#include <utility>
#include <vector>

#include "level/level_check.h"

namespace bloc {
namespace {

namespace ondemand = simdjson::ondemand;

// The pass runs at every play-scene start; one parser per thread keeps its buffers.
ondemand::parser& onePassParser() {
  thread_local ondemand::parser parser;
  return parser;
}

// A key against a name known at compile time. The key is compared as it is written, so a key
// spelled with escapes is not recognised and the level goes to the full reader.
template <std::size_t N>
bool keyIs(ondemand::raw_json_string key, const char (&name)[N]) {
  return key.unsafe_is_equal(std::string_view(name, N - 1));
}

// Written files have nothing to look through, and the search is not inlined.
bool onlyWhitespace(std::string_view text) {
  return text.empty() || text.find_first_not_of(" \t\n\r") == std::string_view::npos;
}

// Hands each field of a record to `field`, and stops at the first it refuses.
template <typename Field>
bool eachField(ondemand::object fields, Field&& field) {
  for (auto entry : fields) {
    ondemand::raw_json_string key;
    ondemand::value value;
    if (entry.key().get(key) || entry.value().get(value) || !field(key, value)) return false;
  }
  return true;
}

// Fills a Model and checks each record once it is read, while its texts are still in the
// cache. Every step answers whether the pass can vouch for what it read; a key the records do
// not have answers no, since on demand would skip its value without checking it.
class OnePassReader {
 public:
  OnePassReader(std::shared_ptr<const void> keeper, const LevelCheck& check)
      : keeper_(std::move(keeper)), meshes_(check) {}

  bool readModel(ondemand::object fields, Model& model) {
    // Parts are checked against the palette as they are read, so it must come first, once.
    bool palette = false, groups = false;
    const bool read = eachField(fields, [&](ondemand::raw_json_string key, ondemand::value value) {
      if (keyIs(key, "boundaries")) return readText(value, model.boundaries);
      if (keyIs(key, "pos")) return readText(value, model.pos);
      if (keyIs(key, "rot")) return readText(value, model.rot);
      if (keyIs(key, "sca")) return readText(value, model.sca);
      if (keyIs(key, "col")) {
        const bool ok = !palette && !groups && readPalette(value, model.col);
        palette = true;
        paletteSize_ = model.col.size();
        return ok;
      }
      if (keyIs(key, "parent")) {
        const bool ok = palette && !groups && readGroups(value, model.parent);
        groups = true;
        return ok;
      }
      return false;
    });
    return read && !model.parent.empty() && checkModelFields(model).ok();
  }

 private:
  bool readPalette(ondemand::value value, std::vector<LevelText>& palette) {
    ondemand::array entries;
    if (value.get_array().get(entries)) return false;
    for (auto entry : entries) {
      ondemand::value colour;
      if (std::move(entry).get(colour) || !readText(colour, palette.emplace_back())) return false;
    }
    return true;
  }

  bool readGroups(ondemand::value value, std::vector<Parent>& groups) {
    ondemand::array entries;
    if (value.get_array().get(entries)) return false;
    for (auto entry : entries) {
      ondemand::object fields;
      if (groups.size() == kMaxLevelGroups || entry.get_object().get(fields)) return false;
      if (!readGroup(fields, groups.emplace_back())) return false;
    }
    return true;
  }

  bool readGroup(ondemand::object fields, Parent& group) {
    const bool read = eachField(fields, [&](ondemand::raw_json_string key, ondemand::value value) {
      if (keyIs(key, "pos")) return readText(value, group.pos);
      // A second list would replace parts already counted.
      if (keyIs(key, "child")) return group.child.empty() && readParts(value, group.child);
      return false;
    });
    return read && checkGroupFields(group).ok();
  }

  // The parts go into one list kept for every group, then into the group at their number: a
  // group's list is allocated once, at its size, and grows no further.
  bool readParts(ondemand::value value, std::vector<Child>& parts) {
    ondemand::array entries;
    if (value.get_array().get(entries)) return false;
    read_.clear();
    for (auto entry : entries) {
      ondemand::object fields;
      if (++parts_ > kMaxLevelParts || entry.get_object().get(fields)) return false;
      if (!readPart(fields, read_.emplace_back())) return false;
    }
    parts.assign(std::make_move_iterator(read_.begin()), std::make_move_iterator(read_.end()));
    return true;
  }

  bool readPart(ondemand::object fields, Child& part) {
    const bool read = eachField(fields, [&](ondemand::raw_json_string key, ondemand::value value) {
      if (keyIs(key, "pos")) return readText(value, part.pos);
      if (keyIs(key, "rot")) return readText(value, part.rot);
      if (keyIs(key, "sca")) return readText(value, part.sca);
      if (keyIs(key, "col")) return readInt32(value, part.col);
      if (keyIs(key, "mesh")) return readInt32(value, part.mesh);
      return false;
    });
    return read && partIsPlayable(part, paletteSize_, meshes_);
  }

  // A text without escapes, as every text a writer makes, is viewed where it stands in the
  // file's buffer: no copy. One with escapes is unescaped into a buffer of its own.
  bool readText(ondemand::value value, LevelText& out) {
    // The token runs from the opening quote to the next structural character.
    std::string_view token = value.raw_json_token();
    if (token.empty() || token.front() != '"') return false;
    std::string_view body = token.substr(1);
    std::size_t close = body.find('"');
    std::string_view text = body.substr(0, close);
    if (text.find('\\') != std::string_view::npos) {
      std::string_view unescaped;
      if (value.get_string().get(unescaped)) return false;
      out = LevelText(unescaped);
      return true;
    }
    if (close == std::string_view::npos || !onlyWhitespace(body.substr(close + 1))) return false;
    // Taken as a raw string, not unescaped, but taken: on demand skips a value left unread by
    // bracket depth alone, and would let a stray ':' or '}' after it through.
    ondemand::raw_json_string taken;
    if (value.get_raw_json_string().get(taken)) return false;
    out = LevelText(text, keeper_);
    return true;
  }

  static bool readInt32(ondemand::value value, int32_t& out) {
    int64_t n = 0;
    if (value.get_int64().get(n)) return false;
    if (n < std::numeric_limits<int32_t>::min() || n > std::numeric_limits<int32_t>::max()) return false;
    out = static_cast<int32_t>(n);
    return true;
  }

  std::shared_ptr<const void> keeper_;  // the file's buffer, as the views hold it
  MeshAnswers meshes_;
  std::size_t paletteSize_ = 0;
  std::size_t parts_ = 0;    // in the whole level
  std::vector<Child> read_;  // the parts of the group being read
};

}  // namespace

std::optional<Model> readLevelInOnePass(std::shared_ptr<const simdjson::padded_string> text,
                                        const LevelCheck& check) {
  ondemand::document document;
  ondemand::object fields;
  if (onePassParser().iterate(*text).get(document) || document.get_object().get(fields)) return std::nullopt;
  Model model;
  if (!OnePassReader(text, check).readModel(fields, model)) return std::nullopt;
  // On demand reads only as far as it is asked: whatever follows the model must be looked for.
  const char* after = nullptr;
  if (!document.current_location().get(after)) return std::nullopt;
  return model;
}

}  // namespace bloc
