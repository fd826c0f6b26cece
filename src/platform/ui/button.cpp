/*
 * Turns a click into onClick while the button is enabled and interactable.
 */
#include "platform/ui/button.h"

namespace bloc {

void Button::onPointerClick(const PointerEvent& /*event*/) {
  if (!isActiveAndEnabled() || !isInteractable()) return;
  onClick.invoke();
}

}  // namespace bloc
