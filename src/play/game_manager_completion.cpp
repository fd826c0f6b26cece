// The end of a group and of the model: the appreciation word, the glide back, the shrinking
// group, the final fly-in and the completion view, and leaving the scene.

#include "frontend/music_manager.h"
#include "level/global_values.h"
#include "level/triple.h"
#include "platform/core/engine.h"
#include "platform/core/random.h"
#include "platform/render/camera.h"
#include "platform/render/merged_meshes.h"
#include "platform/ui/text.h"
#include "play/game_manager.h"

namespace bloc {

void GameManager::textAnimation(float time) {
  if (!appricationText || wordFroAppreciation.empty()) return;
  Text& word = *appricationText;
  word.text = wordFroAppreciation[static_cast<std::size_t>(
      Random::range(0, static_cast<int32_t>(wordFroAppreciation.size())))];
  // The previous fade left the word at alpha 0, so it is made opaque before it grows. Growing
  // takes 0.35 s, while the fade starts after 0.1 s and ends at 0.1 s plus `time`.
  word.color.a = 1.0f;
  word.transform().setLocalScale(glm::vec3(0.0f));
  engine().tweens().scaleTo(word.object(), glm::vec3(1.0f), {.time = 0.35f, .ease = Ease::easeOutBack});
  engine().tweens().valueTo(object(), 1.0f, 0.0f,
                            {.time = time, .delay = 0.1f, .ease = Ease::linear, .onupdate = "changeAlpha"});
}

void GameManager::changeAlpha(float value) {
  if (appricationText) appricationText->color.a = value;
}

void GameManager::resetWithAnimation(float time) {
  // While a glide runs `canReset` is false and further calls do nothing, so two sets of tweens
  // never pull at the same objects. The zoom tween's end calls movetoInitialSize, which allows the
  // next glide.
  if (!canReset || !requiredGroup) return;
  Tweens& tweens = engine().tweens();
  tweens.moveTo(object(), initialPosition, {.time = time, .ease = Ease::linear});
  tweens.moveTo(*requiredGroup, initialPositionOfGroup, {.time = time, .ease = Ease::linear});
  tweens.rotateTo(*requiredGroup, glm::vec3(0.0f), {.time = time, .ease = Ease::linear, .islocal = true});
  const Camera* view = camera();
  tweens.valueTo(object(), view ? view->fieldOfView : initialZoom, initialZoom,
                 {.time = time,
                  .ease = Ease::linear,
                  .oncomplete = "movetoInitialSize",
                  .onupdate = "changeFieldOfView"});
  canReset = false;
}

void GameManager::changeFieldOfView(float value) {
  if (Camera* view = camera()) view->fieldOfView = value;
}

void GameManager::movetoInitialSize() { canReset = true; }

void GameManager::reset() {
  if (!requiredGroup) return;
  // Square with the model root again: a group's own rotation is none, the root's is the level's.
  requiredGroup->transform().setEulerAngles(originalRotation);
  // Camera and group jump back at once here, without tweens and without asking `canReset`.
  transform().setPosition(initialPosition);
  requiredGroup->transform().setPosition(initialPositionOfGroup);
  changeFieldOfView(initialZoom);
}

void GameManager::scaleDown(SceneObject* _group) {
  if (!_group) return;
  engine().tweens().scaleTo(*_group, glm::vec3(0.0f),
                            {.time = 0.35f,
                             .delay = 1.0f,
                             .ease = Ease::easeOutBack,
                             .oncomplete = "resetScale",
                             .oncompletetarget = &object(),
                             .oncompleteparams = _group});
}

void GameManager::resetScale(SceneObject* _gameObject) {
  if (!_gameObject) return;
  // Full size is restored just as the group is hidden, so whoever activates it later finds it
  // whole instead of shrunk to nothing.
  _gameObject->transform().setLocalScale(glm::vec3(1.0f));
  _gameObject->setActive(false);
}

Routine GameManager::onComplete_Animation() {
  // The camera controls stay off through the whole fly-in; Complete turns them on again at its
  // end.
  setCameraController(false);
  // A group shrink started together with this routine ends after 1.0 + 0.35 = 1.35 s. Waiting 1.45
  // s lets resetScale hide that group before the loop below shows it again.
  co_await waitSeconds(1.45);
  transform().setPosition(glm::vec3(0.0f));
  requiredGroup = character;
  centerSelection();
  // Putting the view back from here on means the whole model and the resting camera.
  initialPositionOfGroup = character->transform().position();
  initialPosition = glm::vec3(0.0f);
  float delay = 0.35f;
  _timeToCompleteAnimation = 0.35f;
  // The last child is the frame holder, not a group, so it is left out of the fly-in.
  const std::size_t groups = character->childCount() - 1;
  for (std::size_t i = 0; i < groups; ++i) {
    SceneObject& group = *character->child(i);
    const glm::vec3 p = group.transform().position();
    // Each group starts high up and spread outwards, then moves straight back to its own place:
    // one that belongs at (3, 2, 10) starts at (6, 102, 20).
    group.transform().setPosition({2.0f * p.x, p.y + 100.0f, 2.0f * p.z});
    group.setActive(true);
    engine().tweens().moveTo(group, p,
                             {.time = 0.5f,
                              .delay = delay,
                              .ease = Ease::linear,
                              .oncomplete = "CollideSound",
                              .oncompletetarget = &object()});
    // Each group sets off as the one before it lands. Three groups land at 0.85, 1.35 and 1.85 s,
    // and `_timeToCompleteAnimation` ends at that same 1.85.
    delay += 0.5f;
    _timeToCompleteAnimation += 0.5f;
  }
  co_await waitSeconds(1.0);
  // The last groups may still be in the air here. Complete waits the full animation time and 0.3 s
  // more from this point, so the controls come back only after the last landing.
  onComplete(true);
}

// Serves both a finished model (true) and a look at an unfinished one through `done` (false).
// `isDone` is set in both cases, and `back` tells them apart by whether the fireworks are active.
void GameManager::onComplete(bool isComplete) {
  setIconsVisibility(false);
  startRoutine(Complete());
  if (isComplete && fireCrackers) fireCrackers->setActive(true);
  GlobalValues::isDone = true;
  drawModelMerged(true);
}

void GameManager::drawModelMerged(bool merged) {
  if (!character) return;
  merged = merged && totalPartInDiagram <= mostPartsMerged;
  auto* meshes = character->getComponent<MergedMeshes>();
  // The component is added the first time merging is wanted and only switched on or off after
  // that. A call with false before then has nothing to do.
  if (!meshes && merged) meshes = &character->addComponent<MergedMeshes>();
  if (meshes) meshes->setEnabled(merged);
}

Routine GameManager::Complete() {
  transform().setPosition(glm::vec3(0.0f));
  // Comparing `i + 1` leaves out the frame holder at the end without subtracting from an unsigned
  // count.
  for (std::size_t i = 0; i + 1 < character->childCount(); ++i) character->child(i)->setActive(true);
  // At scene start modelCreationFromJSON still writes the camera position and the start positions
  // after launching this routine. Waiting for the end of the frame makes the whole-model values
  // below the ones that last.
  co_await endOfFrame();
  requiredGroup = character;
  centerSelection();
  transform().setPosition(glm::vec3(0.0f));
  // Putting the view back (`reset`) now means the whole model where it stands and this camera.
  initialPositionOfGroup = character->transform().position();
  initialPosition = glm::vec3(0.0f);
  co_await waitSeconds(_timeToCompleteAnimation + 0.3);
  center->transform().setPosition(character->transform().position());
  setCameraController(true);
}

void GameManager::setIconsVisibility(bool isVisible) {
  if (groupList && groupList->parent()) groupList->parent()->setActive(isVisible);
  if (topIcons) {
    // Starts at 1, so the first top icon keeps its state in both views.
    for (std::size_t i = 1; i < topIcons->childCount(); ++i) topIcons->child(i)->setActive(isVisible);
  }
  if (middleIcons) middleIcons->setActive(isVisible);
  if (SceneObject* strip = partStrip()) strip->setActive(isVisible);
  if (!bottomIcons) return;
  bottomIcons->setActive(!isVisible);
  // Under a hidden parent the icons cannot be seen, so the pop-in is skipped. Otherwise up to
  // three of them grow from 0.4 to full size.
  if (!bottomIcons->activeInHierarchy()) return;
  for (std::size_t i = 0; i < 3 && i < bottomIcons->childCount(); ++i) {
    SceneObject& icon = *bottomIcons->child(i);
    icon.transform().setLocalScale(glm::vec3(0.4f));
    engine().tweens().scaleTo(icon, glm::vec3(1.0f), {.time = 0.6f});
  }
}

void GameManager::done() {
  click();
  // A group that was shrinking away as it ended belongs to the whole model on view.
  settleWholeModel();
  // The played group's centre is kept for coming back; the view moves it to the whole model.
  if (requiredGroup && requiredGroup->parent() == character.get() &&
      static_cast<int32_t>(requiredGroup->siblingIndex()) == numberofGroupCompleted) {
    calculatedCenter = center->transform().position();
  }
  onComplete(false);
}

void GameManager::back() {
  if (GlobalValues::isDone && !(fireCrackers && fireCrackers->activeSelf())) {
    // The completion view was opened by `done`: back to the play icons and the played group.
    setIconsVisibility(true);
    // Merged drawing is meant for a model at rest, so it ends before resumePlay moves the root and
    // hides groups.
    drawModelMerged(false);
    resumePlay();
    GlobalValues::isDone = false;
    return;
  }
  if (!GlobalValues::isDone) click();
  googleInterstitialAds();
  setValues(0);
  GlobalValues::isDone = false;
}

void GameManager::resumePlay() {
  const auto groups = static_cast<int32_t>(model.parent.size());
  SceneObject* playing = character->child(static_cast<std::size_t>(numberofGroupCompleted));
  // The index needs its own test: a value equal to the group count would find the frame holder,
  // which is a child but not a group.
  if (!playing || numberofGroupCompleted >= groups) return;
  // The whole model may have been turned, moved or zoomed in the view.
  Transform& root = character->transform();
  root.setPosition(parseTriple(model.pos).value_or(glm::vec3(0.0f)));
  // Root position and rotation are restored before the played group's world position is read
  // below, or the camera would be lined up with wherever the view had left the model.
  root.setEulerAngles(originalRotation);
  for (int32_t j = 0; j < groups; ++j) {
    SceneObject* group = character->child(static_cast<std::size_t>(j));
    group->setActive(group == playing);
    // Buttons of groups not reached yet are left alone and keep their locked look.
    if (j <= numberofGroupCompleted) buttonAnimation(groupButton(j), group == playing);
  }
  requiredGroup = playing;
  initialPositionOfGroup = playing->transform().position();
  initialPosition = {initialPositionOfGroup.x, initialPositionOfGroup.y, 0.0f};
  transform().setPosition(initialPosition);
  changeFieldOfView(initialZoom);
  centerSelection();
}

void GameManager::openepanel(SceneObject* panel) {
  if (!panel) return;
  panel->setActive(true);
  panel->transform().setLocalScale(glm::vec3(0.5f));
  engine().tweens().scaleTo(*panel, glm::vec3(1.0f), {.time = 0.35f, .ease = Ease::easeOutBack});
}

void GameManager::closepanel(SceneObject* panel) {
  if (!panel) return;
  // The panel stays active while it shrinks; deactivePanel hides it when the tween ends, as hiding
  // it now would cut the animation off.
  engine().tweens().scaleTo(*panel, glm::vec3(0.5f),
                            {.time = 0.3f,
                             .ease = Ease::easeInBack,
                             .oncomplete = "deactivePanel",
                             .oncompletetarget = &object(),
                             .oncompleteparams = panel});
}

void GameManager::deactivePanel(SceneObject* panel) {
  if (panel) panel->setActive(false);
}

}  // namespace bloc
