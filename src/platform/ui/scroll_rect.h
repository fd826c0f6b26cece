#pragma once
// A scroll view: dragging moves its content inside the viewport, and a flick keeps it going.
//
// The content's anchored position is the scroll position. While the finger drags, the content
// follows it on the enabled axes; an axis switched off mid-drag stays where it is from then on.
// After the finger lifts the content glides on with its last velocity, losing all but
// `decelerationRate` of it per second, and stops below 1 unit per second. At the edges:
// Elastic lets the content be pulled past them against a growing resistance and springs it
// back (`elasticity` is the spring's time in seconds); Clamped never lets it past; Unrestricted
// has no edges. Content smaller than the viewport rests at its pivot's side.

#include <glm/vec2.hpp>

#include "platform/core/component.h"
#include "platform/core/ref.h"
#include "platform/ui/pointer_event.h"
#include "platform/ui/ui_event.h"

namespace bloc {

class RectTransform;

class ScrollRect final : public Component, public DragHandler {
 public:
  enum class MovementType { Unrestricted, Elastic, Clamped };

  Ref<RectTransform> content;
  // Empty: this object's own rectangle.
  Ref<RectTransform> viewport;
  bool horizontal = true;
  bool vertical = true;
  MovementType movementType = MovementType::Elastic;
  float elasticity = 0.1f;
  bool inertia = true;
  float decelerationRate = 0.135f;
  // Called with the normalized position whenever the content or the view moved.
  UiEvent<glm::vec2> onValueChanged;

  glm::vec2 velocity() const { return velocity_; }
  void setVelocity(glm::vec2 velocity) { velocity_ = velocity; }
  void stopMovement() { velocity_ = glm::vec2(0.0f); }
  bool isDragging() const { return dragging_; }

  // 0 when the content's left (bottom) edge is at the viewport's left (bottom), 1 when its
  // right (top) edge is at the viewport's right (top).
  glm::vec2 normalizedPosition() const { return {normalized(0), normalized(1)}; }
  void setNormalizedPosition(glm::vec2 position);
  float horizontalNormalizedPosition() const { return normalized(0); }
  float verticalNormalizedPosition() const { return normalized(1); }
  void setHorizontalNormalizedPosition(float value) { setNormalized(value, 0); }
  void setVerticalNormalizedPosition(float value) { setNormalized(value, 1); }

  // The viewport's rectangle, and the content's in the viewport's units.
  RectTransform* viewRect() const;
  struct Bounds {
    glm::vec2 min{0.0f};
    glm::vec2 max{0.0f};
    glm::vec2 size() const { return max - min; }
    bool operator==(const Bounds&) const = default;
  };
  Bounds viewBounds() const;
  Bounds contentBounds() const;

  void onInitializePotentialDrag(const PointerEvent& event) override;
  void onBeginDrag(const PointerEvent& event) override;
  void onDrag(const PointerEvent& event) override;
  void onEndDrag(const PointerEvent& event) override;

 protected:
  void lateUpdate() override;

 private:
  // How far the content would have to move back to sit inside the view after moving by delta.
  glm::vec2 calculateOffset(glm::vec2 delta) const;
  glm::vec2 contentPosition() const;
  void setContentPosition(glm::vec2 position);
  float normalized(int axis) const;
  void setNormalized(float value, int axis);

  glm::vec2 velocity_{0.0f};
  bool dragging_ = false;
  glm::vec2 pointerStart_{0.0f};
  glm::vec2 contentStart_{0.0f};
  glm::vec2 previousPosition_{0.0f};
  Bounds previousContent_;
  Bounds previousView_;
};

}  // namespace bloc
