/*
 * Turns JSON text into an AuthoringModel and back, and builds a model into live scene objects.
 * Reading goes from file to text to a parsed document, which SceneReader walks from the top down,
 * filling the model as it goes until the first problem. Writing lays out the outer structure by
 * hand and leaves the values to the JSON library, so the key names here have to agree with the
 * ones the reader looks up. Building makes two passes over the groups, first collecting meshes and
 * then creating objects, and the second finds its meshes by the indices of the first.
 */
#include "authoring/authoring_scene.h"

#include <charconv>
#include <cmath>
#include <fstream>
#include <limits>
#include <nlohmann/json.hpp>
#include <sstream>

#include "platform/core/engine.h"
#include "platform/core/scene_object.h"
#include "platform/io/atomic_file.h"
#include "platform/io/resources.h"
#include "platform/render/mesh.h"
#include "platform/render/mesh_renderer.h"

namespace bloc {
namespace {

using nlohmann::json;
using nlohmann::ordered_json;

constexpr std::string_view kFormat = "bloc authoring scene";
constexpr int kVersion = 1;

// The shortest text that reads back as the same float.
std::string shortest(float value) {
  // The longest such text, as in -1.17549435e-38, has 15 characters, so 32 leave room and the
  // error code is not looked at. to_chars writes no terminating zero, hence the end pointer.
  char text[32];
  const auto end = std::to_chars(text, text + sizeof text, value).ptr;
  return std::string(text, end);
}

// Reads the records out of a parsed document; the first problem stops it, with its place.
class SceneReader {
 public:
  // Format and version come before the content, so an unrelated JSON file is refused as no
  // authoring scene and not for a missing model. After a false return the model may be partly
  // filled.
  bool readFile(const json& document, AuthoringModel& model) {
    if (!document.is_object()) return fail("", "the file is not a JSON object");
    const json* format = find(document, "format");
    // The type is tested before get, which throws on a mismatch; no handler surrounds the reader.
    // The same order holds for the other values read here.
    if (!format || !format->is_string() || format->get<std::string>() != kFormat) {
      return fail("format", "expected \"" + std::string(kFormat) + "\"; this is not an authoring scene");
    }
    const json* version = find(document, "version");
    // A whole number is required as JSON spells it: 1 passes, 1.0 is a floating-point value and
    // does not.
    if (!version || !version->is_number_integer() || version->get<int64_t>() != kVersion) {
      return fail("version", "only version " + std::to_string(kVersion) + " is known");
    }
    if (!readName(document, "holder", "", model.holder)) return false;
    const json* root = find(document, "model");
    if (!root || !root->is_object()) return fail("model", "missing, or not an object");
    return readModel(*root, model);
  }

  // Has a text once readFile has returned false. It lacks the file name, which the caller puts in
  // front.
  const std::string& problem() const { return problem_; }

 private:
  // The pointer leads into the document and holds while that stays unchanged. A key with the value
  // null counts as present, so "position": null is refused, where leaving the key out keeps the
  // default.
  static const json* find(const json& object, std::string_view key) {
    auto it = object.find(key);
    return it == object.end() ? nullptr : &*it;
  }

  // Returns false so that a check can end with "return fail(...)". Callers pass the false straight
  // up, which is why the first problem is not overwritten by a later one.
  bool fail(std::string_view place, std::string text) {
    problem_ = place.empty() ? text : std::string(place) + ": " + text;
    return false;
  }

  // An absent key is no problem: `out` stays untouched and so keeps the default from the struct,
  // such as "Holder".
  bool readName(const json& object, std::string_view key, const std::string& place, std::string& out) {
    const json* value = find(object, key);
    if (!value) return true;
    if (!value->is_string()) return fail(place + std::string(key), "not text");
    out = value->get<std::string>();
    return true;
  }

