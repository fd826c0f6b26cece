#pragma once
// A button: a click on it, while it is interactable, calls its listeners.

#include "platform/ui/selectable.h"
#include "platform/ui/ui_event.h"

namespace bloc {

class Button final : public Selectable, public PointerClickHandler {
 public:
  UiEvent<> onClick;

  void onPointerClick(const PointerEvent& event) override;
};

}  // namespace bloc
