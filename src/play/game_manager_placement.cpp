// A part that was dropped near its place: the landing flight, the burst and the bookkeeping.

#include "frontend/music_manager.h"
#include "platform/core/engine.h"
#include "platform/core/log.h"
#include "platform/render/mesh_renderer.h"
#include "platform/render/particle_burst.h"
#include "play/game_manager.h"

namespace bloc {

// The dragged part itself does not fly. The shared animatedObject borrows its mesh and material,
// takes the target's rotation and placed scale, and travels from the drop point to the target. The
// tween then calls checkCompletion by name, so that name must stay in the methods() table.
void GameManager::singlePartAnimation(SceneObject* currentPart, glm::vec3 _CurrentPosition,
                                      SceneObject* _RequiredObject) {
  SceneObject& proxy = *animatedObject;
  // The parent is set before the local scale, which counts relative to it.
  proxy.setParent(_RequiredObject->parent(), true);
  proxy.transform().setPosition(_CurrentPosition);
  proxy.setActive(true);
  proxy.transform().setRotation(_RequiredObject->transform().rotation());
  proxy.transform().setLocalScale(placedScale(_RequiredObject->siblingIndex()));
  auto* look = proxy.getComponent<MeshRenderer>();
  const auto* dragged = currentPart->getComponent<MeshRenderer>();
  if (look && dragged) {
    look->mesh = dragged->mesh;
    look->sharedMaterial = dragged->sharedMaterial;
  }
  engine().tweens().moveTo(proxy, _RequiredObject->transform().position(),
                           {.time = 0.3f,
                            .ease = Ease::easeOutElastic,
                            .oncomplete = "checkCompletion",
                            .oncompletetarget = &object(),
                            .oncompleteparams = _RequiredObject});
}

void GameManager::checkCompletion(SceneObject* _object) {
  if (!_object) return;
  // The landing part is the hint; its own name gives its palette entry.
  const std::optional<int32_t> index = numberInName(*_object);
  // With five materials, index 4 takes the last one; 5, a negative number or no number gives
  // white.
  const glm::vec4 colour = index && *index >= 0 && *index < static_cast<int32_t>(colorMaterialList.size())
                               ? colorMaterialList[static_cast<std::size_t>(*index)]->color
                               : glm::vec4(1.0f);
  playParticleSystem(_object, colour);
  checkGameCompletion();
  if (animatedObject) animatedObject->setActive(false);
  _object->setActive(true);
}

void GameManager::playParticleSystem(SceneObject* _mesh, glm::vec4 color) {
  SceneObject* effect = voxelEffectsParent ? voxelEffectsParent->child(0) : nullptr;
  auto* burst = effect ? effect->getComponent<ParticleBurst>() : nullptr;
  if (!burst) return;
  if (const auto* renderer = _mesh->getComponent<MeshRenderer>()) burst->shape = renderer->mesh;
  burst->startColor = color;
  // The burst makes its material from the start colour when it has none.
  burst->material = nullptr;
  // Particles leave from where the effect stands when it plays.
  effect->transform().setPosition(_mesh->transform().position());
  effect->transform().setRotation(_mesh->transform().rotation());
  burst->play();
}

void GameManager::checkGameCompletion() {
  // Both counts rise before saveProgress, so the saved state includes this part.
  ++numberofPartCompletedInRequiredGroup;
  ++numberofPartCompletedInDiagram;
  fillProgressBar();
  saveProgress();
  // The raised count is also the next part's child index: after 3 of 5 parts, hintFunction shows
  // child 3.
  if (numberofPartCompletedInRequiredGroup != totalPartInRequiredGroup) {
    hintFunction();
    return;
  }
  textAnimation(1.5f);
  // numberofGroupCompleted still holds the index of the group just ended; with four groups the
  // last is 3, and 3 + 1 matches.
  if (static_cast<int32_t>(model.parent.size()) == numberofGroupCompleted + 1) {
    if (hint) givePaletteMaterial(hint.get());
    if (MusicManager::controller) MusicManager::controller->ShapeSound();
    resetWithAnimation(0.5f);
    scaleDown(requiredGroup.get());
    // The handle is kept so that setValues can stop the fly-in when the player leaves early.
    flyIn_ = startRoutine(onComplete_Animation());
    Log::error("Time to complete the game");
    return;
  }
  // hintFunction, which otherwise recolours the landed part, is not called on this path.
  if (hint) givePaletteMaterial(hint.get());
  resetWithAnimation(0.5f);
  if (MusicManager::controller) MusicManager::controller->GroupSound();
  // The player may select another group during this delay; moveToNextGroup handles that before it
  // advances the group index.
  invoke("moveToNextGroup", 0.5f);
}

void GameManager::CollideSound() {
  if (MusicManager::controller) MusicManager::controller->collideSound();
}

}  // namespace bloc
