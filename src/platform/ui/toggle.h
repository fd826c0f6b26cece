#pragma once
// An on/off switch: a click flips it and tells the listeners the new value. Its mark graphic
// is shown while it is on.

#include "platform/ui/selectable.h"
#include "platform/ui/ui_event.h"

namespace bloc {

class Graphic;

class Toggle final : public Selectable, public PointerClickHandler {
 public:
  Ref<Graphic> graphic;
  UiEvent<bool> onValueChanged;

  bool isOn() const { return isOn_; }
  // Listeners hear of a change only; setting the present value again says nothing.
  void setIsOn(bool on);
  // For setting a stored value without running the handlers.
  void setIsOnWithoutNotify(bool on);

  void onPointerClick(const PointerEvent& event) override;

 protected:
  void onEnable() override;

 private:
  void showMark();

  bool isOn_ = true;
};

}  // namespace bloc
