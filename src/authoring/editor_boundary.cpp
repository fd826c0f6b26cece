// The model's frame on the play view's screen: four markers at its right, left, top and bottom
// extremes.

#include "authoring/editor.h"
#include "platform/core/engine.h"
#include "platform/core/log.h"
#include "platform/core/scene_object.h"
#include "platform/render/box_collider.h"
#include "platform/render/camera.h"

namespace bloc {

// Finds, for each screen direction, the world point that reaches furthest, then puts the markers
// there. The boxes come from the colliders that assignComponents adds, so it has to run first; a
// part without one does not count.
void Editor::setBoundary(bool isneedToInstantiateBoundary) {
  SceneObject* root = character.get();
  const Camera* camera = Camera::main();
  if (!root || !boundary || boundary->childCount() < 4 || !camera) {
    Log::error("setBoundary needs a model root, a boundary template with four markers and a main camera",
               &object());
    return;
  }
  // Measuring always starts from the template's markers, never from an earlier measurement.
  glm::vec3 right = boundary->child(0)->transform().position();
  // These are starting values: a model whose boxes stay inside them on the screen leaves the frame
  // at the template's size.
  glm::vec3 left = boundary->child(1)->transform().position();
  glm::vec3 top = boundary->child(2)->transform().position();
  glm::vec3 bottom = boundary->child(3)->transform().position();

  SceneObject* markers = nullptr;
  if (isneedToInstantiateBoundary) {
    markers = &engine().instantiate(*boundary, root);
    markers->transform().setLocalPosition(glm::vec3(0.0f));
    markers->transform().setLocalEulerAngles(glm::vec3(0.0f));
    markers->setName("Boundary");
  } else {
    markers = root->childCount() > 0 ? root->child(root->childCount() - 1) : nullptr;
    if (!markers || markers->childCount() < 4) {
      Log::error("The model root's last child is not a boundary object with four markers", root);
      return;
    }
  }

  const auto screen = [camera](glm::vec3 world) { return camera->worldToScreenPoint(world); };
  // The last child is the frame itself and is left out: with two groups and the frame, g takes 0
  // and 1. Written as g + 1, the test cannot wrap below zero.
  for (std::size_t g = 0; g + 1 < root->childCount(); ++g) {
    const SceneObject& group = *root->child(g);
    for (std::size_t p = 0; p < group.childCount(); ++p) {
      const BoxCollider* collider = group.child(p)->getComponent<BoxCollider>();
      if (!collider) continue;
      const Bounds box = collider->bounds();
      const glm::vec3 extents = box.extents();
      const glm::vec3 maxOnScreen = screen(box.max);
      const glm::vec3 minOnScreen = screen(box.min);
      // The corner is compared on the screen, but the point kept lies one extent further out in
      // the world. With box.max.x at 2 and extents.x at 0.5, right.x becomes 2.5, and later
      // corners are measured against that.
      if (maxOnScreen.x > screen(right).x) right = box.max + glm::vec3(extents.x, 0.0f, 0.0f);
      if (minOnScreen.x < screen(left).x) left = box.min - glm::vec3(extents.x, 0.0f, 0.0f);
      if (maxOnScreen.y > screen(top).y) top = box.max + glm::vec3(0.0f, extents.y, 0.0f);
      if (minOnScreen.y < screen(bottom).y) bottom = box.min - glm::vec3(0.0f, extents.y, 0.0f);
    }
  }
  // World positions, like the boxes, hence not the local setter.
  markers->child(0)->transform().setPosition(right);
  markers->child(1)->transform().setPosition(left);
  markers->child(2)->transform().setPosition(top);
  markers->child(3)->transform().setPosition(bottom);
}

}  // namespace bloc
