#include "level/move_json.h"

#include <filesystem>

#include "level/level_installation.h"
#include "platform/core/engine.h"
#include "platform/core/log.h"
#include "platform/core/scene_object.h"
#include "platform/io/app_info.h"
#include "platform/io/atomic_file.h"
#include "platform/io/data_folders.h"

namespace bloc {
namespace {

// Kept across scenes, so the installation goes on while the player moves on; it stores the
// stamp on the main thread once the worker is done, and stops the worker when the engine ends.
class InstallationKeeper : public Component {
 protected:
  void update() override { LevelInstallation::finishBackground(); }
  void onDestroy() override {
    LevelInstallation::stop();
    LevelInstallation::finishBackground();
  }
};

}  // namespace

void MoveJSON::start() {
  if (!engine().find("LevelInstallation")) {
    SceneObject& keeper = engine().createObject("LevelInstallation");
    engine().keepAcrossScenes(keeper);
    keeper.addComponent<InstallationKeeper>();
  }
  LevelInstallation::startInBackground(std::string(AppInfo::version()));
  update();
}

void MoveJSON::update() {
  const LevelInstallation::Progress progress = LevelInstallation::progress();
  const bool showing = progress.running && progress.total > 0;
  if (loadingPanel && loadingPanel->activeSelf() != showing) loadingPanel->setActive(showing);
  if (!showing) return;
  if (progressBar)
    progressBar->fillAmount = static_cast<float>(progress.done) / static_cast<float>(progress.total);
  if (progressText) {
    progressText->text =
        "Installing models " + std::to_string(progress.done) + " / " + std::to_string(progress.total);
  }
}

void MoveJSON::moveJSONData(const std::string& database) {
  if (LevelInstallation::installFile(database)) {
    const std::filesystem::path folder = (DataFolders::persistent() / database).parent_path();
    if (Status synced = syncFolder(folder); !synced) Log::error(synced.error());
  }
}

void MoveJSON::install(std::string_view versionText) { (void)LevelInstallation::run(versionText); }

}  // namespace bloc
