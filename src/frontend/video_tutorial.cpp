/*
 * Opens and closes the tutorial panel with a scale animation, and swaps it with the screen content
 * behind it. Opening activates the panel and starts the clip; closing stops the clip and shrinks
 * the panel, and the end of that animation calls panelClosed to swap the content back. The shared
 * isPanelOpen flag follows the two requests, not the animation.
 */
#include "frontend/video_tutorial.h"

#include "frontend/music_manager.h"
#include "level/global_values.h"
#include "platform/core/engine.h"
#include "platform/core/log.h"
#include "platform/ui/text.h"
#include "platform/video/video_player.h"

namespace bloc {
namespace {

void clickSound() {
  if (MusicManager::controller) MusicManager::controller->click();
}

}  // namespace

const MethodTable& VideoTutorial::methods() const {
  // The closing animation names panelClosed as a string, so that entry must keep its spelling or
  // the panel would stay active.
  static const MethodTable table = MethodTable::of<VideoTutorial>()
                                       .add("openTutorialPanel", &VideoTutorial::openTutorialPanel)
                                       .add("closeTutorialPanel", &VideoTutorial::closeTutorialPanel)
                                       .add("videoSelection", &VideoTutorial::videoSelection)
                                       .add("panelClosed", &VideoTutorial::panelClosed);
  return table;
}

void VideoTutorial::openTutorialPanel() {
  GlobalValues::isPanelOpen = true;
  clickSound();
  object().setActive(true);
  if (homePanel) homePanel->setActive(false);
  transform().setLocalScale(glm::vec3(0.5f));
  engine().tweens().scaleTo(object(), glm::vec3(1.0f), {.time = 0.35f, .ease = Ease::easeOutBack});
  if (videoPlayer) videoPlayer->play();
}

void VideoTutorial::closeTutorialPanel() {
  // The flag drops before the 0.3 second shrink ends, while the panel object is still active; code
  // that must wait for the panel to vanish has to test the object too.
  GlobalValues::isPanelOpen = false;
  clickSound();
  if (videoPlayer) videoPlayer->stop();
  engine().tweens().scaleTo(object(), glm::vec3(0.5f),
                            {.time = 0.3f, .ease = Ease::easeInBack, .oncomplete = "panelClosed"});
}

void VideoTutorial::panelClosed() {
  object().setActive(false);
  if (homePanel) homePanel->setActive(true);
}

void VideoTutorial::videoSelection() {
  // An empty list refuses every identifier, and the note keeps its previous text.
  if (identifier < 0 || identifier >= static_cast<int32_t>(text.size())) {
    Log::error("No tutorial note " + std::to_string(identifier), &object());
    return;
  }
  if (note) note->text = text[identifier];
}

}  // namespace bloc
