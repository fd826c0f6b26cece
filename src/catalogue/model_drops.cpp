/*
 * Queues every dropped file with ModelImport before looking at the scene, then shows the player,
 * in the way that suits the current screen, where the models will turn up.
 */
#include "catalogue/model_drops.h"

#include "catalogue/model_import.h"
#include "catalogue/model_shelf.h"
#include "catalogue/my_models.h"
#include "catalogue/text_lines.h"
#include "frontend/small_components.h"
#include "level/global_values.h"
#include "platform/core/engine.h"
#include "platform/input/input.h"

namespace bloc {

void ModelDrops::update() {
  const std::vector<std::filesystem::path> files = Input::takeDroppedFiles();
  if (files.empty()) return;
  for (const std::filesystem::path& file : files)
    ModelImport::request({.file = file, .copyIntoFolder = true});
  const std::string scene = engine().sceneName();
  if (scene == "Gallery") {
    if (SceneObject* holder = engine().find("ModelShelf")) {
      if (auto* shelf = holder->getComponent<ModelShelf>()) shelf->showMyModels();
    }
  } else if (scene == "Home") {
    // Both globals are set before the load, so the category is already chosen when the gallery
    // scene starts.
    GlobalValues::isCategoryScene = false;
    GlobalValues::currentCategory = MyModels::kCategory;
    engine().loadScene("Gallery");
  } else if (Toast::current) {
    // A single file is called by its own name; two or more become "the models".
    const std::string what = files.size() == 1 ? files.front().filename().string() : "the models";
    // The play screen's toast holds two lines.
    Toast::current->Show(breakLines("Adding " + what + " to My Models", kToastLineLength, 2), kToastSeconds);
  }
}

}  // namespace bloc
