/*
 * Places widgets by anchors, pivot and size against the parent's rectangle. The rectangle is
 * worked out on demand up the parent chain, while the position is written into the transform by
 * commit, which the setters go through. Changes that can alter the rectangle then lay out the
 * children, and so on down the tree. written_ remembers the position last committed, which is how
 * a move made directly on the transform is noticed.
 */
#include "platform/ui/rect_transform.h"

#include <algorithm>
#include <cmath>

#include "platform/core/scene_object.h"
#include "platform/ui/canvas.h"

namespace bloc {

RectTransform& RectTransform::of(SceneObject& object) {
  if (auto* existing = object.getComponent<RectTransform>()) return *existing;
  return object.addComponent<RectTransform>();
}

glm::vec2 RectTransform::anchoredPosition() const {
  const glm::vec2 local(transform().localPosition());
  // While the transform is where commit left it, the stored value holds even if the parent has
  // since been resized; layout() relies on this to carry the child along. After a direct move the
  // value is derived from the current anchor reference instead.
  if (written_ && *written_ == local) return anchoredPosition_;
  return local - anchorReference();
}

// With position 10, size delta 100 and pivot 0.5 the offsets are -40 and 60.
glm::vec2 RectTransform::offsetMin() const { return anchoredPosition() - sizeDelta_ * pivot_; }

glm::vec2 RectTransform::offsetMax() const { return anchoredPosition() + sizeDelta_ * (glm::vec2(1.0f) - pivot_); }

template <class Change>
void RectTransform::relayout(Change change) {
  // Read before the change, because the anchor reference depends on the anchors and pivot about to
  // be altered.
  const glm::vec2 kept = anchoredPosition();
  change();
  commit(kept);
  layoutChildren();
}

void RectTransform::setAnchorMin(glm::vec2 anchor) {
  relayout([&] { anchorMin_ = anchor; });
}

void RectTransform::setAnchorMax(glm::vec2 anchor) {
  relayout([&] { anchorMax_ = anchor; });
}

void RectTransform::setAnchors(glm::vec2 min, glm::vec2 max) {
  relayout([&] {
    anchorMin_ = min;
    anchorMax_ = max;
  });
}

void RectTransform::setPivot(glm::vec2 pivot) {
  relayout([&] { pivot_ = pivot; });
}

void RectTransform::setSizeDelta(glm::vec2 size) {
  relayout([&] { sizeDelta_ = size; });
}

// A move leaves rect() as it was, since that is relative to the pivot, so the children need no new
// layout.
void RectTransform::setAnchoredPosition(glm::vec2 position) { commit(position); }

void RectTransform::setOffsetMin(glm::vec2 offset) {
  const glm::vec2 shift = offset - offsetMin();
  // Moving the pivot by this share keeps the opposite edge still. From offsets -40 and 60 with
  // pivot 0.5, a new minimum of -20 shifts by 20: position 10 becomes 20, size 100 becomes 80, and
  // the maximum stays 60.
  const glm::vec2 position = anchoredPosition() + shift * (glm::vec2(1.0f) - pivot_);
  sizeDelta_ -= shift;
  commit(position);
  layoutChildren();
}

void RectTransform::setOffsetMax(glm::vec2 offset) {
  const glm::vec2 shift = offset - offsetMax();
  const glm::vec2 position = anchoredPosition() + shift * pivot_;
  sizeDelta_ += shift;
  commit(position);
  layoutChildren();
}

void RectTransform::setSize(glm::vec2 size) {
  const Rect parent = parentRect();
  // The size delta is what the anchors' span does not already give: in a parent 200 wide with
  // anchors 0 and 1, a width of 150 needs -50. With anchors apart, the size follows later changes
  // of the parent.
  setSizeDelta(size - glm::vec2(parent.width, parent.height) * (anchorMax_ - anchorMin_));
}

void RectTransform::set(glm::vec2 anchorMin, glm::vec2 anchorMax, glm::vec2 pivot, glm::vec2 anchoredPosition,
                        glm::vec2 sizeDelta) {
  anchorMin_ = anchorMin;
  anchorMax_ = anchorMax;
  pivot_ = pivot;
  sizeDelta_ = sizeDelta;
  commit(anchoredPosition);
  layoutChildren();
}

Rect RectTransform::rect() const {
  const Rect parent = parentRect();
  const glm::vec2 size = glm::vec2(parent.width, parent.height) * (anchorMax_ - anchorMin_) + sizeDelta_;
  // The local origin is the pivot, so a width of 100 with pivot 0.25 runs from -25 to 75.
  return {-pivot_.x * size.x, -pivot_.y * size.y, size.x, size.y};
}

std::array<glm::vec3, 4> RectTransform::worldCorners() const {
  const Rect r = rect();
  const Transform& t = transform();
  return {t.transformPoint({r.x, r.y, 0.0f}), t.transformPoint({r.x, r.y + r.height, 0.0f}),
          t.transformPoint({r.x + r.width, r.y + r.height, 0.0f}), t.transformPoint({r.x + r.width, r.y, 0.0f})};
}

// The upright box around the four corners, so a rotated widget's box is larger than the widget.
Rect RectTransform::screenRect() const {
  const auto corners = worldCorners();
  glm::vec2 low(corners[0]);
  glm::vec2 high(corners[0]);
  for (const glm::vec3& c : corners) {
    low = glm::min(low, glm::vec2(c));
    high = glm::max(high, glm::vec2(c));
  }
  return {low.x, low.y, high.x - low.x, high.y - low.y};
}

std::optional<glm::vec2> RectTransform::screenToLocal(glm::vec2 screen) const {
  // Canvas world space has screen pixels on x and y and looks along +z, so a screen point is
  // the line (x, y, any z); it meets the widget's plane at one point unless seen edge-on.
  const Transform& t = transform();
  const glm::vec3 normal = t.forward();
  if (std::abs(normal.z) < 1e-6f) return std::nullopt;
  const glm::vec3 origin(screen, 0.0f);
  // Solves for the z at which the line meets the plane through the widget's position; only
  // normal.z remains below the fraction because the line runs along z.
  const float along = glm::dot(t.position() - origin, normal) / normal.z;
  return glm::vec2(t.inverseTransformPoint(origin + glm::vec3(0.0f, 0.0f, along)));
}

bool RectTransform::containsScreenPoint(glm::vec2 screen) const {
  const auto local = screenToLocal(screen);
  if (!local) return false;
  const Rect r = rect();
  return local->x >= r.x && local->x <= r.x + r.width && local->y >= r.y && local->y <= r.y + r.height;
}

Canvas* RectTransform::canvas() const {
  Canvas* found = nullptr;
  for (const SceneObject* at = &object(); at; at = at->parent()) {
    // Keeps overwriting on the way up, so the outermost canvas is returned.
    if (auto* c = at->getComponent<Canvas>()) found = c;
  }
  return found;
}

void RectTransform::layout() {
  commit(anchoredPosition());
  layoutChildren();
}

Rect RectTransform::parentRect() const {
  if (const SceneObject* parent = object().parent()) {
    if (const auto* rt = parent->getComponent<RectTransform>()) return rt->rect();
  }
  return {};
}

glm::vec2 RectTransform::anchorReference() const {
  const Rect parent = parentRect();
  const glm::vec2 origin(parent.x, parent.y);
  const glm::vec2 size(parent.width, parent.height);
  const glm::vec2 low = origin + anchorMin_ * size;
  const glm::vec2 high = origin + anchorMax_ * size;
  // The point anchored positions are measured from, the pivot's share of the way between the
  // anchors. A parent from -100 to 100 with anchors 0.25 and 0.75 gives -50 and 50, so pivot 0.5
  // gives 0.
  return low + (high - low) * pivot_;
}

void RectTransform::commit(glm::vec2 anchoredPosition) {
  anchoredPosition_ = anchoredPosition;
  const glm::vec2 xy = anchorReference() + anchoredPosition;
  const glm::vec3 local = transform().localPosition();
  // An unchanged position is not written again, and z is left to whoever set it.
  if (glm::vec2(local) != xy) transform().setLocalPosition({xy, local.z});
  written_ = xy;
}

void RectTransform::layoutChildren() {
  const SceneObject& self = object();
  for (std::size_t i = 0; i < self.childCount(); ++i) {
    SceneObject* child = self.child(i);
    // A child without a RectTransform ends the pass on its branch; widgets below it are not laid
    // out from here.
    if (auto* rt = child->getComponent<RectTransform>()) rt->layout();
  }
}

}  // namespace bloc
