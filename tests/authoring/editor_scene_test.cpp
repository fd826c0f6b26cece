// Authoring scene files and the objects built from them.

#include <fstream>

#include "authoring/editor_fixture.h"

namespace bloc {
namespace {

using test::group;
using test::modelOf;
using test::part;

// Values chosen to be hard to carry through text: fractions with no exact binary form, magnitudes
// from 1e-7 to 1e6, a negative angle and a translucent colour. Holder name, rotation and scale
// differ from their defaults, so a field dropped on writing or reading would show up as a
// difference.
AuthoringModel awkwardModel() {
  AuthoringPart turned = part("turned", {0.1f, -123.456f, 1e-7f}, {0.2f, 0.4f, 0.6f, 0.8f}, 4);
  turned.rotation = {33.3f, 270, -45};
  turned.scale = {0.3f, 2, 1e6f};
  AuthoringModel m = modelOf("house",
                             {group("walls", {turned, part("plain", {1, 2, 3})}, {7, 8, 9}),
                              group("roof", {part("top", {0, 0, 0}, {0, 0, 0, 1}, 6)})},
                             {0, 0.5f, 30});
  m.holder = "Stand";
  m.rotation = {0, 180, 0};
  m.scale = {2, 2, 2};
  return m;
}

// Saving must create the missing "nested" folder, since the temporary directory does not have it
// yet. The models are compared for exact equality, with no tolerance for the floats.
TEST(AuthoringSceneFile, WritesAndReadsBackEveryFieldExactly) {
  test::TempDir dir;
  const AuthoringModel model = awkwardModel();
  ASSERT_TRUE(saveAuthoringScene(model, dir / "nested" / "scene.json").ok());
  Result<AuthoringModel> read = readAuthoringScene(dir / "nested" / "scene.json");
  ASSERT_TRUE(read.ok()) << read.error();
  EXPECT_EQ(*read, model);
  // Floats are written as short as they read back.
  const std::string text = writeAuthoringScene(model);
  // 0.1f widened to a double would print as 0.10000000149011612. Finding "0.1," shows that the
  // digits are chosen for the float itself.
  EXPECT_NE(text.find("0.1,"), std::string::npos);
  EXPECT_NE(text.find("-123.456"), std::string::npos);
}

TEST(AuthoringSceneFile, LeftOutPosesAndNamesTakeTheirDefaults) {
  // The text gives little more than the part's mesh and colour, which have no defaults. The
  // unknown key "extra" must be passed over without an error.
  Result<AuthoringModel> read = parseAuthoringScene(
      R"({"format": "bloc authoring scene", "version": 1, "extra": true,
          "model": {"name": "m", "groups": [{"parts": [{"mesh": 2, "colour": [1, 0, 0, 1]}]}]}})",
      "short.json");
  ASSERT_TRUE(read.ok()) << read.error();
  EXPECT_EQ(read->holder, "Holder");
  EXPECT_EQ(read->position, glm::vec3(0));
  EXPECT_EQ(read->scale, glm::vec3(1));
  const AuthoringPart& only = read->groups.at(0).parts.at(0);
  EXPECT_EQ(only.name, "Part");
  EXPECT_EQ(only.mesh, 2);
  EXPECT_EQ(only.rotation, glm::vec3(0));
  EXPECT_EQ(only.scale, glm::vec3(1));
}

// An error has to start with the file name and then give the path of the faulty value. Some cases
// hold two faults and so pin the order of the checks: the name is reported before the empty group
// list, and so is the short position.
TEST(AuthoringSceneFile, RefusesABadFileNamingThePlace) {
  const std::string head = R"({"format": "bloc authoring scene", "version": 1, "model": )";
  const std::string okPart = R"({"mesh": 0, "colour": [1, 1, 1, 1]})";
  // Puts the faulty part behind a good one, so the message must carry index 1; a reader that
  // reported a fixed index 0 would fail.
  const auto withPart = [&](const std::string& p) {
    return head + R"({"name": "m", "groups": [{"parts": [)" + okPart + ", " + p + "]}]}}";
  };
  // The value 1e40 is valid JSON and fits a double, but lies above the largest float, about
  // 3.4e38, so the range has to be checked before narrowing.
  const struct {
    std::string text;
    std::string message;
  } cases[] = {
      {"{", "not valid JSON"},
      {"[1, 2]", "not a JSON object"},
      {R"({"format": "other", "version": 1})", "this is not an authoring scene"},
      {R"({"format": "bloc authoring scene", "version": 2})", "version: only version 1"},
      {head + "7}", "model: missing, or not an object"},
      {head + R"({"groups": []}})", "model.name: missing"},
      {head + R"({"name": "m", "groups": []}})", "model.groups: expected a list of at least one group"},
      {head + R"({"name": "m", "groups": [{"parts": []}]}})",
       "model.groups[0].parts: expected a list of at least one part"},
      {head + R"({"name": "m", "position": [1, 2], "groups": []}})",
       "model.position: expected a list of 3 numbers"},
      {withPart(R"({"colour": [1, 1, 1, 1]})"), "model.groups[0].parts[1].mesh: missing"},
      {withPart(R"({"mesh": -1, "colour": [1, 1, 1, 1]})"), "parts[1].mesh: not a mesh number"},
      {withPart(R"({"mesh": 1.5, "colour": [1, 1, 1, 1]})"), "parts[1].mesh: missing, or not a whole number"},
      {withPart(R"({"mesh": 0})"), "parts[1].colour: missing"},
      {withPart(R"({"mesh": 0, "colour": [1, 1, 1]})"), "parts[1].colour: expected a list of 4 numbers"},
      {withPart(R"({"mesh": 0, "colour": [1, 1.5, 1, 1]})"), "parts[1].colour[1]: must be from 0 to 1"},
      {withPart(R"({"mesh": 0, "colour": [1, 1, 1, 1], "scale": [1, "2", 1]})"),
       "parts[1].scale[1]: not a number"},
      {withPart(R"({"mesh": 0, "colour": [1, 1, 1, 1], "position": [1e40, 0, 0]})"), "too large for a float"},
      {withPart(R"({"name": 5, "mesh": 0, "colour": [1, 1, 1, 1]})"), "parts[1].name: not text"},
  };
  for (const auto& c : cases) {
    Result<AuthoringModel> read = parseAuthoringScene(c.text, "bad.json");
    ASSERT_FALSE(read.ok()) << c.text;
    // rfind with start position 0 can match only at the beginning, so this is a test for the
    // prefix.
    EXPECT_EQ(read.error().rfind("bad.json: ", 0), 0u) << read.error();
    EXPECT_NE(read.error().find(c.message), std::string::npos) << read.error();
  }
}

