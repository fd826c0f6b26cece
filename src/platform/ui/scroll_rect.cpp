/*
 * Scrolls by writing the content's anchored position: the drag handlers place it under the
 * pointer, and lateUpdate glides it or springs it back when no drag is on. Both use
 * calculateOffset, which compares content and viewport in the viewport's units, to find how far
 * the content is past an edge. During a drag lateUpdate also measures the velocity that the later
 * glide starts from, by comparing the position with the one it stored before. It reports a change
 * last, after the frame's movement.
 */
#include "platform/ui/scroll_rect.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include <glm/common.hpp>

#include "platform/core/engine.h"
#include "platform/ui/rect_transform.h"

namespace bloc {
namespace {

// Resistance of the content pulled past an edge: the further, the less it follows.
float rubberDelta(float overStretching, float viewSize) {
  if (viewSize <= 0.0f) return 0.0f;
  const float sign = overStretching < 0.0f ? -1.0f : 1.0f;
  // The result nears viewSize without reaching it: in a view of 100, a pull of 100 gives about 35
  // and a pull of 1000 about 85.
  return (1.0f - 1.0f / (std::abs(overStretching) * 0.55f / viewSize + 1.0f)) * viewSize * sign;
}

// A critically damped spring from current toward target; `velocity` carries over frames.
float smoothDamp(float current, float target, float& velocity, float smoothTime, float deltaTime) {
  smoothTime = std::max(0.0001f, smoothTime);
  const float omega = 2.0f / smoothTime;
  const float x = omega * deltaTime;
  // A cheap approximation of exp(-x), which keeps the spring steady over long frames.
  const float decay = 1.0f / (1.0f + x + 0.48f * x * x + 0.235f * x * x * x);
  const float change = current - target;
  const float temp = (velocity + omega * change) * deltaTime;
  velocity = (velocity - omega * temp) * decay;
  float output = target + (change + temp) * decay;
  // Never overshoot the target.
  if ((target - current > 0.0f) == (output > target)) {
    output = target;
    // Speed left over would carry the content past the target in the next frame.
    velocity = 0.0f;
  }
  return output;
}

}  // namespace

RectTransform* ScrollRect::viewRect() const {
  if (RectTransform* v = viewport.get()) return v;
  return getComponent<RectTransform>();
}

ScrollRect::Bounds ScrollRect::viewBounds() const {
  const RectTransform* view = viewRect();
  if (!view) return {};
  const Rect r = view->rect();
  return {{r.x, r.y}, {r.x + r.width, r.y + r.height}};
}

ScrollRect::Bounds ScrollRect::contentBounds() const {
  const RectTransform* view = viewRect();
  const RectTransform* c = content.get();
  if (!view || !c) return {};
  const glm::mat4 toView = view->transform().worldToLocal() * c->transform().localToWorld();
  const Rect r = c->rect();
  // Starts inside out, so the first corner sets both ends.
  Bounds b{glm::vec2(std::numeric_limits<float>::max()), glm::vec2(std::numeric_limits<float>::lowest())};
  for (const glm::vec2 corner : {glm::vec2(r.x, r.y), glm::vec2(r.x, r.y + r.height),
                                 glm::vec2(r.x + r.width, r.y + r.height), glm::vec2(r.x + r.width, r.y)}) {
    const glm::vec2 p(toView * glm::vec4(corner, 0.0f, 1.0f));
    b.min = glm::min(b.min, p);
    b.max = glm::max(b.max, p);
  }
  // Content smaller than the view is treated as view-sized, from its pivot's side.
  const glm::vec2 viewSize = viewBounds().size();
  glm::vec2 size = b.size();
  glm::vec2 centre = (b.min + b.max) * 0.5f;
  for (int axis = 0; axis < 2; ++axis) {
    const float excess = viewSize[axis] - size[axis];
    if (excess > 0.0f) {
      // Shifts the centre so that the edge on the pivot's side stays put. Content from -100 to 0
      // with pivot 1 in a view of 300 has an excess of 200: the centre goes from -50 to -150, and
      // the bounds become -300 to 0.
      centre[axis] -= excess * (c->pivot()[axis] - 0.5f);
      size[axis] = viewSize[axis];
    }
  }
  return {centre - size * 0.5f, centre + size * 0.5f};
}

glm::vec2 ScrollRect::calculateOffset(glm::vec2 delta) const {
  glm::vec2 offset(0.0f);
  if (movementType == MovementType::Unrestricted) return offset;
  const Bounds view = viewBounds();
  const Bounds c = contentBounds();
  const glm::vec2 min = c.min + delta;
  const glm::vec2 max = c.max + delta;
  if (horizontal) {
    // contentBounds is at least as large as the view, so a gap can be open on one side only. A
    // left edge at 30 against a view starting at 0 gives -30, the move that closes it.
    if (min.x > view.min.x) {
      offset.x = view.min.x - min.x;
    } else if (max.x < view.max.x) {
      offset.x = view.max.x - max.x;
    }
  }
  if (vertical) {
    if (max.y < view.max.y) {
      offset.y = view.max.y - max.y;
    } else if (min.y > view.min.y) {
      offset.y = view.min.y - min.y;
    }
  }
  return offset;
}

glm::vec2 ScrollRect::contentPosition() const { return content ? content->anchoredPosition() : glm::vec2(0.0f); }

void ScrollRect::setContentPosition(glm::vec2 position) {
  if (!content) return;
  const glm::vec2 now = content->anchoredPosition();
  if (!horizontal) position.x = now.x;
  if (!vertical) position.y = now.y;
  // Setting the position lays out the content's whole subtree, so an unchanged one is not written.
  if (position != now) content->setAnchoredPosition(position);
}

float ScrollRect::normalized(int axis) const {
  const Bounds view = viewBounds();
  const Bounds c = contentBounds();
  const float hidden = c.size()[axis] - view.size()[axis];
  // With nothing hidden there is no range to divide by; the answer is just the side the content is
  // on.
  if (hidden <= 0.0f) return view.min[axis] > c.min[axis] ? 1.0f : 0.0f;
  return (view.min[axis] - c.min[axis]) / hidden;
}

void ScrollRect::setNormalized(float value, int axis) {
  if (!content) return;
  const Bounds view = viewBounds();
  const Bounds c = contentBounds();
  const float hidden = c.size()[axis] - view.size()[axis];
  // The inverse of normalized: with 400 hidden, a value of 0.25 puts the content's lower edge 100
  // before the view's.
  const float wantedMin = view.min[axis] - value * hidden;
  glm::vec2 position = content->anchoredPosition();
  const float moved = position[axis] + wantedMin - c.min[axis];
  // Moves of 0.01 or less are dropped, and the velocity then stays as it was.
  if (std::abs(position[axis] - moved) > 0.01f) {
    position[axis] = moved;
    content->setAnchoredPosition(position);
    velocity_[axis] = 0.0f;
  }
}

void ScrollRect::setNormalizedPosition(glm::vec2 position) {
  setNormalized(position.x, 0);
  setNormalized(position.y, 1);
}

void ScrollRect::onInitializePotentialDrag(const PointerEvent& /*event*/) { velocity_ = glm::vec2(0.0f); }

void ScrollRect::onBeginDrag(const PointerEvent& event) {
  const RectTransform* view = viewRect();
  if (!isActiveAndEnabled() || !view || !content) return;
  const auto local = view->screenToLocal(event.position);
  if (!local) return;
  // Taken in the view's units, which do not shift as the content moves under the pointer.
  pointerStart_ = *local;
  contentStart_ = contentPosition();
  dragging_ = true;
}

void ScrollRect::onDrag(const PointerEvent& event) {
  const RectTransform* view = viewRect();
  if (!dragging_ || !isActiveAndEnabled() || !view || !content) return;
  const auto local = view->screenToLocal(event.position);
  if (!local) return;
  // Counted from the start of the drag rather than the last event, so rounding and edge
  // corrections do not add up.
  glm::vec2 position = contentStart_ + (*local - pointerStart_);
  // The bounds are measured where the content is now, so the offset needs the move from there.
  const glm::vec2 offset = calculateOffset(position - contentPosition());
  position += offset;
  if (movementType == MovementType::Elastic) {
    const glm::vec2 viewSize = viewBounds().size();
    for (int axis = 0; axis < 2; ++axis) {
      // The content was just put back at the edge; this lets it out again by the resisted share.
      // Pulled 100 past in a view of 100, it shows about 35 past.
      if (offset[axis] != 0.0f) position[axis] -= rubberDelta(offset[axis], viewSize[axis]);
    }
  }
  setContentPosition(position);
}

// The velocity is kept, and lateUpdate glides on with it from the next frame without a drag.
void ScrollRect::onEndDrag(const PointerEvent& /*event*/) { dragging_ = false; }

void ScrollRect::lateUpdate() {
  if (!content) return;
  const float dt = engine().deltaTime();
  // A frame without time would divide by zero in the velocity measurement below.
  if (dt <= 0.0f) return;

  const glm::vec2 offset = calculateOffset(glm::vec2(0.0f));
  if (!dragging_ && (offset != glm::vec2(0.0f) || velocity_ != glm::vec2(0.0f))) {
    const glm::vec2 now = contentPosition();
    glm::vec2 position = now;
    for (int axis = 0; axis < 2; ++axis) {
      if (movementType == MovementType::Elastic && offset[axis] != 0.0f) {
        float speed = velocity_[axis];
        // The spring takes over the glide's velocity, so a flick runs past the edge a little
        // before it returns.
        position[axis] = smoothDamp(now[axis], now[axis] + offset[axis], speed, elasticity, dt);
        velocity_[axis] = std::abs(speed) < 1.0f ? 0.0f : speed;
      } else if (inertia) {
        // The power makes the loss independent of the frame rate: at 0.135, a speed of 1000 is 135
        // after one second, however many frames that took.
        velocity_[axis] *= std::pow(decelerationRate, dt);
        if (std::abs(velocity_[axis]) < 1.0f) velocity_[axis] = 0.0f;
        position[axis] += velocity_[axis] * dt;
      } else {
        velocity_[axis] = 0.0f;
      }
    }
    // Corrects the move before it is written, so the content is not shown past the edge even for
    // one frame.
    if (movementType == MovementType::Clamped) position += calculateOffset(position - now);
    setContentPosition(position);
  }

  const glm::vec2 position = contentPosition();
  if (dragging_ && inertia) {
    const glm::vec2 measured = (position - previousPosition_) / dt;
    // Blends over about a tenth of a second: a frame of 1/60 s takes one sixth of the new
    // measurement. A finger that rests before lifting thus brings the velocity down, and no flick
    // follows.
    velocity_ = glm::mix(velocity_, measured, std::min(1.0f, dt * 10.0f));
  }
  const Bounds view = viewBounds();
  const Bounds c = contentBounds();
  if (view != previousView_ || c != previousContent_ || position != previousPosition_) {
    // Stored before the call, so a move made by a listener counts as a change in the next frame.
    previousView_ = view;
    previousContent_ = c;
    previousPosition_ = position;
    onValueChanged.invoke(normalizedPosition());
  }
}

}  // namespace bloc
