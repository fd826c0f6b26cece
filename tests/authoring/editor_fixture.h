#pragma once
// Authoring scenes for the tool's tests: stand-in shape meshes with the vertex counts the tool
// recognises, a model described as data, and the scene built from it on the fixed clock.

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "authoring/authoring_scene.h"
#include "authoring/editor.h"
#include "authoring/editor_rig.h"
#include "platform/core/engine.h"
#include "platform/core/log.h"
#include "platform/core/scene_object.h"
#include "platform/render/mesh.h"
#include "platform/render/mesh_renderer.h"
#include "support/temp_dir.h"

namespace bloc::test {

// `count` vertices spanning the unit cube around the origin; the first one's x is `firstX`.
inline std::shared_ptr<Mesh> meshWithVertices(std::size_t count, float firstX, std::string name) {
  std::vector<glm::vec3> vertices(count, glm::vec3(0.0f));
  for (std::size_t i = 0; i < count; ++i) {
    // The index picks the corner: its parity sets x, the next bit y and the one after that z, so
    // vertex 6 is (-0.5, 0.5, 0.5). Eight vertices are needed to reach every corner.
    vertices[i] = glm::vec3(i % 2 ? 0.5f : -0.5f, i % 4 < 2 ? -0.5f : 0.5f, i % 8 < 4 ? -0.5f : 0.5f);
  }
  if (count > 0) vertices[0].x = firstX;
  auto mesh = std::make_shared<Mesh>(std::move(name));
  mesh->setVertices(std::move(vertices));
  return mesh;
}

// Shapes 4 and 5 both have 639 vertices, so the count alone can't tell them apart; their first x,
// 0.95 against 0.45, does.
inline constexpr std::array<std::size_t, 7> kShapeVertexCounts = {292, 640, 580, 446, 639, 639, 232};
inline constexpr std::array<float, 7> kShapeFirstX = {-0.5f, -0.5f, -0.5f, -0.5f, 0.95f, 0.45f, -0.5f};

// Meshes "0".."6" as the shapes will have them.
inline const std::array<std::shared_ptr<Mesh>, 7>& testShapes() {
  // Made once on first use, so every caller gets the same mesh objects and can compare them by
  // pointer.
  static const auto shapes = [] {
    std::array<std::shared_ptr<Mesh>, 7> made;
    for (std::size_t n = 0; n < made.size(); ++n) {
      made[n] = meshWithVertices(kShapeVertexCounts[n], kShapeFirstX[n], std::to_string(n));
    }
    return made;
  }();
  return shapes;
}

// Numbers outside 0 to 6 give null, which tests use as an unknown mesh.
inline MeshSource testMeshes() {
  return [](int32_t n) -> std::shared_ptr<Mesh> {
    return n >= 0 && n < 7 ? testShapes()[static_cast<std::size_t>(n)] : nullptr;
  };
}

inline AuthoringPart part(std::string name, glm::vec3 position, glm::vec4 colour = {1, 1, 1, 1},
                          int32_t mesh = 0) {
  AuthoringPart p;
  p.name = std::move(name);
  p.position = position;
  p.colour = colour;
  p.mesh = mesh;
  return p;
}

inline AuthoringGroup group(std::string name, std::vector<AuthoringPart> parts, glm::vec3 position = {}) {
  AuthoringGroup g;
  g.name = std::move(name);
  g.position = position;
  g.parts = std::move(parts);
  return g;
}

inline AuthoringModel modelOf(std::string name, std::vector<AuthoringGroup> groups, glm::vec3 position = {}) {
  AuthoringModel m;
  m.name = std::move(name);
  m.position = position;
  m.groups = std::move(groups);
  return m;
}

inline constexpr glm::vec4 kRed{1, 0, 0, 1};
inline constexpr glm::vec4 kGreen{0, 1, 0, 1};
inline constexpr glm::vec4 kBlue{0, 0, 1, 1};

// One authoring scene with its own engine and data folder; the log starts empty and quiet.
class EditorScene {
 public:
  // The log is shared by the process; emptying it keeps errors() from finding entries of an
  // earlier scene.
  EditorScene() {
    Log::setEcho(false);
    Log::clear();
  }
  ~EditorScene() { Log::setEcho(true); }
  EditorScene(const EditorScene&) = delete;
  EditorScene& operator=(const EditorScene&) = delete;

  // Builds the model and the tool, and starts the scene so the tool holds the model root.
  Editor& build(const AuthoringModel& model) {
    Result<AuthoringObjects> objects = buildAuthoringScene(model, engine, testMeshes());
    EXPECT_TRUE(objects.ok()) << (objects.ok() ? "" : objects.error());
    holder = objects->holder;
    Result<EditorRig> rig = buildEditorRig(engine, *holder, testMeshes(), data.path());
    EXPECT_TRUE(rig.ok()) << (rig.ok() ? "" : rig.error());
    editor = rig->editor;
    // The tool takes hold of the model root during this frame; root() and the helpers built on it
    // must not be used before.
    engine.frame(engine.fixedStep());
    return *editor;
  }

  // Children are reached by position with no range check. Once a boundary is set it is also a
  // child of the root, after the groups.
  SceneObject& root() const { return *editor->character; }
  SceneObject& groupAt(std::size_t g) const { return *root().child(g); }
  SceneObject& partAt(std::size_t g, std::size_t p) const { return *groupAt(g).child(p); }
  std::vector<std::string> partNames(std::size_t g) const {
    std::vector<std::string> names;
    for (std::size_t p = 0; p < groupAt(g).childCount(); ++p) names.push_back(partAt(g, p).name());
    return names;
  }
  std::filesystem::path levelFile(const std::string& name) const {
    return data / "Json Files" / "Dovrel" / (name + ".json");
  }
  // Matches the whole text at Error level; a warning with the same words or a longer message is
  // not found.
  static std::vector<LogEntry> errors(std::string_view text) {
    std::vector<LogEntry> found;
    for (const LogEntry& e : Log::entries()) {
      if (e.level == LogLevel::Error && e.text == text) found.push_back(e);
    }
    return found;
  }

  Engine engine;
  TempDir data;
  // Set by build() and null until then; neither pointer owns what it points to.
  SceneObject* holder = nullptr;
  Editor* editor = nullptr;
};

class EditorTest : public ::testing::Test, public EditorScene {};

inline ::testing::AssertionResult near(glm::vec3 actual, glm::vec3 expected, float tolerance = 1e-4f) {
  for (int i = 0; i < 3; ++i) {
    // Written as "not within" so that a NaN, for which every comparison is false, fails instead of
    // passing.
    if (!(std::abs(actual[i] - expected[i]) <= tolerance)) {
      return ::testing::AssertionFailure()
             << "(" << actual.x << ", " << actual.y << ", " << actual.z << ") is not (" << expected.x << ", "
             << expected.y << ", " << expected.z << ")";
    }
  }
  return ::testing::AssertionSuccess();
}

}  // namespace bloc::test
