/*
 * Works out a widget's final colour and whether a screen point hits it, from its own state and
 * that of the objects above it.
 */
#include "platform/ui/graphic.h"

#include "platform/core/scene_object.h"
#include "platform/ui/canvas_group.h"
#include "platform/ui/rect_transform.h"

namespace bloc {

glm::vec4 Graphic::drawColor() const {
  glm::vec4 c = color * tint_;
  c.a *= CanvasGroup::alphaAt(object());
  return c;
}

RectTransform* Graphic::rectTransform() const { return getComponent<RectTransform>(); }

bool Graphic::raycast(glm::vec2 screen) const {
  if (!raycastTarget || !isActiveAndEnabled()) return false;
  const RectTransform* rt = rectTransform();
  if (!rt || !rt->containsScreenPoint(screen)) return false;
  if (!CanvasGroup::blocksRaycastsAt(object())) return false;
  // The walk starts at the parent, so a mask does not clip a graphic on its own object. A mask
  // that is disabled or has no RectTransform clips nothing.
  for (const SceneObject* at = object().parent(); at; at = at->parent()) {
    const RectMask* mask = at->getComponent<RectMask>();
    if (!mask || !mask->enabled()) continue;
    const RectTransform* clip = at->getComponent<RectTransform>();
    if (clip && !clip->containsScreenPoint(screen)) return false;
  }
  return true;
}

}  // namespace bloc
