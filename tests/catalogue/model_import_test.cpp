// The import the catalogue runs on its worker: every sample model becomes a level that the game
// reads, within the play budget, and a file that is no model is refused with its reason.

#include "catalogue/model_import.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "authoring/vox_fit.h"
#include "catalogue/my_models.h"
#include "level/level_file.h"
#include "my_models_fixture.h"
#include "support/temp_dir.h"

namespace bloc {
namespace {

namespace fs = std::filesystem;

// The importer is static and outlives a test. Stopping it in the destructor keeps the worker and
// its outcomes from running on into the next test.
class ModelImportTest : public ::testing::Test {
 protected:
  ~ModelImportTest() override { ModelImport::stop(); }

  // Every outcome, in the order asked for.
  std::vector<ModelImportOutcome> importAll(const std::vector<fs::path>& files) {
    // The whole batch is queued before waiting, so the outcomes are collected in one go once the
    // worker is idle.
    for (const fs::path& file : files) ModelImport::request({.file = file});
    ModelImport::waitIdle();
    std::vector<ModelImportOutcome> outcomes;
    // peek() gives a pointer to the oldest outcome without removing it, and null when none is
    // left. The outcome is copied before take() drops it from the queue.
    while (const ModelImportOutcome* next = ModelImport::peek()) {
      outcomes.push_back(*next);
      ModelImport::take();
    }
    return outcomes;
  }
};

TEST_F(ModelImportTest, EverySampleModelBecomesALevelWithinThePlayBudget) {
  const fs::path samples = BLOC_SHARED_VOX_DIR;
  if (!fs::is_directory(samples)) GTEST_SKIP() << "no sample models at " << samples;
  std::vector<fs::path> files;
  for (const auto& entry : fs::directory_iterator(samples))
    if (MyModels::isVoxFile(entry.path())) files.push_back(entry.path());
  // Directory iteration has no fixed order; sorting makes the import order the same on each run.
  std::ranges::sort(files);
  // A minimum count keeps the test from passing on a nearly empty folder.
  ASSERT_GE(files.size(), 10u);

  const std::vector<ModelImportOutcome> outcomes = importAll(files);
  ASSERT_EQ(outcomes.size(), files.size());
  for (const ModelImportOutcome& outcome : outcomes) {
    SCOPED_TRACE(outcome.fileName);
    EXPECT_EQ(outcome.request.file.filename().string(), outcome.fileName);
    // A refused file still yields an outcome, so the counts above match. Its level holds the
    // reason in place of the text, and its bytes are empty.
    if (outcome.fileName == "not_a.vox") {
      ASSERT_FALSE(outcome.level);
      EXPECT_NE(outcome.level.error().find("not a .vox file"), std::string::npos) << outcome.level.error();
      EXPECT_TRUE(outcome.bytes.empty());
      continue;
    }
    ASSERT_TRUE(outcome.level) << outcome.level.error();
    Result<Model> level = parseLevel(*outcome.level, outcome.fileName);
    ASSERT_TRUE(level) << level.error();
    // The budget applies to the whole level, so the children of its groups are added up.
    std::size_t parts = 0;
    for (const Parent& group : level->parent) parts += group.child.size();
    EXPECT_GT(parts, 0u);
    EXPECT_LE(parts, kPlayPartBudget);
    EXPECT_EQ(outcome.modelName, outcome.request.file.stem().string());
    EXPECT_EQ(outcome.report.find("1 part = up to "), 0u) << outcome.report;
    EXPECT_EQ(outcome.hash, MyModels::hashOf(outcome.bytes));
  }
}

TEST_F(ModelImportTest, AFileAskedForTwiceIsImportedOnce) {
  const fs::path samples = BLOC_SHARED_VOX_DIR;
  if (!fs::is_directory(samples)) GTEST_SKIP() << "no sample models at " << samples;
  const fs::path cat = samples / "chr_cat.vox";
  // The third path differs in spelling but leads to the same file, so requests are matched by the
  // file meant and not by the text of the path.
  EXPECT_EQ(importAll({cat, cat, samples / "." / "chr_cat.vox"}).size(), 1u);
  EXPECT_FALSE(ModelImport::pending(cat));
  EXPECT_FALSE(ModelImport::progress().busy);
}

// From the moment a file is asked for until its outcome is ready, the progress names a file:
// the worker's thread starting up, or between two files, is no moment of "Adding " alone.
TEST_F(ModelImportTest, TheProgressNamesAFileFromTheMomentOneIsAskedFor) {
  test::TempDir dir;
  int32_t asked = 0;
  // One snapshot is read for both the count and the name, so the two belong to the same moment.
  // The result tells the polling loop whether outcomes are still due.
  const auto namesAFile = [&] {
    const ModelImport::Progress progress = ModelImport::progress();
    if (progress.ready < asked) {
      EXPECT_FALSE(progress.fileName.empty())
          << progress.ready << " ready, " << progress.waiting << " waiting";
    }
    return progress.ready < asked;
  };
  for (const char* name : {"a.vox", "b.vox", "c.vox"}) {
    const std::vector<std::uint8_t> bytes = test::checkerModel(6);
    // The temporary stream is closed at the end of this statement, so the file is complete before
    // the worker is asked to read it.
    std::ofstream(dir / name, std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    ModelImport::request({.file = dir / name});
    ++asked;
    namesAFile();
  }
  // The loop ends once three outcomes are ready; the limit keeps a stuck worker from hanging it.
  for (int polls = 0; polls < 1'000'000 && namesAFile(); ++polls) {
  }
  // The temporary folder is deleted before the fixture stops the importer, so the worker must be
  // finished with its files here.
  ModelImport::waitIdle();
}

// The hash starts with the content's length and a dash, "3-" for three bytes. A trailing zero byte
// therefore changes it, as the third vector shows.
TEST(MyModelsHash, TellsContentsApartByLengthAndBytes) {
  const std::vector<std::uint8_t> a{1, 2, 3}, b{1, 2, 4}, c{1, 2, 3, 0};
  EXPECT_EQ(MyModels::hashOf(a), MyModels::hashOf(std::vector<std::uint8_t>{1, 2, 3}));
  EXPECT_NE(MyModels::hashOf(a), MyModels::hashOf(b));
  EXPECT_NE(MyModels::hashOf(a), MyModels::hashOf(c));
  EXPECT_EQ(MyModels::hashOf(a).find("3-"), 0u);
}

}  // namespace
}  // namespace bloc
