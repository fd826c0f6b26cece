#pragma once
// The base of widgets the player presses: an interactable flag and the colours that tint the
// target graphic for the widget's state (normal, pressed, not interactable). Pressing an
// interactable one selects it in the event system.

#include <glm/vec4.hpp>

#include "platform/core/component.h"
#include "platform/ui/pointer_event.h"

namespace bloc {

class Graphic;

class Selectable : public Component, public PointerDownHandler, public PointerUpHandler {
 public:
  struct ColorBlock {
    glm::vec4 normalColor{1.0f};
    glm::vec4 pressedColor{0.78f, 0.78f, 0.78f, 1.0f};
    glm::vec4 disabledColor{0.78f, 0.78f, 0.78f, 0.5f};
  };

  bool interactable = true;
  // Empty: the first graphic on this object.
  Ref<Graphic> targetGraphic;
  ColorBlock colors;

  // The own flag, and no canvas group above says otherwise.
  bool isInteractable() const;
  bool isPressed() const { return pressed_; }
  Graphic* target() const;

  void onPointerDown(const PointerEvent& event) override;
  void onPointerUp(const PointerEvent& event) override;

 protected:
  void onEnable() override { applyTint(); }
  void onDisable() override;
  // Canvas groups and the flag may change at any time; the tint follows once a frame.
  void lateUpdate() override { applyTint(); }
  void applyTint();

 private:
  bool pressed_ = false;
};

}  // namespace bloc
