/*
 * Moves one part between its card and the model during a drag. The begin step remembers the card
 * and finds the target part from the number in the card's name; the later steps work from those
 * two references, so it has to run first. Each move follows the pointer at the target's depth, and
 * the drop always puts the part back in its card before the controller may animate it home.
 */
#include "play/compare.h"

#include <glm/geometric.hpp>

#include "platform/core/log.h"
#include "platform/core/scene_object.h"
#include "platform/input/input.h"
#include "platform/render/camera.h"
#include "platform/render/mesh_renderer.h"
#include "platform/ui/button.h"
#include "play/game_manager.h"

namespace bloc {

void Compare::BeginDrag() {
  Camera* main = Camera::main();
  gameManager = main ? main->getComponent<GameManager>() : nullptr;
  parent = object().parent();
  if (!gameManager || !gameManager->requiredGroup || !parent) {
    Log::error("A part drag began without a play controller and a group to build", &object());
    return;
  }
  object().setParent(gameManager->requiredGroup.get(), false);
  // Out of the strip, nothing clips it to the strip's viewport any more.
  if (auto* renderer = getComponent<MeshRenderer>()) renderer->clipRect.reset();
  setSize();
  object().layer = GameManager::kModelLayer;
  // The card can be hidden only now that the part has left it, or the part would vanish with it.
  parent->setActive(false);
}

void Compare::setSize() {
  const std::optional<int32_t> index = numberInName(*parent);
  // The card's number works as a child index because buildGroup creates a group's parts first and
  // in index order.
  requiredTransform = index ? gameManager->requiredGroup->child(static_cast<std::size_t>(*index)) : nullptr;
  if (!requiredTransform) return;
  transform().setRotation(requiredTransform->transform().rotation());
  transform().setLocalScale(gameManager->placedScale(*index));
}

void Compare::Drag() {
  const Camera* main = Camera::main();
  if (!main || !requiredTransform) return;
  const glm::vec2 pointer = Input::primaryPointer().position;
  const float depth = requiredTransform->transform().position().z;
  const glm::vec3 world = main->screenToWorldPoint({pointer.x, pointer.y, depth});
  worldPosition = {world.x, world.y};
  transform().setPosition({worldPosition.x, worldPosition.y, depth});
}

void Compare::EndDrag() { setPosition(); }

void Compare::setPosition() {
  if (!parent) return;
  SceneObject* target = requiredTransform.get();
  if (target && gameManager &&
      glm::distance(transform().position(), target->transform().position()) < kSnapDistance) {
    target->setActive(false);
    // Read before the part goes back into its card, which overwrites the position the flight home
    // starts from.
    const glm::vec3 dropPoint = transform().position();
    backIntoButton();
    if (auto* press = parent->getComponent<Button>()) press->interactable = false;
    gameManager->CollideSound();
    gameManager->singlePartAnimation(&object(), dropPoint, target);
  } else {
    backIntoButton();
    parent->setActive(true);
  }
  object().layer = 0;
}

void Compare::backIntoButton() {
  object().setParent(parent.get(), false);
  object().setAsFirstSibling();
  transform().setLocalPosition(GameManager::kButtonPartPosition);
  // The fit depends on proportions alone, so the model scale that setSize left on the part serves
  // as well as the level's own text.
  transform().setLocalScale(GameManager::buttonPartScale(object(), transform().localScale()));
}

}  // namespace bloc
