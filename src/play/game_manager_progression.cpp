// Group by group, part by part: the hint, the next group, looking at a finished group through
// the group bar, and saving progress.

#include <algorithm>
#include <glm/gtc/quaternion.hpp>
#include <string>

#include "frontend/music_manager.h"
#include "level/global_values.h"
#include "level/triple.h"
#include "platform/core/engine.h"
#include "platform/core/log.h"
#include "platform/io/prefs.h"
#include "platform/render/camera.h"
#include "platform/render/mesh_renderer.h"
#include "platform/ui/button.h"
#include "platform/ui/event_system.h"
#include "platform/ui/image.h"
#include "platform/ui/scroll_rect.h"
#include "play/game_manager.h"

namespace bloc {

const MethodTable& GameManager::methods() const {
  static const MethodTable table = MethodTable::of<GameManager>()
                                       .add("initilization", &GameManager::initilization)
                                       .add("checkCompletion", &GameManager::checkCompletion)
                                       .add("checkGameCompletion", &GameManager::checkGameCompletion)
                                       .add("CollideSound", &GameManager::CollideSound)
                                       .add("hintFunction", &GameManager::hintFunction)
                                       .add("HintFunction", &GameManager::HintFunction)
                                       .add("moveToNextGroup", &GameManager::moveToNextGroup)
                                       .add("selectGroup", &GameManager::selectGroup)
                                       .add("centerSelection", &GameManager::centerSelection)
                                       .add("click", &GameManager::click)
                                       .add("setValues", &GameManager::setValues)
                                       .add("textAnimation", &GameManager::textAnimation)
                                       .add("changeAlpha", &GameManager::changeAlpha)
                                       .add("resetWithAnimation", &GameManager::resetWithAnimation)
                                       .add("changeFieldOfView", &GameManager::changeFieldOfView)
                                       .add("movetoInitialSize", &GameManager::movetoInitialSize)
                                       .add("reset", &GameManager::reset)
                                       .add("scaleDown", &GameManager::scaleDown)
                                       .add("resetScale", &GameManager::resetScale)
                                       .add("onComplete_Animation", &GameManager::onComplete_Animation)
                                       .add("onComplete", &GameManager::onComplete)
                                       .add("Complete", &GameManager::Complete)
                                       .add("setIconsVisibility", &GameManager::setIconsVisibility)
                                       .add("done", &GameManager::done)
                                       .add("back", &GameManager::back)
                                       .add("openepanel", &GameManager::openepanel)
                                       .add("closepanel", &GameManager::closepanel)
                                       .add("deactivePanel", &GameManager::deactivePanel)
                                       .add("textureCreation", &GameManager::textureCreation)
                                       .add("savetoGallery", &GameManager::savetoGallery)
                                       .add("downloadToGallery", &GameManager::downloadToGallery)
                                       .add("leaveForCatalogue", &GameManager::leaveForCatalogue);
  return table;
}

void GameManager::hintFunction() {
  // The part strip follows the hint: this part's card turns white there (PartStrip).
  const int32_t k = numberofPartCompletedInRequiredGroup;
  // The part placed last shows its colour from now on.
  if (hint) givePaletteMaterial(hint.get());
  // The hint belongs to the group being played, even while the player looks at another one.
  SceneObject* playing = character->child(static_cast<std::size_t>(numberofGroupCompleted));
  hint = playing ? playing->child(static_cast<std::size_t>(k)) : nullptr;
  if (!hint) return;
  if (hintMaterial) {
    if (auto* renderer = hint->getComponent<MeshRenderer>()) renderer->sharedMaterial = hintMaterial;
  }
  hint->setActive(true);
  const glm::vec3 size = hint->transform().localScale();
  hint->transform().setLocalScale(glm::vec3(0.0f));
  scaleUp(hint.get(), size);
  // The marker follows the parts of the group being played; while another group is on view,
  // its place waits in calculatedCenter.
  const bool onView = requiredGroup == playing;
  const glm::vec3 before = onView ? center->transform().position() : calculatedCenter;
  const float placed = static_cast<float>(k);
  const glm::vec3 after = (before * placed + hint->transform().position()) / (placed + 1.0f);
  if (onView) {
    center->transform().setPosition(after);
  } else {
    calculatedCenter = after;
  }
}

Routine GameManager::HintFunction() {
  co_await waitSeconds(1.4);
  // The whole model's view keeps its own camera.
  if (!wholeModelOnView()) transform().setPosition(initialPosition);
  hintFunction();
  requiredGroup->setActive(true);
}

void GameManager::moveToNextGroup() {
  SceneObject* ended = character->child(static_cast<std::size_t>(numberofGroupCompleted));
  // The player may have opened the whole model's view as the group ended: the next group is
  // then made ready behind it, and the view stays until the player comes back to play.
  const bool whole = wholeModelOnView();
  // A finished group looked at since the last part landed gives way to the group just ended,
  // which shrinks away as usual; the next group then comes with its strip.
  if (!whole && ended && requiredGroup != ended) {
    requiredGroup->setActive(false);
    buttonAnimation(groupButton(requiredGroup->siblingIndex()), false);
    requiredGroup = ended;
    if (SceneObject* strip = partStrip()) strip->setActive(true);
  }
  const int32_t next = numberofGroupCompleted + 1;
  const Parent& level = model.parent[static_cast<std::size_t>(next)];
  numberofGroupCompleted = next;
  numberofPartCompletedInRequiredGroup = 0;
  alreadyCompletedInRequiredGroup = 0;
  totalPartInRequiredGroup = static_cast<int32_t>(level.child.size());

  SceneObject* group = character->child(static_cast<std::size_t>(next));
  group->transform().setLocalPosition(parseTriple(level.pos).value_or(glm::vec3(0.0f)));
  if (SceneObject* groupButt = groupButton(next)) {
    if (auto* press = groupButt->getComponent<Button>()) press->interactable = true;
    if (SceneObject* lock = groupButt->child(1)) lock->setActive(false);
  }

  // The strip fills its cards for the new group as it shows them.
  for (int32_t i = 0; i < totalPartInRequiredGroup; ++i) partCreation(next, i, true, true, false);
  buttonAnimation(groupButton(next), true);
  if (whole) {
    // The marker stays the whole model's pivot; the new group's centre waits for its hint.
    calculatedCenter = glm::vec3(0.0f);
    center->setParent(group, true);
    startRoutine(HintFunction());
    return;
  }
  center->transform().setPosition(glm::vec3(0.0f));
  center->setParent(group, true);

  scaleDown(requiredGroup.get());
  requiredGroup->transform().setLocalScale(glm::vec3(1.0f));
  buttonAnimation(groupButton(requiredGroup->siblingIndex()), false);
  reset();

  requiredGroup = group;
  initialPositionOfGroup = group->transform().position();
  initialPosition = {initialPositionOfGroup.x, initialPositionOfGroup.y, 0.0f};
  transform().setPosition(initialPosition);
  startRoutine(HintFunction());
}

void GameManager::selectGroup() {
  EventSystem* events = EventSystem::current();
  SceneObject* pressed = events ? events->currentSelectedGameObject() : nullptr;
  if (MusicManager::controller) MusicManager::controller->colorButtonSound();
  if (!pressed || !requiredGroup) return;
  // While the whole model is on view (the fly-in, the completion view) no group is.
  if (requiredGroup->parent() != character.get()) return;
  if (pressed->siblingIndex() == requiredGroup->siblingIndex()) {
    Log::error(" Select the already selected button");
    return;
  }
  if (requiredGroup->siblingIndex() == numberofGroupCompleted)
    calculatedCenter = center->transform().position();
  requiredGroup->setActive(false);
  buttonAnimation(groupButton(requiredGroup->siblingIndex()), false);
  reset();

  requiredGroup = character->child(static_cast<std::size_t>(pressed->siblingIndex()));
  if (!requiredGroup) return;
  requiredGroup->setActive(true);
  buttonAnimation(pressed, true);
  initialPositionOfGroup = requiredGroup->transform().position();
  initialPosition = {initialPositionOfGroup.x, initialPositionOfGroup.y, 0.0f};
  transform().setPosition(initialPosition);
  centerSelection();
}

void GameManager::centerSelection() {
  // The model root is no group, whatever its own place among the scene's roots.
  const bool playing =
      requiredGroup->parent() == character.get() && requiredGroup->siblingIndex() == numberofGroupCompleted;
  center->transform().setPosition(playing ? calculatedCenter : requiredGroup->transform().position());
  if (SceneObject* strip = partStrip()) strip->setActive(playing);
}

void GameManager::buttonAnimation(SceneObject* groupButt, bool isSelected) {
  if (!groupButt) return;
  groupButt->transform().setLocalScale(glm::vec3(isSelected ? 1.0f : 0.87f));
  if (auto* picture = groupButt->getComponent<Image>()) {
    picture->color = isSelected ? colorOfGroupButton : colorOfUnSelectedGroupButton;
  }
}

void GameManager::scaleUp(SceneObject* _group, glm::vec3 _scale) {
  if (_group) engine().tweens().scaleTo(*_group, _scale, {.time = 0.35f, .ease = Ease::easeOutBack});
}

void GameManager::click() {
  if (MusicManager::controller) MusicManager::controller->click();
}

void GameManager::setValues(int32_t sceneIdentifier) {
  if (playable_ && numberofPartCompletedInDiagram == totalPartInDiagram) {
    // The picture shows the whole finished model as the completion view does, however early
    // in the fly-in the player leaves.
    stopRoutine(flyIn_);
    engine().tweens().stop(object());
    settleWholeModel();
    requiredGroup = character;
    initialPositionOfGroup = parseTriple(model.pos).value_or(glm::vec3(0.0f));
    initialPosition = glm::vec3(0.0f);
  }
  reset();
  saveProgress();
  GlobalValues::isDone = false;
  if (fireCrackers) fireCrackers->setActive(false);
  // The picture is taken at the end of this frame; the routine then leaves the scene.
  textureCreation();
  startRoutine(saveCustomizeScreenshot(0, sceneIdentifier));
}

void GameManager::onApplicationPause(bool paused) {
  if (paused) saveProgress();
}

void GameManager::onApplicationQuit() { saveProgress(); }

std::string GameManager::stateKey() const {
  return "S" + std::to_string(GlobalValues::currentCategory) + "-" +
         std::to_string(GlobalValues::currentModel);
}

std::string GameManager::percentKey() const {
  return "P" + std::to_string(GlobalValues::currentCategory) + "-" +
         std::to_string(GlobalValues::currentModel);
}

void GameManager::saveProgress() {
  // A refused visit leaves what was saved before untouched.
  if (!playable_) return;
  const float percent = numberofPartCompletedInDiagram == totalPartInDiagram
                            ? 100.0f
                            : 100.0f * static_cast<float>(numberofPartCompletedInDiagram) /
                                  static_cast<float>(totalPartInDiagram);
  // One transaction: a crash between the two would leave the percent behind the parts.
  const PreferenceWrite progress[] = {{stateKey(), std::to_string(numberofGroupCompleted) + "," +
                                                       std::to_string(numberofPartCompletedInRequiredGroup)},
                                      {percentKey(), percent}};
  (void)Prefs::setAll(progress);
}

void GameManager::givePaletteMaterial(SceneObject* part) {
  const std::optional<int32_t> index = numberInName(*part);
  auto* renderer = part->getComponent<MeshRenderer>();
  if (!renderer || !index || *index < 0 || *index >= static_cast<int32_t>(colorMaterialList.size())) return;
  renderer->sharedMaterial = colorMaterialList[static_cast<std::size_t>(*index)];
}

Camera* GameManager::camera() const {
  if (Camera* own = getComponent<Camera>()) return own;
  return Camera::main();
}

void GameManager::setCameraController(bool enabled) {
  if (auto* pan = getComponent<CameraPan>()) pan->setEnabled(enabled);
}

SceneObject* GameManager::partStrip() const {
  for (SceneObject* at = buttonList.get(); at; at = at->parent()) {
    if (at->getComponent<ScrollRect>()) return at;
  }
  return buttonList.get();
}

glm::vec3 GameManager::turnUpright() const {
  return quatFromEuler(originalRotation) * glm::vec3(0.0f, 1.0f, 0.0f);
}

bool GameManager::wholeModelOnView() const { return requiredGroup && requiredGroup == character; }

bool GameManager::canPickUp(int32_t part) const {
  if (part != numberofPartCompletedInRequiredGroup || !hint || !hint->activeSelf()) return false;
  const SceneObject* playing = character->child(static_cast<std::size_t>(numberofGroupCompleted));
  return playing && hint->parent() == playing && static_cast<int32_t>(hint->siblingIndex()) == part;
}

void GameManager::settleWholeModel() {
  const std::size_t built =
      std::min(static_cast<std::size_t>(numberofGroupCompleted) + 1, model.parent.size());
  for (std::size_t j = 0; j < built && j + 1 < character->childCount(); ++j) {
    SceneObject& group = *character->child(j);
    engine().tweens().stop(group);
    group.transform().setLocalPosition(parseTriple(model.parent[j].pos).value_or(glm::vec3(0.0f)));
    group.transform().setLocalRotation(glm::quat(1.0f, 0.0f, 0.0f, 0.0f));
    group.transform().setLocalScale(glm::vec3(1.0f));
    group.setActive(true);
  }
}

SceneObject* GameManager::groupButton(int32_t index) const {
  return index >= 0 ? groupList->child(static_cast<std::size_t>(index)) : nullptr;
}

}  // namespace bloc
