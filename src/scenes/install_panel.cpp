// The loading panel of the level installation: a strip along the bottom of the start-up scene
// with a caption and a bar, shown while files are being installed. It takes no touches, so the
// screen under it stays usable.

#include "level/move_json.h"
#include "platform/core/engine.h"
#include "platform/ui/canvas.h"
#include "scenes/scenes.h"
#include "scenes/widgets.h"

namespace bloc {

void makeInstallPanel(Engine& engine, MoveJSON& installer) {
  SceneObject& canvasObject = engine.createObject("InstallCanvas");
  canvasObject.addComponent<Canvas>().sortingOrder = 50;
  Image& panel = image(
      canvasObject, "InstallPanel",
      {.anchorMin = {0, 0}, .anchorMax = {1, 0}, .position = {0, 40}, .size = {-80, 170}, .pivot = {0.5f, 0}},
      palette::kShade);
  panel.raycastTarget = false;
  Text& caption = label(panel.object(), "Caption",
                        {.anchorMin = {0, 1}, .anchorMax = {1, 1}, .position = {0, -50}, .size = {-40, 70}},
                        "Installing models", 44, palette::kWhite);
  Image& track = image(
      panel.object(), "Track",
      {.anchorMin = {0, 0}, .anchorMax = {1, 0}, .position = {0, 40}, .size = {-60, 36}, .pivot = {0.5f, 0}},
      {1.0f, 1.0f, 1.0f, 0.25f});
  track.raycastTarget = false;
  Image& bar = image(track.object(), "Bar", fill(), palette::kAccent);
  bar.raycastTarget = false;
  bar.type = Image::Type::Filled;
  bar.fillMethod = Image::FillMethod::Horizontal;
  bar.fillOrigin = Image::FillOrigin::Left;
  bar.fillAmount = 0.0f;

  installer.loadingPanel = &panel.object();
  installer.progressBar = &bar;
  installer.progressText = &caption;
  panel.object().setActive(false);
}

}  // namespace bloc
