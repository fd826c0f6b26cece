/*
 * Parses the whole text into a DOM, copies its values into a Model, and lets checkLevel judge the
 * result. One LevelReader serves one document: readModel descends through readGroups and
 * readParts, and each step returns false at its first problem, which ends the walk. The reader
 * tracks the group and part it is in, so that fail can put the place before the message, and
 * readLevelFully adds the file name.
 */
#include "level/level_full_reader.h"

#include <simdjson.h>

#include <cstring>
#include <limits>
#include <memory>
#include <string>

#include "level/level_check.h"

namespace bloc {
namespace {

namespace dom = simdjson::dom;

// A key against a name known at compile time, compared inline: a level has tens of thousands
// of keys.
template <std::size_t N>
bool keyIs(std::string_view key, const char (&name)[N]) {
  // N counts the closing zero: "pos" has N = 4, so three bytes are compared. The size test comes
  // first and keeps memcmp inside the key.
  return key.size() == N - 1 && std::memcmp(key.data(), name, N - 1) == 0;
}

// Keeping one parser per thread keeps its buffers from one read to the next.
dom::parser& sharedParser() {
  // The elements of a parsed document point into this parser, so they must be used up before the
  // same thread parses again.
  thread_local dom::parser parser;
  return parser;
}

// Fills a Model from the parsed document, refusing values of the wrong type. Counts are left
// to checkLevel, which sees the whole model. Every text goes into one buffer as large as the
// document, which always has room for all its texts.
class LevelReader {
 public:
  // The buffer gets its full size here and is not resized later: the views handed out point into
  // it, and a reallocation would leave them dangling.
  explicit LevelReader(std::size_t documentSize)
      : texts_(std::make_shared<std::string>(documentSize, '\0')), keeper_(texts_) {}

  bool readModel(dom::element root, Model& model) {
    dom::object fields;
    // simdjson's get returns an error code, which counts as true on failure.
    if (root.get_object().get(fields)) return fail("the level is not a JSON object");
    for (auto [key, value] : fields) {
      // A key that matches no name leaves this true, so unknown fields are skipped. A key given
      // twice is read twice, and the later value stands.
      bool ok = true;
      if (keyIs(key, "boundaries"))
        ok = readText(value, key, model.boundaries);
      else if (keyIs(key, "pos"))
        ok = readText(value, key, model.pos);
      else if (keyIs(key, "rot"))
        ok = readText(value, key, model.rot);
      else if (keyIs(key, "sca"))
        ok = readText(value, key, model.sca);
      else if (keyIs(key, "col"))
        ok = readPalette(value, model.col);
      else if (keyIs(key, "parent"))
        ok = readGroups(value, model.parent);
      if (!ok) return false;
    }
    return true;
  }

  const std::string& problem() const { return problem_; }

 private:
  bool fail(std::string text) {
    // Works from the current indices, so a caller must fail before moving them on or resetting
    // them.
    problem_ = levelPlace(group_, part_) + text;
    return false;
  }

  // An array's size saturates at 0xFFFFFF, so only a smaller one is taken at its word.
  template <class T>
  static void reserveFor(std::vector<T>& list, dom::array array) {
    constexpr std::size_t kSaturated = 0xFFFFFF;
    if (std::size_t n = array.size(); n < kSaturated) list.reserve(n);
  }

  bool readText(dom::element value, std::string_view key, LevelText& out) {
    std::string_view text;
    if (value.get_string().get(text)) return fail(quotedKey(key) + " is not text");
    keep(text, out);
    return true;
  }

  // simdjson's own copy of a text lasts only until the next parse.
  void keep(std::string_view text, LevelText& out) {
    // used_ never passes the buffer's size, so the subtraction cannot wrap. With 10 bytes left, a
    // text of 12 gets a buffer of its own.
    if (texts_->size() - used_ < text.size()) {
      out = LevelText(text);
      return;
    }
    char* at = texts_->data() + used_;
    std::memcpy(at, text.data(), text.size());
    used_ += text.size();
    out = LevelText(std::string_view(at, text.size()), keeper_);
  }

