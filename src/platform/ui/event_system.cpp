/*
 * Turns the touches of one finger at a time into press, click and drag calls on the components
 * under it. Each update lays out the canvases, then looks for the followed touch, or for one that
 * just began, and passes it to press(), move() or release(). endGesture() closes the gesture, also
 * when the touch vanishes or the system is disabled. The steps share one event_, which the
 * handlers receive.
 */
#include "platform/ui/event_system.h"

#include <utility>

#include "platform/core/engine.h"
#include "platform/input/input.h"
#include "platform/ui/canvas.h"
#include "platform/ui/event_dispatch.h"
#include "platform/ui/graphic.h"
#include "platform/ui/selectable.h"

namespace bloc {
namespace {

using ui_detail::handlerFor;
using ui_detail::sendTo;

Ref<EventSystem>& currentSystem() {
  static Ref<EventSystem> system;
  return system;
}

float distanceSquared(glm::vec2 a, glm::vec2 b) {
  const glm::vec2 d = a - b;
  return d.x * d.x + d.y * d.y;
}

}  // namespace

EventSystem* EventSystem::current() { return currentSystem().get(); }

// The system enabled last is the current one; onDisable() clears the entry only if it is still its
// own, so an earlier system going away does not unset a later one.
void EventSystem::onEnable() { currentSystem() = this; }

void EventSystem::onDisable() {
  endGesture();
  if (currentSystem() == this) currentSystem() = nullptr;
}

SceneObject* EventSystem::raycast(glm::vec2 screen) const {
  const std::vector<Canvas*> canvases = Canvas::inDrawOrder(engine());
  // Both lists are in drawing order and walked backwards, so the first hit is the one that lies on
  // top.
  for (auto canvas = canvases.rbegin(); canvas != canvases.rend(); ++canvas) {
    const std::vector<Graphic*> graphics = (*canvas)->graphicsInDrawOrder();
    for (auto g = graphics.rbegin(); g != graphics.rend(); ++g) {
      if ((*g)->raycast(screen)) return &(*g)->object();
    }
  }
  return nullptr;
}

bool EventSystem::isPointerOverGameObject() const { return raycast(Input::primaryPointer().position) != nullptr; }

void EventSystem::update() {
  Canvas::layoutAll(engine());
  const Touch* touch = nullptr;
  for (const Touch& t : Input::touches()) {
    const bool ours = tracking_ ? t.fingerId == fingerId_ : t.phase == TouchPhase::Began;
    if (ours) {
      touch = &t;
      break;
    }
  }
  if (!touch) {
    // The finger went away without lifting (input was reset).
    endGesture();
    return;
  }
  if (!tracking_) {
    press(*touch);
  } else if (isFinished(touch->phase)) {
    release(*touch, touch->phase == TouchPhase::Canceled);
  } else {
    move(*touch);
  }
}

void EventSystem::press(const Touch& touch) {
  tracking_ = true;
  fingerId_ = touch.fingerId;
  dragging_ = false;
  eligibleForClick_ = true;
  event_ = PointerEvent{};
  event_.pointerId = touch.fingerId;
  event_.position = event_.pressPosition = touch.position;

  Ref<SceneObject> hit = raycast(touch.position);
  // A press that does not lead to the selected object drops the selection. This happens before the
  // down handlers run, so a selection made by one of them is kept.
  if (handlerFor<Selectable>(hit.get()) != selected_.get()) selected_ = nullptr;

  Ref<SceneObject> down = handlerFor<PointerDownHandler>(hit.get());
  event_.pressed = down;
  sendTo<PointerDownHandler>(down, [this](PointerDownHandler& h) { h.onPointerDown(event_); });
  // Without a down handler the nearest click handler is the pressed object. If a down handler was
  // found, release() clicks only when that same object is also the nearest click handler.
  press_ = down ? down : Ref<SceneObject>(handlerFor<PointerClickHandler>(hit.get()));
  event_.pressed = press_;

  drag_ = handlerFor<DragHandler>(hit.get());
  sendTo<DragHandler>(drag_, [this](DragHandler& h) { h.onInitializePotentialDrag(event_); });
}

void EventSystem::move(const Touch& touch) {
  event_.position = touch.position;
  event_.delta = touch.deltaPosition;
  if (touch.deltaPosition == glm::vec2(0.0f) || !drag_) return;

  // Measured from where the press began, in squares to spare the root: with a threshold of 10, 6
  // across and 8 up give 100 >= 100 and start the drag.
  if (!dragging_ && distanceSquared(event_.pressPosition, touch.position) >= dragThreshold * dragThreshold) {
    dragging_ = true;
    event_.dragging = true;
    sendTo<DragHandler>(drag_, [this](DragHandler& h) { h.onBeginDrag(event_); });
  }
  if (!dragging_) return;
  // A drag on another object, such as a list around a button, ends the press without a click. An
  // object that is both pressed and dragged keeps its press and can still be clicked.
  if (press_ && press_ != drag_) {
    const Ref<SceneObject> released = press_;
    press_ = nullptr;
    event_.pressed = nullptr;
    eligibleForClick_ = false;
    sendTo<PointerUpHandler>(released, [this](PointerUpHandler& h) { h.onPointerUp(event_); });
  }
  sendTo<DragHandler>(drag_, [this](DragHandler& h) { h.onDrag(event_); });
}

void EventSystem::release(const Touch& touch, bool canceled) {
  event_.position = touch.position;
  event_.delta = touch.deltaPosition;
  if (!canceled && eligibleForClick_ && press_) {
    // Up first, then the click, so a button is no longer shown pressed when its handler runs.
    const Ref<SceneObject> pressed = press_;
    sendTo<PointerUpHandler>(pressed, [this](PointerUpHandler& h) { h.onPointerUp(event_); });
    press_ = nullptr;
    // The lift point is tested afresh, so sliding off the pressed object before lifting gives no
    // click.
    if (handlerFor<PointerClickHandler>(raycast(touch.position)) == pressed.get()) {
      sendTo<PointerClickHandler>(pressed, [this](PointerClickHandler& h) { h.onPointerClick(event_); });
    }
  }
  endGesture();
}

void EventSystem::endGesture() {
  if (!tracking_) return;
  // State is cleared before the handlers run, so if one of them disables the system, the nested
  // call returns at once and nothing is sent twice.
  tracking_ = false;
  const Ref<SceneObject> pressed = std::exchange(press_, nullptr);
  sendTo<PointerUpHandler>(pressed, [this](PointerUpHandler& h) { h.onPointerUp(event_); });
  const Ref<SceneObject> dragged = std::exchange(drag_, nullptr);
  if (dragging_) sendTo<DragHandler>(dragged, [this](DragHandler& h) { h.onEndDrag(event_); });
  dragging_ = false;
  fingerId_ = -1;
}

}  // namespace bloc
