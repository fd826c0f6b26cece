#include "level/level_file.h"

#include <simdjson.h>

#include <memory>
#include <nlohmann/json.hpp>
#include <optional>
#include <system_error>

#include "level/level_check.h"
#include "level/level_full_reader.h"
#include "level/level_one_pass.h"
#include "platform/io/atomic_file.h"
#include "platform/io/file_read.h"

namespace bloc {
namespace {

// One padded buffer per read: the one pass needs the padding, and the views of the model it
// reads point into the buffer, which they keep.
Result<Model> readLevelText(std::shared_ptr<const simdjson::padded_string> text, std::string_view fileName,
                            const LevelCheck& check) {
  // The one pass takes every level a writer makes; whatever it does not vouch for, a broken
  // level above all, the full reader reads again and names the first problem in its order.
  if (std::optional<Model> model = readLevelInOnePass(text, check)) return std::move(*model);
  return readLevelFully(*text, fileName, check);
}

}  // namespace

Result<Model> parseLevel(std::string_view json, std::string_view fileName, const LevelCheck& check) {
  // An empty text may have no data pointer at all, which must not be copied from.
  const char* text = json.empty() ? "" : json.data();
  return readLevelText(std::make_shared<const simdjson::padded_string>(text, json.size()), fileName, check);
}

Result<Model> readLevelFile(const std::filesystem::path& file, const LevelCheck& check) {
  Result<std::uintmax_t> size = readableFileSize(file);
  if (!size) return failure(size.error());
  if (*size > kMaxLevelBytes) {
    return failure(file.generic_string() + ": the file is " + std::to_string(*size) +
                   " bytes, more than the " + std::to_string(kMaxLevelBytes) + " a level may have");
  }
  // Read straight into simdjson's padded buffer, so the text is not copied again to parse it.
  auto text = std::make_shared<simdjson::padded_string>(static_cast<std::size_t>(*size));
  const std::string name = file.generic_string();
  if (text->data() == nullptr) return failure(name + ": the file is too large to read");
  if (Status read = readWholeFile(file, text->data(), *size); !read) return failure(read.error());
  return readLevelText(std::move(text), name, check);
}

std::string writeLevel(const Model& model) {
  using nlohmann::ordered_json;
  ordered_json groups = ordered_json::array();
  for (const Parent& group : model.parent) {
    ordered_json parts = ordered_json::array();
    for (const Child& part : group.child) {
      ordered_json p;
      p["pos"] = part.pos.view();
      p["rot"] = part.rot.view();
      p["sca"] = part.sca.view();
      p["col"] = part.col;
      p["mesh"] = part.mesh;
      parts.push_back(std::move(p));
    }
    ordered_json g;
    g["pos"] = group.pos.view();
    g["child"] = std::move(parts);
    groups.push_back(std::move(g));
  }
  ordered_json level;
  level["boundaries"] = model.boundaries.view();
  level["pos"] = model.pos.view();
  level["rot"] = model.rot.view();
  level["sca"] = model.sca.view();
  ordered_json palette = ordered_json::array();
  for (const LevelText& colour : model.col) palette.push_back(colour.view());
  level["col"] = std::move(palette);
  level["parent"] = std::move(groups);
  // Replacing bad UTF-8 instead of throwing: a text field set by hand may hold any bytes.
  return level.dump(-1, ' ', false, ordered_json::error_handler_t::replace);
}

Status writeLevelFile(const Model& model, const std::filesystem::path& file) {
  std::string name = file.generic_string();
  if (Status s = checkLevel(model, {}); !s) return failure(name + ": not written: " + s.error());
  std::error_code ec;
  if (file.has_parent_path() && !std::filesystem::create_directories(file.parent_path(), ec) && ec) {
    return failure(name + ": not written: cannot create the folder: " + ec.message());
  }
  if (Status s = writeFileAtomically(file, writeLevel(model)); !s)
    return failure(name + ": not written: " + s.error());
  return success();
}

std::filesystem::path levelPath(int32_t category, int32_t model) {
  return std::filesystem::path("Json Files") / std::to_string(category) / (std::to_string(model) + ".json");
}

}  // namespace bloc