TEST(AuthoringSceneFile, AMissingFileIsNamed) {
  test::TempDir dir;
  Result<AuthoringModel> read = readAuthoringScene(dir / "none.json");
  ASSERT_FALSE(read.ok());
  EXPECT_NE(read.error().find("none.json: no such file"), std::string::npos);
}

// Turns models into scene objects without the export tool, and checks both the finished tree and
// that a refused model leaves the engine empty.
class AuthoringSceneBuild : public test::EditorTest {};

// Follows the tree from the holder down to the renderers. The holder is a top-level object at the
// origin, so the model's own position and scale must sit on the root below it and not on the
// holder.
TEST_F(AuthoringSceneBuild, BuildsHolderRootGroupsAndDrawnParts) {
  const AuthoringModel model = awkwardModel();
  Result<AuthoringObjects> built = buildAuthoringScene(model, engine, test::testMeshes());
  ASSERT_TRUE(built.ok()) << built.error();
  const SceneObject& stand = *built->holder;
  EXPECT_EQ(stand.name(), "Stand");
  EXPECT_EQ(stand.parent(), nullptr);
  EXPECT_EQ(stand.transform().position(), glm::vec3(0));
  ASSERT_EQ(stand.childCount(), 1u);
  const SceneObject& house = *built->root;
  EXPECT_EQ(stand.child(0), &house);
  EXPECT_EQ(house.name(), "house");
  // Exact comparison works because the local values are expected back just as the model gave them,
  // with no arithmetic in between.
  EXPECT_EQ(house.transform().localPosition(), model.position);
  EXPECT_EQ(house.transform().localScale(), model.scale);
  ASSERT_EQ(house.childCount(), 2u);
  EXPECT_EQ(house.child(0)->name(), "walls");
  EXPECT_EQ(house.child(0)->transform().localPosition(), glm::vec3(7, 8, 9));
  const SceneObject& turned = *house.child(0)->child(0);
  EXPECT_EQ(turned.name(), "turned");
  EXPECT_EQ(turned.transform().localPosition(), model.groups[0].parts[0].position);
  EXPECT_EQ(turned.transform().localRotation(), quatFromEuler(model.groups[0].parts[0].rotation));
  EXPECT_EQ(turned.transform().localScale(), model.groups[0].parts[0].scale);
  const MeshRenderer* renderer = turned.getComponent<MeshRenderer>();
  ASSERT_NE(renderer, nullptr);
  // Same pointer, so the part shares the shape provided under its mesh number instead of owning a
  // copy.
  EXPECT_EQ(renderer->mesh, test::testShapes()[4]);
  EXPECT_EQ(renderer->sharedMaterial->color, glm::vec4(0.2f, 0.4f, 0.6f, 0.8f));
  EXPECT_EQ(house.child(1)->child(0)->getComponent<MeshRenderer>()->mesh, test::testShapes()[6]);
}

TEST_F(AuthoringSceneBuild, AMeshNoShapeProvidesBuildsNothing) {
  AuthoringModel model = awkwardModel();
  // The model is otherwise good and the bad number sits in the last group, so a build that made
  // objects as it went would already have left some behind.
  model.groups[1].parts[0].mesh = 9;
  Result<AuthoringObjects> built = buildAuthoringScene(model, engine, test::testMeshes());
  ASSERT_FALSE(built.ok());
  EXPECT_NE(built.error().find("Group 1 part 0 uses mesh 9"), std::string::npos) << built.error();
  EXPECT_NE(built.error().find("\"Meshes/Identification/9\""), std::string::npos);
  // A failed build must leave no object in the engine, not even the holder.
  EXPECT_TRUE(engine.roots().empty());
}

// An empty model object is valid JSON but lacks the name. The reader's message must come through
// loadAuthoringScene, and nothing may be built from the file.
TEST_F(AuthoringSceneBuild, LoadingRefusesWhatTheReaderRefuses) {
  std::ofstream(data / "broken.json") << R"({"format": "bloc authoring scene", "version": 1, "model": {}})";
  Result<AuthoringObjects> built = loadAuthoringScene(data / "broken.json", engine, test::testMeshes());
  ASSERT_FALSE(built.ok());
  EXPECT_NE(built.error().find("model.name"), std::string::npos) << built.error();
  EXPECT_TRUE(engine.roots().empty());
}

}  // namespace
}  // namespace bloc
