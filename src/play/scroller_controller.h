#pragma once
// On the part strip (a ScrollRect named "Scroller"), next to the scroll view: both hear the
// strip's drags. For each gesture it decides whether it scrolls the strip sideways or carries
// a part out: only a gesture that began on the button of the part whose turn it is, and that
// moves more than 40 pixels mostly up or down within its first 40 drag events, becomes a part
// drag; it then switches the strip's sideways scrolling off until the next gesture and passes
// the drag on to that part's Compare.
//
// It also keeps the strip's buttons in a row from the left, in part order, so that a hidden
// button (its part out on the model, or placed) leaves no gap.

#include <cstdint>
#include <glm/vec2.hpp>

#include "platform/core/component.h"
#include "platform/core/ref.h"
#include "platform/ui/pointer_event.h"

namespace bloc {

class Compare;
class SceneObject;

// Lines up the active widgets below `row` from its left edge, `padding` before the first and
// `spacing` between two, centred on its height, and makes `row` just wide enough to hold them.
void arrangeInRow(SceneObject& row, float padding, float spacing);

class ScrollerController : public Component, public DragHandler {
 public:
  static constexpr int32_t kDecidingEvents = 40;
  static constexpr float kPickUpPixels = 40.0f;

  glm::vec2 startPosition{0.0f};
  glm::vec2 currentPosition{0.0f};
  bool isChecking = false;
  int32_t counter = 0;
  Ref<Compare> compare;
  bool isBlockSelected = false;

  // The row of part buttons, in reference units.
  float padding = 20.0f;
  float spacing = 20.0f;

  void onBeginDrag(const PointerEvent& pointer) override;
  void onDrag(const PointerEvent& pointer) override;
  void onEndDrag(const PointerEvent& pointer) override;

 protected:
  void update() override;

 private:
  void setSideways(bool on);
};

}  // namespace bloc
