/*
 * Sorts each drag on the strip into scrolling or carrying a part. onBeginDrag remembers the
 * pressed card's Compare and part number, onDrag watches the first movements while isChecking is
 * set, and pickUp hands the gesture over to Compare and tells PartStrip. From then on onDrag and
 * onEndDrag only forward. Clearing isBlockSelected at any point leaves the rest of the gesture to
 * the scroll view.
 */
#include "play/scroller_controller.h"

#include <cmath>

#include "platform/core/scene_object.h"
#include "platform/render/camera.h"
#include "platform/ui/event_system.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/scroll_rect.h"
#include "play/compare.h"
#include "play/game_manager.h"
#include "play/part_strip.h"

namespace bloc {

// With padding 10, spacing 5 and widths 100 and 60, the centres land at 60 and 145 and the row
// becomes 185 wide. Inactive children, and those without a RectTransform, take neither room nor
// spacing.
void arrangeInRow(SceneObject& row, float padding, float spacing) {
  float x = padding;
  bool first = true;
  for (std::size_t i = 0; i < row.childCount(); ++i) {
    SceneObject& item = *row.child(i);
    RectTransform* place = item.getComponent<RectTransform>();
    if (!item.activeSelf() || !place) continue;
    if (!first) x += spacing;
    first = false;
    // Read before the anchors change: once both anchors meet in one point, sizeDelta is the whole
    // size, so this keeps the widget as large as it was.
    const glm::vec2 size{place->rect().width, place->rect().height};
    const glm::vec2 anchor{0.0f, 0.5f};
    const glm::vec2 position{x + size.x * 0.5f, 0.0f};
    // Writes only on a difference, so calling this again on a settled row changes nothing.
    if (place->anchorMin() != anchor || place->anchorMax() != anchor || place->pivot() != glm::vec2(0.5f) ||
        place->anchoredPosition() != position || place->sizeDelta() != size) {
      place->set(anchor, anchor, glm::vec2(0.5f), position, size);
    }
    x += size.x;
  }
  if (RectTransform* frame = row.getComponent<RectTransform>()) {
    const float width = x + padding;
    if (frame->rect().width != width) frame->setSize({width, frame->rect().height});
  }
}

void ScrollerController::setSideways(bool on) {
  if (auto* scroll = getComponent<ScrollRect>()) scroll->horizontal = on;
}

void ScrollerController::onBeginDrag(const PointerEvent& pointer) {
  isChecking = true;
  counter = 0;
  setSideways(true);
  startPosition = pointer.position;
  // Reset before the checks below, so that each early return leaves a plain scroll and no Compare
  // from the gesture before.
  isBlockSelected = false;
  compare = nullptr;
  part_ = -1;

  const EventSystem* events = EventSystem::current();
  SceneObject* selected = events ? events->currentSelectedGameObject() : nullptr;
  const Camera* main = Camera::main();
  const GameManager* game = main ? main->getComponent<GameManager>() : nullptr;
  if (!selected || selected == &object() || !game || !selected->child(0)) return;
  // Part buttons carry their part's index: only the next part's button can start a part drag,
  // and only once its hint shows.
  const std::optional<int32_t> part = numberInName(*selected);
  if (!part || !game->canPickUp(*part)) return;
  compare = selected->child(0)->getComponent<Compare>();
  isBlockSelected = compare != nullptr;
  part_ = *part;
}

bool ScrollerController::stillPickable() const {
  const Camera* main = Camera::main();
  const GameManager* game = main ? main->getComponent<GameManager>() : nullptr;
  const SceneObject* card = compare ? compare->object().parent() : nullptr;
  // If the card was refilled from part 3 to part 4 under the finger, its name no longer matches
  // part_ and the pick-up is refused.
  return game && card && card->activeInHierarchy() && numberInName(*card) == part_ && game->canPickUp(part_);
}

void ScrollerController::pickUp() {
  // The parent is not null here because stillPickable has just found it; call this only after that
  // check.
  SceneObject* card = compare->object().parent();
  isChecking = false;
  compare->BeginDrag();
  compare->Drag();
  setSideways(false);
  if (auto* cards = getComponent<PartStrip>()) cards->takeOut(*card);
}

void ScrollerController::onDrag(const PointerEvent& pointer) {
  if (!isBlockSelected || !compare) return;
  if (!isChecking) {
    compare->Drag();
    return;
  }
  // The first 40 events are examined; the 41st gives the gesture up for good, even if it turns
  // vertical later.
  if (counter >= kDecidingEvents) {
    isBlockSelected = false;
    return;
  }
  ++counter;
  currentPosition = pointer.position;
  const glm::vec2 moved = currentPosition - startPosition;
  // A move of (12, -45) picks the part up. (50, 45) does not, being mostly sideways, and neither
  // does (0, 40), as the limit itself is excluded.
  if (std::abs(moved.y) > kPickUpPixels && std::abs(moved.y) > std::abs(moved.x)) {
    if (!stillPickable()) {
      isBlockSelected = false;
      return;
    }
    pickUp();
  }
}

void ScrollerController::onEndDrag(const PointerEvent& /*pointer*/) {
  // While isChecking is still set BeginDrag was never called, so there is no part drag to end.
  if (!isBlockSelected || isChecking || !compare) return;
  compare->EndDrag();
  // Either way the part rests in its card again, shown or kept out while it lands.
  SceneObject* card = compare->object().parent();
  auto* cards = getComponent<PartStrip>();
  if (card && cards) cards->dropped(*card);
}

}  // namespace bloc
