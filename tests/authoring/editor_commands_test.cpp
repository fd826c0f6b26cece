// What the authoring command line does: headless export and level verdicts.

#include "authoring/editor_commands.h"

#include <cstdlib>
#include <fstream>
#include <optional>
#include <sstream>

#include "authoring/editor_fixture.h"
#include "authoring/vox_bytes.h"
#include "support/temp_dir.h"

namespace bloc {
namespace {

using test::group;
using test::kBlue;
using test::kRed;
using test::modelOf;
using test::part;

// A level that passes each check. The bad files below are copies with one change each, so a
// refusal has a single cause.
Model goodLevel() {
  Model level;
  level.boundaries = "1,0,0|-1,0,0|0,1,0|0,-1,0";
  level.pos = level.rot = "0,0,0";
  level.sca = "1,1,1";
  level.col = {"1,0,0", "0,1,0"};
  level.parent = {
      Parent{"0,0,0", {Child{"0,0,0", "0,0,0", "1,1,1", 1, 6}, Child{"1,0,0", "0,0,0", "1,1,1", 0, 2}}}};
  return level;
}

TEST(AuthorCheck, GivesOneVerdictPerFileNamingTheFirstProblem) {
  test::TempDir dir;
  ASSERT_TRUE(writeLevelFile(goodLevel(), dir / "good.json").ok());
  Model unknownMesh = goodLevel();
  // testMeshes() knows 0 to 6 and gives null for 9. The file is still well formed, so only a check
  // that has the shapes can refuse it.
  unknownMesh.parent[0].child[1].mesh = 9;
  std::ofstream(dir / "mesh.json") << writeLevel(unknownMesh);
  std::ofstream(dir / "broken.json") << "{\"pos\":";
  Model shortTriple = goodLevel();
  shortTriple.parent[0].child[0].sca = "1,1";
  std::ofstream(dir / "short.json") << writeLevel(shortTriple);

  std::stringstream out;
  const std::vector<std::filesystem::path> files = {dir / "good.json", dir / "mesh.json", dir / "broken.json",
                                                    dir / "short.json", dir / "missing.json"};
  // Four of the five are refused; missing.json is never written.
  EXPECT_EQ(checkLevelFiles(files, meshLevelCheck(test::testMeshes()), out), 4u);
  std::vector<std::string> lines;
  for (std::string line; std::getline(out, line);) lines.push_back(line);
  // Fatal, because the checks below index into the lines.
  ASSERT_EQ(lines.size(), files.size());
  EXPECT_EQ(lines[0], "ok       " + (dir / "good.json").generic_string() + ": 1 group, 2 parts, 2 colours");
  const struct {
    std::size_t line;
    std::string says;
  } refusals[] = {{1, "group 0 part 1"}, {2, "not valid JSON"}, {3, "group 0 part 0"}, {4, "does not exist"}};
  for (const auto& r : refusals) {
    // rfind with start position 0 matches only at the very beginning, so this tests the line's
    // prefix.
    EXPECT_EQ(lines[r.line].rfind("refused  " + files[r.line].generic_string() + ": ", 0), 0u)
        << lines[r.line];
    EXPECT_NE(lines[r.line].find(r.says), std::string::npos) << lines[r.line];
  }
  // Without the shapes only the file itself is judged.
  EXPECT_TRUE(judgeLevelFile(dir / "mesh.json", LevelCheck{}).accepted);
}

class AuthorExport : public test::EditorTest {
 protected:
  ExportOptions options() const {
    ExportOptions o;
    o.outputFolder = data.path();
    o.meshes = test::testMeshes();
    return o;
  }
};

// Five parts go in and three remain: one "dup" lies 0.2 from "p" in the same group, the other
// exactly on "r". Resetting the groups also renames "walls" and "roof" to "a" and "b".
TEST_F(AuthorExport, CleansUpWhenAskedAndReportsWhatItWrote) {
  ExportOptions o = options();
  o.removeOverlap = true;
  o.resetGroup = true;
  const AuthoringModel model =
      modelOf("report", {group("walls", {part("p", {0, 0, 20}, kRed), part("dup", {0.2f, 0, 20}, kRed),
                                         part("q", {2, 0, 20}, kBlue)}),
                         group("roof", {part("r", {0, 3, 20}, kBlue), part("dup", {0, 3, 20}, kBlue)})});
  Result<ExportReport> report = exportAuthoring(engine, model, o);
  ASSERT_TRUE(report.ok()) << report.error();
  EXPECT_EQ(report->modelName, "report");
  EXPECT_EQ(report->removedParts, 2u);
  EXPECT_EQ(report->groups, 2u);
  EXPECT_EQ(report->parts, 3u);
  EXPECT_EQ(report->paletteSize, 2u);
  EXPECT_EQ(report->unrecognisedMeshes, 0u);
  EXPECT_EQ(report->levelFile, data / "Json Files" / "Dovrel" / "report.json");
  EXPECT_TRUE(readLevelFile(report->levelFile).ok());
  const SceneObject& root = *engine.find("report");
  EXPECT_EQ(root.child(0)->name(), "a");
  EXPECT_EQ(root.child(1)->name(), "b");
  // The boundary hangs under the root beside the groups, yet the report counts 2 groups and not 3.
  EXPECT_EQ(root.child(2)->name(), "Boundary");
  EXPECT_EQ(describeExport(*report),
            "removed 2 overlapping parts\n"
            "exported \"report\": 2 groups, 3 parts, 2 palette colours\n"
            "wrote " +
                report->levelFile.generic_string() + "\n");
}

TEST_F(AuthorExport, CountsPartsThatKeepAMeshOfTheirOwn) {
  ExportOptions o = options();
  // Twelve vertices match none of the counts in kShapeVertexCounts, so the mesh can't be taken for
  // one of the seven shapes.
  const auto odd = test::meshWithVertices(12, 0.0f, "7");
  // Holds the mesh by value, so the source stays usable for as long as the options do; other
  // numbers fall through to the usual shapes.
  o.meshes = [odd](int32_t n) { return n == 7 ? odd : test::testMeshes()(n); };
  Result<ExportReport> report = exportAuthoring(
      engine, modelOf("odd", {group("a", {part("p", {0, 0, 20}), part("q", {2, 0, 20}, kRed, 7)})}), o);
  ASSERT_TRUE(report.ok()) << report.error();
  EXPECT_EQ(report->unrecognisedMeshes, 1u);
  EXPECT_NE(describeExport(*report).find("1 part kept a mesh that is none of the seven shapes"),
            std::string::npos);
  Result<Model> level = readLevelFile(report->levelFile);
  ASSERT_TRUE(level.ok());
  // An unrecognised mesh is counted but doesn't stop the export, and its number reaches the file.
  EXPECT_EQ(level->parent[0].child[1].mesh, 7);
}

TEST_F(AuthorExport, RefusesAnExportTheToolRefuses) {
  Result<ExportReport> report =
      exportAuthoring(engine, modelOf("..", {group("a", {part("p", {0, 0, 20})})}), options());
  ASSERT_FALSE(report.ok());
  EXPECT_NE(report.error().find("cannot name a level file"), std::string::npos) << report.error();
  // The refusal has to come before any folder is made.
  EXPECT_FALSE(std::filesystem::exists(data / "Json Files"));
}

TEST_F(AuthorExport, TakesVoxModelsByTheirExtension) {
  // Two neighbouring voxels with different palette entries, 5 and 9, can't share a box, so two
  // parts come out.
  const test::VoxBytes bytes = test::voxFile(test::model({2, 1, 1}, {{0, 0, 0, 5}, {1, 0, 0, 9}}));
  // Binary mode keeps the bytes as they are. The stream is a temporary that closes at the end of
  // this statement, so the file is complete before the export reads it.
  std::ofstream(data / "Pair.VOX", std::ios::binary)
      .write(reinterpret_cast<const char*>(bytes.data().data()), static_cast<std::streamsize>(bytes.size()));
  Result<ExportReport> report = exportAuthoringFile(engine, data / "Pair.VOX", options());
  ASSERT_TRUE(report.ok()) << report.error();
  EXPECT_EQ(report->modelName, "Pair");
  EXPECT_EQ(report->parts, 2u);
  EXPECT_EQ(report->paletteSize, 2u);
  EXPECT_EQ(report->groups, 1u);
}

// The tool's folder follows the game's data-folder rule under its own product name.
TEST(AuthorExportFolder, DefaultsToThePerUserDataFolder) {
  test::TempDir dir;
  // Copies the value, because setenv may invalidate what getenv returned. An empty optional means
  // the variable was unset, which restore has to tell from an empty value.
  const auto keep = [](const char* name) -> std::optional<std::string> {
    const char* value = std::getenv(name);
    return value ? std::optional<std::string>(value) : std::nullopt;
  };
  const std::optional<std::string> savedXdg = keep("XDG_DATA_HOME"), savedData = keep("BLOC_DATA_DIR");
  setenv("XDG_DATA_HOME", (dir / "xdg").c_str(), 1);
  // This variable wins over XDG_DATA_HOME, so one set in the developer's shell would hide the
  // default under test.
  unsetenv("BLOC_DATA_DIR");
  EXPECT_EQ(authorDataFolder(std::nullopt), dir / "xdg" / "Bloc Games" / "Bloc Author");
  // The call is expected to make the folder, not just name it.
  EXPECT_TRUE(std::filesystem::is_directory(dir / "xdg" / "Bloc Games" / "Bloc Author"));
  setenv("BLOC_DATA_DIR", (dir / "env").c_str(), 1);
  EXPECT_EQ(authorDataFolder(std::nullopt), dir / "env");
  // The order is argument, then BLOC_DATA_DIR, then the per-user folder; both variables are still
  // set here.
  EXPECT_EQ(authorDataFolder(dir / "flag"), dir / "flag");
  const auto restore = [](const char* name, const std::optional<std::string>& value) {
    if (value) {
      setenv(name, value->c_str(), 1);
    } else {
      unsetenv(name);
    }
  };
  // The environment belongs to the whole process, so it has to be put back for later tests. The
  // checks above are all EXPECT, so a failed one still gets here.
  restore("XDG_DATA_HOME", savedXdg);
  restore("BLOC_DATA_DIR", savedData);
}

}  // namespace
}  // namespace bloc
