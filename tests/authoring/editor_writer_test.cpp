// The level record of the prepared scene, and its file.

#include <algorithm>
#include <fstream>
#include <iterator>

#include "authoring/editor_fixture.h"
#include "support/file_text.h"

namespace bloc {
namespace {

using test::group;
using test::kGreen;
using test::kRed;
using test::modelOf;
using test::part;

// Every step of the export but the writer.
void prepare(Editor& tool) {
  // Kept apart from setUp so that a test can change the scene after these steps and before
  // WritingJSONFile reads it. A name set earlier would be lost, since the parts get their palette
  // index as name during these steps.
  tool.assignComponents();
  tool.centerCalculation();
  tool.makeColorList();
  tool.setBoundary(true);
}

class EditorWriter : public test::EditorTest {
 protected:
  // A recursive iterator over an empty folder equals the end iterator. Subfolders count as entries
  // too, so this also shows that no level folder was left behind.
  bool dataFolderIsEmpty() const {
    return std::filesystem::recursive_directory_iterator(data.path()) ==
           std::filesystem::recursive_directory_iterator();
  }
};

TEST_F(EditorWriter, OnePartExportsWithItsPoseOnTheModelRoot) {
  // With a single part, the centre of the model is the part's own position. The root therefore
  // takes over 1, 2, 3, and both the group and the part end at zero below it.
  Editor& tool = build(modelOf("single", {group("a", {part("p", {1, 2, 3}, {1, 0.5f, 0.25f, 1})})}));
  ASSERT_TRUE(tool.setUp().ok());
  const std::string text = test::fileText(levelFile("single"));
  ASSERT_FALSE(text.empty());
  EXPECT_EQ(text.front(), '{');  // no byte-order mark
  // The record is written as a single line.
  EXPECT_EQ(text.find('\n'), std::string::npos);

  Result<Model> level = readLevelFile(levelFile("single"));
  ASSERT_TRUE(level.ok()) << level.error();
  // The record in memory already holds its numbers as text with four decimals, so reading the file
  // back can be compared for exact equality with no tolerance.
  EXPECT_EQ(*level, tool.model);
  EXPECT_EQ(level->pos, "1.0000,2.0000,3.0000");
  EXPECT_EQ(level->rot, "0.0000,0.0000,0.0000");
  EXPECT_EQ(level->sca, "1.0000,1.0000,1.0000");
  // Alpha is not written: the colour has four channels, but its text has three.
  EXPECT_EQ(level->col, std::vector<LevelText>{"1.0000,0.5000,0.2500"});
  ASSERT_EQ(level->parent.size(), 1u);
  EXPECT_EQ(level->parent[0].pos, "0.0000,0.0000,0.0000");
  ASSERT_EQ(level->parent[0].child.size(), 1u);
  const Child& only = level->parent[0].child[0];
  EXPECT_EQ(only.pos, "0.0000,0.0000,0.0000");
  EXPECT_EQ(only.rot, "0.0000,0.0000,0.0000");
  EXPECT_EQ(only.sca, "1.0000,1.0000,1.0000");
  // A part doesn't carry its colour but an index into the level's col list, here the first and
  // only entry.
  EXPECT_EQ(only.col, 0);
  EXPECT_EQ(only.mesh, 0);
}

// The palette tells colours apart by all four channels, while the text leaves alpha out. Two
// entries can thus read the same, and the second part must keep index 1 instead of being folded
// into entry 0.
TEST_F(EditorWriter, ColoursThatDifferOnlyInAlphaAreWrittenAsTwoEqualTexts) {
  Editor& tool = build(modelOf("alpha", {group("a", {part("p", {0, 0, 20}, {0, 0.5f, 1, 1}),
                                                     part("q", {1, 0, 20}, {0, 0.5f, 1, 0.25f})})}));
  ASSERT_TRUE(tool.setUp().ok());
  Result<Model> level = readLevelFile(levelFile("alpha"));
  ASSERT_TRUE(level.ok()) << level.error();
  EXPECT_EQ(level->col, (std::vector<LevelText>{"0.0000,0.5000,1.0000", "0.0000,0.5000,1.0000"}));
  EXPECT_EQ(level->parent[0].child[1].col, 1);
}

TEST_F(EditorWriter, ExportingAgainReplacesTheFile) {
  Editor& tool = build(modelOf("again", {group("a", {part("p", {0, 0, 20}, kRed)})}));
  ASSERT_TRUE(tool.setUp().ok());
  const std::string first = test::fileText(levelFile("again"));
  // The first export appended its frame as the root's last child. It is removed at once, so the
  // second export starts with the group alone.
  engine.destroyNow(*root().child(root().childCount() - 1));
  // The part gets a new material object instead of a changed colour in the old one, which other
  // holders of the pointer could share.
  partAt(0, 0).getComponent<MeshRenderer>()->sharedMaterial = std::make_shared<Material>(kGreen);
  partAt(0, 0).transform().setPosition({4, 0, 20});
  ASSERT_TRUE(tool.setUp().ok());
  const std::string second = test::fileText(levelFile("again"));
  EXPECT_NE(second, first);
  // An exact match with the writer's output rules out that the new text was appended to the old or
  // left a tail of it behind.
  EXPECT_EQ(second, writeLevel(tool.model));
  // The scene now has one colour, yet its index is 1: the palette entry from the first export
  // still stands ahead of green.
  EXPECT_EQ(tool.model.parent[0].child[0].col, 1);
}

// Unlike the test before it, this one leaves the first frame in the scene, so setUp must replace
// it and must not count it as a group.
TEST_F(EditorWriter, ASecondSetUpMeasuresTheFrameAgain) {
  Editor& tool = build(modelOf("twice", {group("a", {part("p", {0, 0, 20}, kRed), part("q", {1, 0, 20})})}));
  ASSERT_TRUE(tool.setUp().ok());
  const std::string first = tool.model.boundaries.str();
  // Moving the second part from x = 1 to x = 5 widens the model, so a frame kept from the first
  // run would give the old boundaries text.
  partAt(0, 1).transform().setPosition({5, 0, 20});
  ASSERT_TRUE(tool.setUp().ok()) << "the frame of the first export is no group";
  ASSERT_EQ(root().childCount(), 2u) << "one group and one frame";
  EXPECT_EQ(root().child(1)->name(), "Boundary");
  EXPECT_EQ(tool.model.parent.size(), 1u);
  EXPECT_NE(tool.model.boundaries.str(), first) << "measured again around the moved part";
  EXPECT_EQ(test::fileText(levelFile("twice")), writeLevel(tool.model));
}

TEST(EditorWriterNames, APartNameThatIsNoPaletteIndexStopsTheExportThere) {
  // The writer reads the palette index from the part's name, and the whole name has to be a plain
  // number. The cases are text, trailing text, nothing, a sign, a leading space, and a value too
  // big for 32 bits.
  for (const std::string name : {"x", "1a", "", "+1", " 1", "99999999999"}) {
    SCOPED_TRACE("part name \"" + name + "\"");
    test::EditorScene scene;
    Editor& tool =
        scene.build(modelOf("named", {group("a", {part("p", {0, 0, 20}), part("q", {1, 0, 20})})}));
    prepare(tool);
    // The name is spoilt after prepare, and on the second part, so that the first part still goes
    // through the writer and shows how far it came.
    scene.partAt(0, 1).setName(name);
    Status result = tool.WritingJSONFile();
    ASSERT_FALSE(result.ok());
    EXPECT_NE(result.error().find("not a palette index"), std::string::npos) << result.error();
    EXPECT_FALSE(std::filesystem::exists(scene.data / "Json Files"));
    // The part before it was written into the record; the export stopped at this one.
    const std::vector<LogEntry> log = Log::entries();
    EXPECT_TRUE(std::ranges::any_of(
        log, [](const LogEntry& e) { return e.level == LogLevel::Info && e.text == "0"; }));
    // The name of the refused part must not show up as an info entry, which would mean that the
    // writer had gone past it.
    EXPECT_EQ(std::ranges::count_if(
                  log, [&](const LogEntry& e) { return e.level == LogLevel::Info && e.text == name; }),
              0);
  }
}

TEST_F(EditorWriter, AMeshNotNamedByANumberStopsTheExport) {
  Editor& tool = build(modelOf("meshes", {group("a", {part("p", {0, 0, 20})})}));
  // The mesh number is read from the mesh's own name, just as the colour index is read from the
  // part's name, and "cube" is no number.
  partAt(0, 0).getComponent<MeshRenderer>()->mesh = test::meshWithVertices(12, 0.0f, "cube");
  prepare(tool);
  Status result = tool.WritingJSONFile();
  ASSERT_FALSE(result.ok());
  EXPECT_NE(result.error().find("not named by a mesh number"), std::string::npos) << result.error();
  // The export must fail before it creates even the level folder.
  EXPECT_TRUE(dataFolderIsEmpty());
}

TEST_F(EditorWriter, AFolderThatCannotBeMadeEndsTheExportWithTheRecordFilled) {
  Editor& tool = build(modelOf("blocked", {group("a", {part("p", {0, 0, 20})})}));
  std::ofstream(data / "file") << "in the way";
  // The data path now names a regular file, so no folder can be created below it.
  tool.applicationDataPath = data / "file";
  Status result = tool.setUp();
  ASSERT_FALSE(result.ok());
  EXPECT_TRUE(Log::contains("Cannot create the folder", LogLevel::Error));
  // The record is filled before the disk is touched, so a failed write leaves the group, its part
  // and the colour in memory.
  ASSERT_EQ(tool.model.parent.size(), 1u);
  EXPECT_EQ(tool.model.parent[0].child.size(), 1u);
  EXPECT_EQ(tool.model.col.size(), 1u);
}

TEST(EditorLevelFileName, RefusesNamesThatWouldLeaveTheLevelFolder) {
  for (const std::string& name :
       {std::string(), std::string("."), std::string(".."), std::string("a/b"), std::string("/abs"),
        std::string("a\\b"), std::string("a\0b", 3), std::string("../up")}) {
    Result<std::string> file = Editor::levelFileName(name);
    ASSERT_FALSE(file.ok()) << name;
    EXPECT_NE(file.error().find("nothing was written"), std::string::npos);
  }
  // Dots are allowed within a name: only the exact names "." and ".." are refused, so "..x" and
  // ".hidden" pass.
  for (const std::string name : {"cottage", "..x", ".hidden", "a.b", "House 2"}) {
    Result<std::string> file = Editor::levelFileName(name);
    ASSERT_TRUE(file.ok()) << name;
    EXPECT_EQ(*file, name + ".json");
  }
}

TEST_F(EditorWriter, AModelRootNameThatLeavesTheFolderWritesNothing) {
  Editor& tool = build(modelOf("fine", {group("a", {part("p", {0, 0, 20})})}));
  prepare(tool);
  // From the "Json Files" folder inside the data folder, two steps up lead to the data folder's
  // parent. That is why the last check looks for escape.json there.
  root().setName("../../escape");
  Status result = tool.WritingJSONFile();
  ASSERT_FALSE(result.ok());
  EXPECT_TRUE(Log::contains("cannot name a level file", LogLevel::Error));
  EXPECT_TRUE(dataFolderIsEmpty());
  EXPECT_FALSE(std::filesystem::exists(data.path().parent_path() / "escape.json"));
}

}  // namespace
}  // namespace bloc
