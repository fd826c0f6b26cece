#pragma once
// The scene's pointer handling for widgets: one per scene, on any object.
//
// Each frame it follows one finger from Input (the first to go down; the mouse arrives as a
// finger too) and turns it into widget events:
// - Down: the topmost raycast target under the finger (canvases and their trees in reverse
//   drawing order) is hit; its nearest pointer-down handler gets the press, and pressing an
//   interactable selectable selects it. Pressing anything else drops the selection.
// - Drag: once the finger has moved `dragThreshold` pixels from where it went down, the
//   nearest drag handler of the hit object gets begin-drag, then drag on every frame the finger
//   moves, then end-drag when it lifts. A pressed widget that is not the drag handler is
//   released when the drag begins, so a drag is never also a click.
// - Up: the pressed object gets pointer-up, and a click when the finger lifts over it again
//   without a drag. A canceled touch gets no click.
//
// Put the event system first in the scene so that its update runs before the components that
// read the selection.

#include <glm/vec2.hpp>

#include "platform/core/component.h"
#include "platform/core/ref.h"
#include "platform/input/touch.h"
#include "platform/ui/pointer_event.h"

namespace bloc {

class SceneObject;

class EventSystem final : public Component {
 public:
  float dragThreshold = 10.0f;  // pixels

  // The enabled event system of the scene, or null.
  static EventSystem* current();

  SceneObject* currentSelectedGameObject() const { return selected_.get(); }
  void setSelectedGameObject(SceneObject* object) { selected_ = object; }

  // The topmost raycast target under a screen point, or null.
  SceneObject* raycast(glm::vec2 screen) const;
  // Whether the primary pointer is over a raycast target now.
  bool isPointerOverGameObject() const;
  bool isDragging() const { return tracking_ && dragging_; }

 protected:
  void onEnable() override;
  void onDisable() override;
  void update() override;

 private:
  void press(const Touch& touch);
  void move(const Touch& touch);
  void release(const Touch& touch, bool canceled);
  // Releases whatever the finger still holds: pointer-up and end-drag, no click.
  void endGesture();

  Ref<SceneObject> selected_;
  bool tracking_ = false;
  int32_t fingerId_ = -1;
  bool dragging_ = false;
  bool eligibleForClick_ = false;
  Ref<SceneObject> press_;
  Ref<SceneObject> drag_;
  PointerEvent event_;
};

}  // namespace bloc