  // A number a float holds; `low`..`high` when given.
  bool readNumber(const json& value, const std::string& place, float& out, float low, float high) {
    if (!value.is_number()) return fail(place, "not a number");
    // The checks run on the double, before narrowing, because converting a double outside the
    // float range is undefined behaviour. It also makes the limits strict: 1.00000001 is refused
    // for a colour although it would round to 1.0f.
    const double number = value.get<double>();
    if (!std::isfinite(number) || std::abs(number) > std::numeric_limits<float>::max()) {
      return fail(place, "a number too large for a float");
    }
    if (number < low || number > high) {
      return fail(place, "must be from " + shortest(low) + " to " + shortest(high));
    }
    out = static_cast<float>(number);
    return true;
  }

  // N follows from the vector passed in. The default limits span the whole float range, so in
  // practice they narrow nothing; the colours alone pass 0 to 1.
  template <int N>
  bool readVector(const json& object, std::string_view key, const std::string& place, glm::vec<N, float>& out,
                  float low = -std::numeric_limits<float>::max(),
                  float high = std::numeric_limits<float>::max()) {
    const json* value = find(object, key);
    if (!value) return true;
    const std::string here = place + std::string(key);
    if (!value->is_array() || value->size() != N)
      return fail(here, "expected a list of " + std::to_string(N) + " numbers");
    for (int i = 0; i < N; ++i) {
      // Elements go straight into `out`, so a bad third number leaves the first two already
      // replaced. That does no harm because parseAuthoringScene drops the model on failure. The
      // place reads like "model.groups[0].position[2]".
      if (!readNumber((*value)[i], here + "[" + std::to_string(i) + "]", out[i], low, high)) return false;
    }
    return true;
  }

  bool readModel(const json& root, AuthoringModel& model) {
    // Looked up directly and not through readName, which would accept a missing name.
    const json* name = find(root, "name");
    if (!name || !name->is_string()) return fail("model.name", "missing, or not text");
    model.name = name->get<std::string>();
    if (!readVector(root, "position", "model.", model.position) ||
        !readVector(root, "rotation", "model.", model.rotation) ||
        !readVector(root, "scale", "model.", model.scale)) {
      return false;
    }
    const json* groups = find(root, "groups");
    if (!groups || !groups->is_array() || groups->empty())
      return fail("model.groups", "expected a list of at least one group");
    for (std::size_t g = 0; g < groups->size(); ++g) {
      const std::string place = "model.groups[" + std::to_string(g) + "]";
      // The new group is filled in place through the reference from emplace_back. That reference
      // stays good because readGroup adds parts to the group but no groups to the model.
      if (!readGroup((*groups)[g], place, model.groups.emplace_back())) return false;
    }
    return true;
  }

  bool readGroup(const json& value, const std::string& place, AuthoringGroup& group) {
    if (!value.is_object()) return fail(place, "not an object");
    if (!readName(value, "name", place + ".", group.name) ||
        !readVector(value, "position", place + ".", group.position)) {
      return false;
    }
    const json* parts = find(value, "parts");
    if (!parts || !parts->is_array() || parts->empty())
      return fail(place + ".parts", "expected a list of at least one part");
    for (std::size_t p = 0; p < parts->size(); ++p) {
      const std::string here = place + ".parts[" + std::to_string(p) + "]";
      if (!readPart((*parts)[p], here, group.parts.emplace_back())) return false;
    }
    return true;
  }

  bool readPart(const json& value, const std::string& place, AuthoringPart& part) {
    if (!value.is_object()) return fail(place, "not an object");
    if (!readName(value, "name", place + ".", part.name)) return false;
    const json* mesh = find(value, "mesh");
    if (!mesh || !mesh->is_number_integer()) return fail(place + ".mesh", "missing, or not a whole number");
    // Read as 64 bits so that the range test sees the real number: 2147483648 is refused here,
    // where a direct 32-bit read would turn it negative. Values above the signed 64-bit range
    // become negative and are refused too.
    const int64_t number = mesh->get<int64_t>();
    if (number < 0 || number > std::numeric_limits<int32_t>::max())
      return fail(place + ".mesh", "not a mesh number");
    part.mesh = static_cast<int32_t>(number);
    // readVector takes an absent key as fine, so the required colour needs this test of its own.
    if (!find(value, "colour")) return fail(place + ".colour", "missing");
    return readVector(value, "colour", place + ".", part.colour, 0.0f, 1.0f) &&
           readVector(value, "position", place + ".", part.position) &&
           readVector(value, "rotation", place + ".", part.rotation) &&
           readVector(value, "scale", place + ".", part.scale);
  }

