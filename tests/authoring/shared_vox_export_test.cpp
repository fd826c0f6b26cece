// Real voxel models made with other people's tools, imported and exported with the game's own
// shapes: every one gives a level the game accepts, and the parts stand where the voxels were.

#include <gtest/gtest.h>

#include <filesystem>

#include "authoring/editor_commands.h"
#include "authoring/vox_import.h"
#include "level/level_file.h"
#include "level/triple.h"
#include "platform/core/engine.h"
#include "platform/core/log.h"
#include "platform/io/resources.h"
#include "platform/io/shipped_files.h"
#include "play/shapes.h"
#include "support/temp_dir.h"

namespace bloc {
namespace {

namespace fs = std::filesystem;

// Both tests need a folder of sample models named at build time, and the fixture skips them when
// it is absent. The log echo and the shipped files are global state, so they are put back after
// each test.
class SharedVoxExport : public ::testing::Test {
 protected:
  void SetUp() override {
    // A skip in SetUp leaves out the test body, but gtest still runs TearDown. That must work even
    // when the lines below were never reached.
    if (!fs::is_directory(BLOC_SHARED_VOX_DIR)) GTEST_SKIP() << "no sample models at " << BLOC_SHARED_VOX_DIR;
    Log::setEcho(false);
    ShippedFiles::reset();
    registerShapeResources();
    // Levels are written to the temporary folder, so the samples' own folder is only read.
    options.outputFolder = out.path();
    // The teapot is more parts than a level should have; the game can still read it.
    options.vox.maxParts = 20000;
  }
  void TearDown() override {
    Log::setEcho(true);
    ShippedFiles::reset();
  }
  test::TempDir out;
  ExportOptions options;
};

TEST_F(SharedVoxExport, EveryModelGivesALevelTheGameAcceptsAndNotAVoxIsRefused) {
  // Counted so that a nearly empty folder can't let the test pass without having checked anything.
  int exported = 0;
  for (const auto& entry : fs::directory_iterator(BLOC_SHARED_VOX_DIR)) {
    if (entry.path().extension() != ".vox") continue;
    SCOPED_TRACE(entry.path().filename().string());
    // Each file gets an engine of its own, so no objects from one model are still in the scene
    // when the next is exported.
    Engine engine;
    Result<ExportReport> report = exportAuthoringFile(engine, entry.path(), options);
    // This sample is the one that must be refused, with its name in the message. The branch ends
    // in continue, which keeps it out of the count.
    if (entry.path().filename() == "not_a.vox") {
      EXPECT_FALSE(report.ok());
      if (!report) {
        EXPECT_NE(report.error().find("not_a.vox"), std::string::npos) << report.error();
      }
      continue;
    }
    ASSERT_TRUE(report.ok()) << report.error();
    // The written file is judged by the game's level check, with meshes looked up through the same
    // function that buildAuthoringScene is given in the next test.
    const LevelVerdict verdict = judgeLevelFile(report->levelFile, meshLevelCheck(shapeResourceMesh));
    EXPECT_TRUE(verdict.accepted) << verdict.line;
    EXPECT_EQ(report->unrecognisedMeshes, 0u);
    ++exported;
  }
  EXPECT_GE(exported, 15);
}

TEST_F(SharedVoxExport, ARoundTripKeepsEveryPartsPoseAndColour) {
  const fs::path file = fs::path(BLOC_SHARED_VOX_DIR) / "obj_cart1.vox";
  // This import uses the default options, while the export below raises maxParts. The budget only
  // decides on refusal, so both must yield the same parts in the same order for the comparison by
  // index to hold.
  Result<AuthoringModel> imported = importVoxFile(file);
  ASSERT_TRUE(imported.ok()) << imported.error();
  // Where each part stands in the world as imported, with its colour.
  std::vector<std::pair<glm::vec3, glm::vec3>> authored;
  {
    // The scope ends this engine and its scene before the second engine is created. Only the
    // copied positions and colours are kept.
    Engine engine;
    Result<AuthoringObjects> built = buildAuthoringScene(*imported, engine, shapeResourceMesh);
    ASSERT_TRUE(built.ok()) << built.error();
    for (std::size_t g = 0; g < built->root->childCount(); ++g) {
      for (std::size_t p = 0; p < built->root->child(g)->childCount(); ++p) {
        // Groups and parts stand in the scene in the order of the imported model, so g and p index
        // both. Alpha is dropped, because the level's colours have three channels.
        authored.emplace_back(built->root->child(g)->child(p)->transform().position(),
                              glm::vec3(imported->groups[g].parts[p].colour));
      }
    }
  }

  Engine engine;
  Result<ExportReport> report = exportAuthoringFile(engine, file, options);
  ASSERT_TRUE(report.ok()) << report.error();
  Result<Model> level = readLevelFile(report->levelFile);
  ASSERT_TRUE(level.ok()) << level.error();

  // Rebuilt as the play scene builds it.
  SceneObject& root = engine.createObject("play");
  // The triples are dereferenced unchecked, so this relies on readLevelFile having accepted the
  // text.
  root.transform().setLocal(*parseTriple(level->pos), quatFromEuler(*parseTriple(level->rot)),
                            *parseTriple(level->sca));
  std::size_t n = 0;
  for (const Parent& group : level->parent) {
    SceneObject& groupObject = root.createChild("group");
    groupObject.transform().setLocalPosition(*parseTriple(group.pos));
    for (const Child& child : group.child) {
      // Stops before reading past the end of authored if the level holds more parts than were
      // imported. The count after the loops catches the opposite case.
      ASSERT_LT(n, authored.size());
      SceneObject& part = groupObject.createChild("part");
      part.transform().setLocal(*parseTriple(child.pos), quatFromEuler(*parseTriple(child.rot)),
                                *parseTriple(child.sca));
      // The world position combines the poses of root, group and part, so the export may share out
      // the offsets between them differently from the import.
      const glm::vec3 at = part.transform().position();
      const glm::vec3 colour = glm::vec3(*parseColour(level->col.at(child.col)));
      for (int i = 0; i < 3; ++i) {
        // Level texts have four decimals, so each number is off by up to 0.00005, and a position
        // adds up three of them. A colour is a single number: 7/255 is 0.02745 and is written as
        // 0.0275.
        EXPECT_NEAR(at[i], authored[n].first[i], 2e-3f) << "part " << n;
        EXPECT_NEAR(colour[i], authored[n].second[i], 1e-4f) << "part " << n;
      }
      ++n;
    }
  }
  EXPECT_EQ(n, authored.size());
}

}  // namespace
}  // namespace bloc
