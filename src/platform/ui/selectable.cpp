/*
 * Pointer and lifecycle events only record whether the widget is held, then have the tint worked
 * out afresh from the current state, so no earlier tint has to be undone.
 */
#include "platform/ui/selectable.h"

#include "platform/core/scene_object.h"
#include "platform/ui/canvas_group.h"
#include "platform/ui/event_system.h"
#include "platform/ui/graphic.h"

namespace bloc {

bool Selectable::isInteractable() const { return interactable && CanvasGroup::interactableAt(object()); }

Graphic* Selectable::target() const {
  if (Graphic* g = targetGraphic.get()) return g;
  return getComponent<Graphic>();
}

void Selectable::onPointerDown(const PointerEvent& /*event*/) {
  if (isInteractable()) {
    if (EventSystem* events = EventSystem::current()) events->setSelectedGameObject(&object());
  }
  // Recorded even when not interactable: applyTint checks that first, so the disabled colour wins,
  // and a widget that becomes interactable while held turns to the pressed colour.
  pressed_ = true;
  applyTint();
}

void Selectable::onPointerUp(const PointerEvent& /*event*/) {
  pressed_ = false;
  applyTint();
}

void Selectable::onDisable() {
  pressed_ = false;
  applyTint();
}

void Selectable::applyTint() {
  Graphic* g = target();
  if (!g) return;
  if (!isInteractable()) {
    g->setTint(colors.disabledColor);
  } else if (pressed_ && isActiveAndEnabled()) {
    g->setTint(colors.pressedColor);
  } else {
    g->setTint(colors.normalColor);
  }
}

}  // namespace bloc
