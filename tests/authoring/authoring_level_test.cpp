// The level record made without an engine is the one the tool's export writes, for turned,
// scaled and nested models too.

#include "authoring/authoring_level.h"

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>

#include "authoring/editor_commands.h"
#include "authoring/editor_fixture.h"

namespace bloc {
namespace {

using test::group;
using test::kBlue;
using test::kGreen;
using test::kRed;
using test::modelOf;
using test::part;

// Measures the same shapes that testMeshes() hands to the export, so both routes start from equal
// boxes. The index is not checked and must be 0 to 6.
Bounds testShapeBox(int32_t mesh) { return meshBounds(*test::testShapes()[static_cast<std::size_t>(mesh)]); }

// Runs the real export in an engine and folder of its own and returns the file's text. The file is
// read before the return because the folder belongs to this call. A failed export gives an empty
// string.
std::string exported(const AuthoringModel& model) {
  Engine engine;
  test::TempDir data;
  ExportOptions options;
  options.outputFolder = data.path();
  options.meshes = test::testMeshes();
  Log::setEcho(false);
  Result<ExportReport> report = exportAuthoring(engine, model, options);
  Log::setEcho(true);
  // EXPECT and not ASSERT, because a fatal assertion can't be used in a function that returns a
  // value.
  EXPECT_TRUE(report.ok()) << (report.ok() ? "" : report.error());
  if (!report) return {};
  std::ifstream in(report->levelFile, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

AuthoringPart turned(AuthoringPart p, glm::vec3 rotation, glm::vec3 scale, int32_t mesh) {
  p.rotation = rotation;
  p.scale = scale;
  p.mesh = mesh;
  return p;
}

TEST(LevelOfModel, GivesTheLevelTheExportWrites) {
  AuthoringModel plain = modelOf("plain", {group("a", {part("p", {1, 2, 3}, {1, 0.5f, 0.25f, 1})})});

  AuthoringModel nested =
      modelOf("nested",
              {group("a",
                     {part("p", {0.3f, -1.7f, 20.1f}, kRed),
                      turned(part("q", {2.5f, 0, 19}, kBlue), {0, 90, 0}, {1, 2, 1}, 3),
                      part("r", {-4.25f, 3.5f, 22}, kRed)},
                     {0.5f, 0, 1}),
               group("b",
                     {turned(part("s", {1, 6, 18}, kGreen), {30, 45, 10}, {0.5f, 0.5f, 3}, 6),
                      turned(part("t", {-2, 5.5f, 21}, {0.2f, 0.3f, 0.4f, 0.5f}), {0, 0, 180}, {1, 1, 1}, 4)},
                     {-1, 2, 0})},
              {0.25f, -0.5f, 2});

  // Turning and scaling the root as well puts three levels of transforms above one another, where
  // a wrong order of multiplication would show.
  AuthoringModel turnedRoot = nested;
  turnedRoot.name = "turned";
  turnedRoot.rotation = {0, 15, 0};
  turnedRoot.scale = {1.5f, 1.5f, 1.5f};

  for (const AuthoringModel* model : {&plain, &nested, &turnedRoot}) {
    SCOPED_TRACE(model->name);
    Result<Model> level = levelOfModel(*model, testShapeBox);
    ASSERT_TRUE(level.ok()) << level.error();
    // Compares the text, so number formatting and palette order have to match too, not just the
    // values.
    EXPECT_EQ(writeLevel(*level), exported(*model));
  }

  // The one-part model as the record shows it: the pivot moves onto the part.
  Result<Model> level = levelOfModel(plain, testShapeBox);
  ASSERT_TRUE(level.ok()) << level.error();
  // The group and root start at zero and the part at (1, 2, 3), so the root takes on the whole
  // offset and both levels below become zero.
  EXPECT_EQ(level->pos, "1.0000,2.0000,3.0000");
  EXPECT_EQ(level->parent.at(0).pos, "0.0000,0.0000,0.0000");
  EXPECT_EQ(level->parent.at(0).child.at(0).pos, "0.0000,0.0000,0.0000");
  // The colour's fourth component, 1, is not written; the part refers to this entry by its index,
  // 0.
  EXPECT_EQ(level->col, std::vector<LevelText>{"1.0000,0.5000,0.2500"});
  EXPECT_EQ(level->parent.at(0).child.at(0).col, 0);
}

TEST(LevelOfModel, RefusesWhatTheExportRefuses) {
  Result<Model> noGroups = levelOfModel(modelOf("bare", {}), testShapeBox);
  ASSERT_FALSE(noGroups.ok());
  EXPECT_EQ(noGroups.error(), "bare: the model holds no groups");
  // Group "a" is in order, so the message has to name the group that is at fault.
  Result<Model> emptyGroup =
      levelOfModel(modelOf("gap", {group("a", {part("p", {0, 0, 5})}), group("b", {})}), testShapeBox);
  ASSERT_FALSE(emptyGroup.ok());
  EXPECT_EQ(emptyGroup.error(), "gap: group \"b\" holds no parts");
}

}  // namespace
}  // namespace bloc