  bool readInt32(dom::element value, std::string_view key, int32_t& out) {
    int64_t n = 0;
    if (simdjson::error_code e = value.get_int64().get(n)) {
      // Reached by integers beyond int64, such as 9223372036854775808, where there is no n to
      // quote. 2147483648 fits int64 and is caught by the range test below; 1.0 is refused as no
      // integer.
      if (e == simdjson::NUMBER_OUT_OF_RANGE) return fail(quotedKey(key) + " is outside the int32 range");
      return fail(quotedKey(key) + " is not an integer");
    }
    if (n < std::numeric_limits<int32_t>::min() || n > std::numeric_limits<int32_t>::max()) {
      return fail(quotedKey(key) + " " + std::to_string(n) + " is outside the int32 range");
    }
    out = static_cast<int32_t>(n);
    return true;
  }

  bool readPalette(dom::element value, std::vector<LevelText>& palette) {
    dom::array entries;
    if (value.get_array().get(entries)) return fail(quotedKey("col") + " is not a list of palette colours");
    palette.clear();
    reserveFor(palette, entries);
    for (dom::element entry : entries) {
      std::string_view text;
      if (entry.get_string().get(text)) {
        // The size before the entry is added is its index from zero: a bad third colour is
        // reported as 2.
        return fail("palette colour " + std::to_string(palette.size()) + " is not text");
      }
      keep(text, palette.emplace_back());
    }
    return true;
  }

  bool readGroups(dom::element value, std::vector<Parent>& groups) {
    dom::array entries;
    if (value.get_array().get(entries)) return fail(quotedKey("parent") + " is not a list of groups");
    groups.clear();
    reserveFor(groups, entries);
    // Counts from zero and moves on only after a group is finished, so a failure inside names the
    // group being read.
    for (group_ = 0; dom::element entry : entries) {
      dom::object fields;
      if (entry.get_object().get(fields)) return fail("the group is not an object");
      Parent& group = groups.emplace_back();
      for (auto [key, field] : fields) {
        bool ok = true;
        if (keyIs(key, "pos"))
          ok = readText(field, key, group.pos);
        else if (keyIs(key, "child"))
          ok = readParts(field, group.child);
        if (!ok) return false;
      }
      ++group_;
    }
    // Without this, a bad "col" that follows "parent" in the file would be blamed on a group.
    group_ = kNoIndex;
    return true;
  }

  bool readParts(dom::element value, std::vector<Child>& parts) {
    dom::array entries;
    if (value.get_array().get(entries)) return fail(quotedKey("child") + " is not a list of parts");
    // A second "child" list in the same group replaces the first instead of adding to it.
    parts.clear();
    reserveFor(parts, entries);
    for (part_ = 0; dom::element entry : entries) {
      dom::object fields;
      if (entry.get_object().get(fields)) return fail("the part is not an object");
      Child& part = parts.emplace_back();
      for (auto [key, field] : fields) {
        bool ok = true;
        if (keyIs(key, "pos"))
          ok = readText(field, key, part.pos);
        else if (keyIs(key, "rot"))
          ok = readText(field, key, part.rot);
        else if (keyIs(key, "sca"))
          ok = readText(field, key, part.sca);
        else if (keyIs(key, "col"))
          ok = readInt32(field, key, part.col);
        else if (keyIs(key, "mesh"))
          ok = readInt32(field, key, part.mesh);
        if (!ok) return false;
      }
      ++part_;
    }
    // Back to no part: a bad "pos" after the "child" list belongs to the group itself.
    part_ = kNoIndex;
    return true;
  }

  std::shared_ptr<std::string> texts_;
  std::shared_ptr<const void> keeper_;  // the same buffer, as the views hold it
  std::size_t used_ = 0;
  std::size_t group_ = kNoIndex;
  std::size_t part_ = kNoIndex;
  std::string problem_;
};

}  // namespace

Result<Model> readLevelFully(const simdjson::padded_string& text, std::string_view fileName,
                             const LevelCheck& check) {
  std::string name(fileName);
  dom::element root;
  if (simdjson::error_code e = sharedParser().parse(text).get(root)) {
    return failure(name + ": not valid JSON: " + simdjson::error_message(e));
  }
  Model model;
  LevelReader reader(text.size());
  if (!reader.readModel(root, model)) return failure(name + ": " + reader.problem());
  if (Status s = checkLevel(model, check); !s) return failure(name + ": " + s.error());
  // The model outlives the reader and the next parse, because its texts share ownership of their
  // buffer.
  return model;
}

}  // namespace bloc
