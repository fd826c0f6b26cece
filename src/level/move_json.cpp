#include "level/move_json.h"

#include <filesystem>

#include "level/level_installation.h"
#include "platform/core/log.h"
#include "platform/core/scene_object.h"
#include "platform/io/app_info.h"
#include "platform/io/atomic_file.h"
#include "platform/io/data_folders.h"

namespace bloc {

void MoveJSON::start() {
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
  const LevelInstallation::Options options;
  if (LevelInstallation::installFile(database, std::chrono::steady_clock::now() + options.fileTimeLimit,
                                     options)) {
    const std::filesystem::path folder = (DataFolders::persistent() / database).parent_path();
    if (Status synced = syncFolder(folder); !synced) Log::error(synced.error());
  }
}

void MoveJSON::install(std::string_view versionText) { (void)LevelInstallation::run(versionText); }

}  // namespace bloc
