#pragma once
// Where a widget sits inside its parent's rectangle.
//
// Anchors are fractions of the parent's rectangle (0 0 its lower-left corner, 1 1 its upper
// right); the pivot is a fraction of the widget's own rectangle, the point it turns and scales
// about. The anchored position is the pivot's offset from the anchor point (the anchors'
// rectangle at the pivot's fraction), and the size delta is how much larger the widget is than
// the span between its anchors. The corner offsets say the same thing as the distance of the
// widget's corners from their anchors.
//
// The layout is written into the object's Transform (its local x and y; z is left alone), so
// children, 3D meshes and tweens all see one position. A move of the Transform by anything
// else (a tween, game code) is taken over as the new anchored position at the next layout.
// Setters lay the widget and its subtree out at once; the canvas lays out its whole tree
// every frame, which catches a new screen size or a new parent.

#include <array>
#include <optional>

#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

#include "platform/core/component.h"
#include "platform/render/rect.h"

namespace bloc {

class Canvas;
class SceneObject;

class RectTransform final : public Component {
 public:
  // The object's RectTransform, added when it has none yet.
  static RectTransform& of(SceneObject& object);

  glm::vec2 anchorMin() const { return anchorMin_; }
  glm::vec2 anchorMax() const { return anchorMax_; }
  glm::vec2 pivot() const { return pivot_; }
  glm::vec2 anchoredPosition() const;
  glm::vec2 sizeDelta() const { return sizeDelta_; }
  // Lower-left corner from the lower-left anchor; upper-right corner from the upper-right one.
  glm::vec2 offsetMin() const;
  glm::vec2 offsetMax() const;

  // Changing anchors or pivot keeps the anchored position and the size delta, as the numbers
  // a layout is written in.
  void setAnchorMin(glm::vec2 anchor);
  void setAnchorMax(glm::vec2 anchor);
  void setAnchors(glm::vec2 min, glm::vec2 max);
  void setPivot(glm::vec2 pivot);
  void setAnchoredPosition(glm::vec2 position);
  void setSizeDelta(glm::vec2 size);
  // Moves one corner and keeps the other where it is.
  void setOffsetMin(glm::vec2 offset);
  void setOffsetMax(glm::vec2 offset);
  // Sets the size delta so that the rectangle has this size with the present anchors.
  void setSize(glm::vec2 size);
  // Anchors, pivot, position and size in one go, laid out once.
  void set(glm::vec2 anchorMin, glm::vec2 anchorMax, glm::vec2 pivot, glm::vec2 anchoredPosition,
           glm::vec2 sizeDelta);

  // The rectangle in the object's own units, around its pivot.
  Rect rect() const;
  // Corners in world space: bottom-left, top-left, top-right, bottom-right.
  std::array<glm::vec3, 4> worldCorners() const;
  // The smallest screen rectangle (pixels, bottom-left origin) holding the corners.
  Rect screenRect() const;
  // The point of the widget's plane under a screen point, in the object's own units; none when
  // the widget is turned edge-on to the screen.
  std::optional<glm::vec2> screenToLocal(glm::vec2 screen) const;
  bool containsScreenPoint(glm::vec2 screen) const;

  // The topmost canvas above this widget (or on its object), if any.
  Canvas* canvas() const;

  // Writes this widget's and its descendants' positions into their Transforms.
  void layout();

 private:
  friend class Canvas;

  Rect parentRect() const;
  glm::vec2 anchorReference() const;
  // Keeps the anchored position through a change of anchors, pivot or size.
  template <class Change>
  void relayout(Change change);
  void commit(glm::vec2 anchoredPosition);
  void layoutChildren();

  glm::vec2 anchorMin_{0.5f};
  glm::vec2 anchorMax_{0.5f};
  glm::vec2 pivot_{0.5f};
  glm::vec2 anchoredPosition_{0.0f};
  glm::vec2 sizeDelta_{100.0f};
  // The local x and y this component last wrote; anything else there was moved by others.
  std::optional<glm::vec2> written_;
};

}  // namespace bloc
