// The start-up scene's level installation runs beside the game: frames go on, installed models
// can be read, and the loading panel shows how far it got.

#include <gtest/gtest.h>

#include <fstream>
#include <semaphore>
#include <sstream>

#include "level/global_values.h"
#include "level/level_file.h"
#include "level/level_installation.h"
#include "level/move_json.h"
#include "platform/core/engine.h"
#include "platform/io/app_info.h"
#include "platform/io/data_folders.h"
#include "platform/io/preference_store.h"
#include "platform/io/prefs.h"
#include "platform/io/shipped_files.h"
#include "platform/ui/image.h"
#include "platform/ui/text.h"
#include "scenes/scenes.h"
#include "support/shipped_folder.h"
#include "support/temp_dir.h"

namespace bloc {
namespace {

namespace fs = std::filesystem;

// Ships a tiny category of three models and holds two semaphores with which a test can stop the
// installing thread at a chosen file and let it go on. Both threads use these members, so the
// worker has to finish before the fixture is destroyed.
class InstallPanel : public ::testing::Test {
 protected:
  InstallPanel() {
    // The number of models must match the files written below; it is also the 3 in the progress
    // text.
    GlobalValues::totalModels = {3};
    std::ifstream in(fs::path(BLOC_FIXTURES_DIR) / "levels" / "two_groups.json", std::ios::binary);
    std::stringstream level;
    level << in.rdbuf();
    for (int m = 0; m < 3; ++m) {
      fs::create_directories(shipped / "shipped/Json Files/0");
      std::ofstream(shipped / "shipped" / levelPath(0, m), std::ios::binary) << level.str();
    }
    test::shipFolder(shipped.path());
    DataFolders::configure(persistent.path());
    Prefs::use(PreferenceStore::open(persistent / "prefs.db"));
  }
  // Releasing first matters when a test fails early: the worker may still be waiting at its gate,
  // and wait() would then never return. After a complete run the worker has already taken the
  // test's own release, so this one brings the count to 1, the most a binary semaphore may hold.
  ~InstallPanel() override {
    go.release();
    LevelInstallation::wait();
    // The static count goes back to fifty for the tests that follow in this process.
    GlobalValues::totalModels = {50};
    Prefs::use(nullptr);
    ShippedFiles::reset();
  }

  test::TempDir persistent;
  test::TempDir shipped;
  // The worker signals here that it has arrived at the gate.
  std::binary_semaphore reached{0};
  // The worker waits on this one until the test, or the destructor, opens the gate.
  std::binary_semaphore go{0};
};

TEST_F(InstallPanel, ShowsProgressWhileTheGameGoesOnAndHidesWhenDone) {
  // The installation is held before its last file, with two installed.
  LevelInstallation::startInBackground(std::string(AppInfo::version()),
                                       {.beforeEachFile = [&](const std::string& database) {
                                         // The generic form uses forward slashes on every
                                         // platform, so the comparison does not depend on the
                                         // native separator.
                                         if (database == levelPath(0, 2).generic_string()) {
                                           reached.release();
                                           go.acquire();
                                         }
                                       }});
  // Once this returns, two files are in place and the third has not begun, so the figures below
  // are exact and not a matter of timing.
  reached.acquire();

  Engine engine;
  registerScenes(engine);
  ASSERT_TRUE(engine.openScene("Home"));
  engine.frame(engine.fixedStep());
  MoveJSON* installer = engine.find("MoveJSON")->getComponent<MoveJSON>();
  ASSERT_NE(installer, nullptr);
  ASSERT_TRUE(installer->loadingPanel);
  EXPECT_TRUE(installer->loadingPanel->activeInHierarchy());
  EXPECT_NEAR(installer->progressBar->fillAmount, 2.0f / 3.0f, 1e-6f);
  EXPECT_EQ(installer->progressText->text, "Installing models 2 / 3");
  EXPECT_FALSE(installer->progressBar->raycastTarget) << "the screen below takes touches";
  EXPECT_TRUE(readLevelFile(persistent / levelPath(0, 1))) << "an installed model can be played";
  // The stamp must not appear while a model is outstanding, or a start after an interruption would
  // take the installation for complete.
  EXPECT_FALSE(Prefs::hasKey("appVersion"));

  go.release();
  LevelInstallation::wait();
  // The worker being done is not enough: the panel is hidden and the stamp written in a frame on
  // the main thread.
  engine.frame(engine.fixedStep());
  EXPECT_FALSE(installer->loadingPanel->activeInHierarchy());
  EXPECT_TRUE(readLevelFile(persistent / levelPath(0, 2)));
  EXPECT_TRUE(Prefs::hasKey("appVersion"));

  // The next start finds the stamp: nothing to do, no panel.
  ASSERT_TRUE(engine.openScene("Home"));
  engine.frame(engine.fixedStep());
  LevelInstallation::wait();
  engine.frame(engine.fixedStep());
  // The panel is looked up again because the installer found earlier belongs to the scene that was
  // replaced.
  EXPECT_FALSE(engine.find("InstallCanvas")->findChild("InstallPanel")->activeSelf());
}

}  // namespace
}  // namespace bloc
