// An authoring scene file exported headless and read back by the game's level reader gives
// every part the pose, colour and shape it had in the authoring scene.

#include "authoring/editor_commands.h"
#include "authoring/editor_fixture.h"
#include "level/triple.h"

namespace bloc {
namespace {

using test::group;
using test::modelOf;
using test::near;
using test::part;

// Makes 4 + 5 + 6 = 15 parts with one running number n across the groups. The cycles of 4 colours,
// 5 rotations, 7 meshes and 3 heights have different lengths, so the combinations vary, and each
// mesh number from 0 to 6 comes up at least twice. One colour is listed twice, so different parts
// share it. Uneven scales are put on parts alone, which have no children to shear.
AuthoringModel houseModel() {
  const glm::vec3 rotations[] = {{0, 0, 0}, {10, 20, 30}, {0, 270, 0}, {85, 10, 5}, {-30, 45, 90}};
  const glm::vec4 colours[] = {
      {1, 0.5f, 0.25f, 1}, {0.1f, 0.2f, 0.3f, 1}, {0, 0, 0, 1}, {0.1f, 0.2f, 0.3f, 1}};
  std::vector<AuthoringGroup> groups;
  int n = 0;
  for (int g = 0; g < 3; ++g) {
    std::vector<AuthoringPart> parts;
    for (int p = 0; p < 4 + g; ++p, ++n) {
      AuthoringPart made =
          part("piece", {float(p) * 1.5f - 2, float(g) * 1.25f, 0.5f * float(p % 2)}, colours[n % 4], n % 7);
      made.rotation = rotations[n % 5];
      made.scale = {1, 1 + 0.5f * float(n % 3), 0.75f};
      parts.push_back(made);
    }
    groups.push_back(group("g", parts, {0.25f * float(g), 0.5f, -0.75f}));
  }
  AuthoringModel model = modelOf("roundtrip", groups, {0.5f, -1, 30});
  model.rotation = {0, 30, 0};
  return model;
}

// What a part looked like when authored, in world space. The fields are values and not pointers
// into the scene, because the scene they are read from is gone before they are compared.
struct PartRecord {
  glm::vec3 position;
  glm::quat rotation;
  glm::vec3 scale;
  // Red, green and blue only; the alpha is dropped on both sides of the comparison.
  glm::vec3 colour;
  int32_t mesh;
};

::testing::AssertionResult sameRotation(const glm::quat& a, const glm::quat& b) {
  // The absolute value accepts a quaternion and its negative as equal. The dot product of unit
  // quaternions is the cosine of half the angle between them, so 1e-5 allows a difference of about
  // half a degree.
  if (std::abs(std::abs(glm::dot(a, b)) - 1.0f) < 1e-5f) return ::testing::AssertionSuccess();
  return ::testing::AssertionFailure() << "rotations differ (dot " << glm::dot(a, b) << ")";
}

TEST(EditorRoundTrip, ExportedLevelGivesEveryPartItsPoseColourAndShape) {
  test::TempDir files;
  const AuthoringModel model = houseModel();
  ASSERT_TRUE(saveAuthoringScene(model, files / "house.json").ok());

  std::vector<std::vector<PartRecord>> authored;
  {
    // Lives only inside this block, so the authored scene and the exported one never exist side by
    // side.
    test::EditorScene before;
    Result<AuthoringObjects> built =
        loadAuthoringScene(files / "house.json", before.engine, test::testMeshes());
    ASSERT_TRUE(built.ok()) << built.error();
    for (std::size_t g = 0; g < built->root->childCount(); ++g) {
      auto& list = authored.emplace_back();
      for (std::size_t p = 0; p < built->root->child(g)->childCount(); ++p) {
        const SceneObject& o = *built->root->child(g)->child(p);
        // The pose comes from the live object, but colour and mesh number come from the model, as
        // the renderer holds a material and a mesh object instead.
        list.push_back({o.transform().position(), o.transform().rotation(), o.transform().lossyScale(),
                        glm::vec3(model.groups[g].parts[p].colour), model.groups[g].parts[p].mesh});
      }
    }
  }

  test::EditorScene scene;
  ExportOptions options;
  options.outputFolder = scene.data.path();
  options.meshes = test::testMeshes();
  Result<ExportReport> report = exportAuthoringFile(scene.engine, files / "house.json", options);
  ASSERT_TRUE(report.ok()) << report.error();
  EXPECT_EQ(report->levelFile, scene.levelFile("roundtrip"));
  Result<Model> level = readLevelFile(report->levelFile, meshLevelCheck(test::testMeshes()));
  ASSERT_TRUE(level.ok()) << level.error();

  // The file holds the exported scene's local poses to four decimals.
  const SceneObject& root = *scene.engine.find("roundtrip");
  // Asserted before the loops, which index both lists by group. Only the authored groups may
  // appear as parents in the level.
  ASSERT_EQ(level->parent.size(), authored.size());
  for (std::size_t g = 0; g < authored.size(); ++g) {
    ASSERT_EQ(level->parent[g].child.size(), authored[g].size());
    // Local poses are compared with the exported objects, not with the authored model. A pivot may
    // have moved during the export, which changes local positions while the parts stay in place.
    EXPECT_TRUE(near(*parseTriple(level->parent[g].pos), root.child(g)->transform().localPosition()));
    for (std::size_t p = 0; p < authored[g].size(); ++p) {
      const Transform& live = root.child(g)->child(p)->transform();
      const Child& child = level->parent[g].child[p];
      EXPECT_TRUE(near(*parseTriple(child.pos), live.localPosition()));
      EXPECT_TRUE(sameRotation(quatFromEuler(*parseTriple(child.rot)), live.localRotation()));
      EXPECT_TRUE(near(*parseTriple(child.sca), live.localScale()));
    }
  }

  // Put together as the play scene does, every part stands where it was authored.
  SceneObject& play = scene.engine.createObject("play");
  play.transform().setLocal(*parseTriple(level->pos), quatFromEuler(*parseTriple(level->rot)),
                            *parseTriple(level->sca));
  for (std::size_t g = 0; g < authored.size(); ++g) {
    SceneObject& groupObject = play.createChild("group");
    // A group contributes just its position here; rotation and scale come from the root and the
    // parts.
    groupObject.transform().setLocalPosition(*parseTriple(level->parent[g].pos));
    for (std::size_t p = 0; p < authored[g].size(); ++p) {
      SCOPED_TRACE("group " + std::to_string(g) + " part " + std::to_string(p));
      const Child& child = level->parent[g].child[p];
      SceneObject& partObject = groupObject.createChild("part");
      partObject.transform().setLocal(*parseTriple(child.pos), quatFromEuler(*parseTriple(child.rot)),
                                      *parseTriple(child.sca));
      const PartRecord& was = authored[g][p];
      // The tolerance is given explicitly, as the rounding of root, group and part adds up along
      // the chain.
      EXPECT_TRUE(near(partObject.transform().position(), was.position, 1e-3f));
      EXPECT_TRUE(sameRotation(partObject.transform().rotation(), was.rotation));
      EXPECT_TRUE(near(partObject.transform().lossyScale(), was.scale, 1e-3f));
      // The cast turns a negative index into a huge number, so this one check covers both ends of
      // the range before the lookup.
      ASSERT_LT(std::size_t(child.col), level->col.size());
      EXPECT_TRUE(near(glm::vec3(*parseColour(level->col[std::size_t(child.col)])), was.colour));
      EXPECT_EQ(child.mesh, was.mesh);
    }
  }
}

}  // namespace
}  // namespace bloc
