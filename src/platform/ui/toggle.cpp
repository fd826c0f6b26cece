/*
 * Stores the state and updates the mark before calling the listeners, so a listener that reads the
 * toggle sees the new value.
 */
#include "platform/ui/toggle.h"

#include "platform/ui/graphic.h"

namespace bloc {

void Toggle::setIsOn(bool on) {
  if (on == isOn_) return;
  isOn_ = on;
  showMark();
  onValueChanged.invoke(on);
}

void Toggle::setIsOnWithoutNotify(bool on) {
  isOn_ = on;
  showMark();
}

void Toggle::onPointerClick(const PointerEvent& /*event*/) {
  if (!isActiveAndEnabled() || !isInteractable()) return;
  setIsOn(!isOn_);
}

void Toggle::onEnable() {
  Selectable::onEnable();
  showMark();
}

void Toggle::showMark() {
  if (Graphic* mark = graphic.get()) {
    glm::vec4 tint = mark->tint();
    // Only alpha changes, so the mark keeps its own colour.
    tint.a = isOn_ ? 1.0f : 0.0f;
    mark->setTint(tint);
  }
}

}  // namespace bloc