  std::string problem_;
};

// A float as the double that prints shortest and still reads back as the same float.
double printable(float value) {
  // Widening 0.1f directly gives 0.10000000149011612, and the JSON would show all those digits.
  // Going through the text "0.1" gives the double 0.1, which prints as 0.1.
  const std::string text = shortest(value);
  double number = 0;
  std::from_chars(text.data(), text.data() + text.size(), number);
  return number;
}

template <int N>
ordered_json vectorJson(const glm::vec<N, float>& v) {
  ordered_json list = ordered_json::array();
  for (int i = 0; i < N; ++i) list.push_back(printable(v[i]));
  return list;
}

}  // namespace

Result<AuthoringModel> parseAuthoringScene(std::string_view text, std::string_view fileName) {
  const std::string name(fileName);
  json document;
  try {
    // Only the parser is expected to throw; the reader tests types before it converts, so its
    // refusals come back as messages.
    document = json::parse(text);
  } catch (const json::exception& e) {
    return failure(name + ": not valid JSON: " + e.what());
  }
  AuthoringModel model;
  SceneReader reader;
  if (!reader.readFile(document, model)) return failure(name + ": " + reader.problem());
  return model;
}

Result<AuthoringModel> readAuthoringScene(const std::filesystem::path& file) {
  const std::string name = file.generic_string();
  std::error_code ec;
  // The error-code form does not throw. A folder, like a missing path, ends here.
  if (!std::filesystem::is_regular_file(file, ec)) return failure(name + ": no such file");
  std::ifstream in(file, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  // This catches a file that could not be opened. An empty file gets past and is then refused by
  // the parser as invalid JSON.
  if (!in && !in.eof()) return failure(name + ": cannot read the file");
  return parseAuthoringScene(text.str(), name);
}

std::string writeAuthoringScene(const AuthoringModel& model) {
  // One line per part keeps a scene of thousands of parts readable and easy to compare.
  const auto line = [](const ordered_json& value) {
    // An indent of -1 keeps the value on one line. With the replace handler, a name holding
    // invalid UTF-8 is written with replacement characters, where the default would throw.
    return value.dump(-1, ' ', false, ordered_json::error_handler_t::replace);
  };
  std::string text = "{\n  \"format\": " + line(kFormat) + ",\n  \"version\": " + std::to_string(kVersion) +
                     ",\n  \"holder\": " + line(model.holder) +
                     ",\n  \"model\": {\n    \"name\": " + line(model.name) +
                     ",\n    \"position\": " + line(vectorJson(model.position)) +
                     ",\n    \"rotation\": " + line(vectorJson(model.rotation)) +
                     ",\n    \"scale\": " + line(vectorJson(model.scale)) + ",\n    \"groups\": [";
  for (std::size_t g = 0; g < model.groups.size(); ++g) {
    const AuthoringGroup& group = model.groups[g];
    // The comma goes in front of every entry but the first, since JSON allows none after the last.
    text += std::string(g == 0 ? "" : ",") + "\n      {\"name\": " + line(group.name) +
            ", \"position\": " + line(vectorJson(group.position)) + ", \"parts\": [";
    for (std::size_t p = 0; p < group.parts.size(); ++p) {
      const AuthoringPart& part = group.parts[p];
      // ordered_json keeps the keys in this order; plain json would sort them by name.
      const ordered_json fields{{"name", part.name},
                                {"mesh", part.mesh},
                                {"colour", vectorJson(part.colour)},
                                {"position", vectorJson(part.position)},
                                {"rotation", vectorJson(part.rotation)},
                                {"scale", vectorJson(part.scale)}};
      text += std::string(p == 0 ? "" : ",") + "\n        " + line(fields);
    }
    text += "\n      ]}";
  }
  return text + "\n    ]\n  }\n}\n";
}

Status saveAuthoringScene(const AuthoringModel& model, const std::filesystem::path& file) {
  std::error_code ec;
  // create_directories also returns false when the folder already exists, so false is a failure
  // only together with an error code. A bare file name has no folder to create.
  if (file.has_parent_path() && !std::filesystem::create_directories(file.parent_path(), ec) && ec) {
    return failure(file.generic_string() + ": not written: cannot create the folder: " + ec.message());
  }
  if (Status s = writeFileAtomically(file, writeAuthoringScene(model)); !s) {
    return failure(file.generic_string() + ": not written: " + s.error());
  }
  return success();
}

std::string identificationMeshPath(int32_t meshNumber) {
  return "Meshes/Identification/" + std::to_string(meshNumber);
}

std::shared_ptr<Mesh> shapeResourceMesh(int32_t meshNumber) {
  return Resources::load<Mesh>(identificationMeshPath(meshNumber));
}

Result<AuthoringObjects> buildAuthoringScene(const AuthoringModel& model, Engine& engine,
                                             const MeshSource& meshes) {
  // Laid out exactly like the model, one list per group and one entry per part, so
  // partMeshes[g][p] below belongs to part p of group g.
  std::vector<std::vector<std::shared_ptr<Mesh>>> partMeshes;
  for (std::size_t g = 0; g < model.groups.size(); ++g) {
    std::vector<std::shared_ptr<Mesh>>& list = partMeshes.emplace_back();
    for (std::size_t p = 0; p < model.groups[g].parts.size(); ++p) {
      const int32_t number = model.groups[g].parts[p].mesh;
      // Calling an empty MeshSource would throw, so it is treated as one that has no shapes.
      std::shared_ptr<Mesh> mesh = meshes ? meshes(number) : nullptr;
      if (!mesh) {
        return failure("Group " + std::to_string(g) + " part " + std::to_string(p) + " uses mesh " +
                       std::to_string(number) + ", which no shape provides (the app resource \"" +
                       identificationMeshPath(number) + "\" is missing)");
      }
      list.push_back(std::move(mesh));
    }
  }

  Engine::BuildScope build(engine);
  // The holder gets a name and no transform, since the model root's position counts from it and
  // the editor expects it at the world origin.
  SceneObject& holder = engine.createObject(model.holder);
  SceneObject& root = engine.createObject(model.name, &holder);
  root.transform().setLocal(model.position, quatFromEuler(model.rotation), model.scale);
  for (std::size_t g = 0; g < model.groups.size(); ++g) {
    const AuthoringGroup& groupData = model.groups[g];
    SceneObject& group = engine.createObject(groupData.name, &root);
    group.transform().setLocalPosition(groupData.position);
    for (std::size_t p = 0; p < groupData.parts.size(); ++p) {
      const AuthoringPart& partData = groupData.parts[p];
      SceneObject& part = engine.createObject(partData.name, &group);
      part.transform().setLocal(partData.position, quatFromEuler(partData.rotation), partData.scale);
      // Each part gets a material of its own, even where colours repeat, so changing one part's
      // material leaves the others alone.
      part.addComponent<MeshRenderer>(partMeshes[g][p], std::make_shared<Material>(partData.colour));
    }
  }
  return AuthoringObjects{&holder, &root};
}

// A file that cannot be read is refused before the engine is touched.
Result<AuthoringObjects> loadAuthoringScene(const std::filesystem::path& file, Engine& engine,
                                            const MeshSource& meshes) {
  Result<AuthoringModel> model = readAuthoringScene(file);
  if (!model) return failure(model.error());
  return buildAuthoringScene(*model, engine, meshes);
}

}  // namespace bloc
