#pragma once
// On the part strip (a ScrollRect named "Scroller"), next to the scroll view: both hear the
// strip's drags. For each gesture it decides whether it scrolls the strip sideways or carries
// a part out: only a gesture that began on the button of the part whose turn it is, and that
// moves more than 40 pixels mostly up or down within its first 40 drag events, becomes a part
// drag; it then switches the strip's sideways scrolling off until the next gesture and passes
// the drag on to that part's Compare. It tells the strip's cards (PartStrip) when a part leaves
// its card and when the drag that took it ends.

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

  void onBeginDrag(const PointerEvent& pointer) override;
  void onDrag(const PointerEvent& pointer) override;
  void onEndDrag(const PointerEvent& pointer) override;

 private:
  void setSideways(bool on);
  // Whether the pressed card still shows the part it showed when the gesture began, and that
  // part can leave the strip now: cards are refilled as the strip changes under a finger.
  bool stillPickable() const;
  void pickUp();

  int32_t part_ = -1;
};

}  // namespace bloc
