// The level record of the prepared scene, and its file.

#include <charconv>
#include <optional>
#include <system_error>

#include "authoring/editor.h"
#include "level/triple.h"
#include "platform/core/log.h"
#include "platform/core/scene_object.h"
#include "platform/render/mesh_renderer.h"

namespace bloc {
namespace {

// A name that is a plain decimal integer: digits with an optional leading "-".
std::optional<int32_t> decimalInteger(std::string_view text) {
  // from_chars skips no spaces and takes no "+", and the whole text must be used up: "12" gives
  // 12, while "12a", " 12" and "3000000000", which overflows, give nothing.
  int32_t value = 0;
  const char* end = text.data() + text.size();
  const auto [stop, error] = std::from_chars(text.data(), end, value);
  if (text.empty() || error != std::errc() || stop != end) return std::nullopt;
  return value;
}

std::string inQuotes(std::string_view name) { return "\"" + std::string(name) + "\""; }

}  // namespace

// Copies the prepared scene into model and saves it. It relies on makeColorList having named the
// parts by palette index and on the frame being the root's last child. Any refusal returns before
// SaveData, so a half-filled model never reaches a file.
Status Editor::WritingJSONFile() {
  SceneObject* root = character.get();
  if (!root || root->childCount() == 0)
    return refuse("Nothing to write: there is no model root with a boundary object");
  // Starts from an empty record, because colours are appended below and would otherwise pile up
  // over repeated exports.
  model = Model();
  // The last child is the frame, not a group: with four children, groups 0 to 2 are written and
  // child 3 supplies the markers.
  const std::size_t groupCount = root->childCount() - 1;
  model.parent.resize(groupCount);

  const Transform& pose = root->transform();
  model.pos = formatTriple(pose.localPosition());
  model.rot = formatTriple(pose.localEulerAngles());
  model.sca = formatTriple(pose.localScale());

  const SceneObject& markers = *root->child(groupCount);
  if (markers.childCount() < 4)
    return refuse("The model root's last child has fewer than four frame markers", &markers);
  // Right, left, top, bottom, the order in which buildEditorRig creates the markers.
  model.boundaries =
      formatBoundaries({markers.child(0)->transform().position(), markers.child(1)->transform().position(),
                        markers.child(2)->transform().position(), markers.child(3)->transform().position()});
  // Palette order must be kept, since each part's col is an index into this list.
  for (const glm::vec4& colour : colorList) model.col.push_back(formatColour(colour));

  for (std::size_t g = 0; g < groupCount; ++g) {
    const SceneObject& group = *root->child(g);
    Parent& parent = model.parent[g];
    // Groups are written relative to the root and parts relative to their group, so the pivots set
    // by centerCalculation shape these numbers.
    parent.pos = formatTriple(group.transform().localPosition());
    parent.child.resize(group.childCount());
    for (std::size_t p = 0; p < group.childCount(); ++p) {
      const SceneObject& part = *group.child(p);
      Child& child = parent.child[p];
      child.pos = formatTriple(part.transform().localPosition());
      child.rot = formatTriple(part.transform().localEulerAngles());
      child.sca = formatTriple(part.transform().localScale());
      const std::optional<int32_t> colour = decimalInteger(part.name());
      if (!colour) {
        return refuse("Part " + inQuotes(part.name()) + " of group " + inQuotes(group.name()) +
                          ": its name is not a palette index; nothing was written",
                      &part);
      }
      child.col = *colour;
      Log::info(part.name(), &part);
      const MeshRenderer* renderer = part.getComponent<MeshRenderer>();
      // The shape meshes must therefore be named by their number, such as "4". A mesh that
      // assignComponents left as it was passes only if its own name is a number too.
      const std::optional<int32_t> mesh =
          renderer && renderer->mesh ? decimalInteger(renderer->mesh->name) : std::nullopt;
      if (!mesh) {
        return refuse("Part " + inQuotes(part.name()) + " of group " + inQuotes(group.name()) +
                          ": its mesh is not named by a mesh number; nothing was written",
                      &part);
      }
      child.mesh = *mesh;
    }
  }
  return SaveData();
}

std::filesystem::path Editor::levelFolder() const { return applicationDataPath / "Json Files" / "Dovrel"; }

// Works from the model already filled in and from the root's name. The name is checked before any
// folder is created, so a bad one leaves nothing on disk.
Status Editor::SaveData() {
  const SceneObject* root = character.get();
  if (!root) return refuse("Nothing to save: there is no model root");
  Result<std::string> fileName = levelFileName(root->name());
  if (!fileName) return refuse(fileName.error(), root);

  std::error_code ec;
  const std::filesystem::path jsonFiles = applicationDataPath / "Json Files";
  // create_directories returns false for a folder that already exists, so the error code decides
  // here, not the result.
  if (std::filesystem::create_directories(jsonFiles, ec); ec) {
    return refuse("Cannot create the folder " + jsonFiles.generic_string() + ": " + ec.message());
  }
  const std::filesystem::path folder = levelFolder();
  Log::error(folder.generic_string());
  if (std::filesystem::create_directories(folder, ec); ec) {
    return refuse("Cannot create the folder " + folder.generic_string() + ": " + ec.message());
  }
  if (Status written = writeLevelFile(model, folder / *fileName); !written) return refuse(written.error());
  return success();
}

// A root named "Tower" gives "Tower.json". The name becomes the last step of a path, so separators
// and the dot names are refused to keep the file inside the level folder.
Result<std::string> Editor::levelFileName(std::string_view rootName) {
  // The explicit length of 3 keeps the NUL among the characters searched for; without it the view
  // would end before the NUL.
  const bool leavesFolder = rootName.empty() || rootName == "." || rootName == ".." ||
                            rootName.find_first_of(std::string_view("/\\\0", 3)) != std::string_view::npos;
  if (leavesFolder) {
    std::string shown;
    // A NUL is spelled out as \0 so that it stays visible in the message.
    for (char c : rootName) shown += c == '\0' ? std::string("\\0") : std::string(1, c);
    return failure(
        "The model root's name \"" + shown +
        "\" cannot name a level file: it must not be empty, \".\" or \"..\", nor hold \"/\", \"\\\" or "
        "a NUL character; nothing was written");
  }
  return std::string(rootName) + ".json";
}

}  // namespace bloc
