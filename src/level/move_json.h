#pragma once
// Installs the shipped level files into the persistent data folder: on the first start, and
// again on the first start after the app version rose, until every file is in place (see
// LevelInstallation). A good file already there is never replaced, so a player's files survive
// updates untouched. The work runs on a worker thread; while it does, the loading panel shows
// how far it got, and models already installed can be played.

#include <string>
#include <string_view>

#include "platform/core/component.h"
#include "platform/core/ref.h"
#include "platform/ui/image.h"
#include "platform/ui/text.h"

namespace bloc {

class MoveJSON : public Component {
 public:
  // Scene settings: the panel shown while files are being installed, its bar (a horizontal
  // fill) and its caption. Each may be left unset.
  Ref<SceneObject> loadingPanel;
  Ref<Image> progressBar;
  Ref<Text> progressText;

  // Installs one file; `database` is its path relative to both folders.
  void moveJSONData(const std::string& database);
  // The whole installation, for the version text the app reports, on the calling thread.
  void install(std::string_view versionText);

 protected:
  void start() override;
  void update() override;
};

}  // namespace bloc
