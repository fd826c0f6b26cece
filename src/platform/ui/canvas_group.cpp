/*
 * Folds the settings of the enabled groups from an object up to its root into one answer, walking
 * the parents anew on each call, so a changed group counts at the next query.
 */
#include "platform/ui/canvas_group.h"

#include <algorithm>

#include "platform/core/scene_object.h"

namespace bloc {
namespace {

template <class Visit>
void forEachGroup(const SceneObject& object, Visit visit) {
  for (const SceneObject* at = &object; at; at = at->parent()) {
    for (const CanvasGroup* group : at->getComponents<CanvasGroup>()) {
      if (group->enabled()) visit(*group);
    }
  }
}

}  // namespace

float CanvasGroup::alphaAt(const SceneObject& object) {
  // Each factor is clamped to 0..1 before it multiplies: groups at 0.5 and 2 give 0.5, not 1.
  float alpha = 1.0f;
  forEachGroup(object, [&](const CanvasGroup& g) { alpha *= std::clamp(g.alpha, 0.0f, 1.0f); });
  return alpha;
}

bool CanvasGroup::interactableAt(const SceneObject& object) {
  bool yes = true;
  forEachGroup(object, [&](const CanvasGroup& g) { yes = yes && g.interactable; });
  return yes;
}

bool CanvasGroup::blocksRaycastsAt(const SceneObject& object) {
  bool yes = true;
  forEachGroup(object, [&](const CanvasGroup& g) { yes = yes && g.blocksRaycasts; });
  return yes;
}

}  // namespace bloc
