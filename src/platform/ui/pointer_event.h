#pragma once
// What the event system tells widgets about the pointer, and the interfaces through which
// components hear it. A component takes part by deriving from an interface as well as from
// Component; events go to the object under the pointer, or to its nearest ancestor that has a
// component taking them, and there to every such component of that object, in component order.

#include <cstdint>

#include <glm/vec2.hpp>

#include "platform/core/ref.h"

namespace bloc {

class SceneObject;

struct PointerEvent {
  int32_t pointerId = 0;
  glm::vec2 position{0.0f};       // screen pixels, bottom-left origin
  glm::vec2 delta{0.0f};          // movement since the last frame
  glm::vec2 pressPosition{0.0f};  // where the pointer went down
  bool dragging = false;
  Ref<SceneObject> pressed;  // the object that took the press, if any
};

class PointerDownHandler {
 public:
  virtual ~PointerDownHandler() = default;
  virtual void onPointerDown(const PointerEvent& event) = 0;
};

class PointerUpHandler {
 public:
  virtual ~PointerUpHandler() = default;
  virtual void onPointerUp(const PointerEvent& event) = 0;
};

// Pointer down and up on the same object, without a drag between.
class PointerClickHandler {
 public:
  virtual ~PointerClickHandler() = default;
  virtual void onPointerClick(const PointerEvent& event) = 0;
};

// A drag begins once the pointer has moved the drag threshold from where it went down; drag
// events follow on every frame the pointer moves, and the end comes when it lifts.
class DragHandler {
 public:
  virtual ~DragHandler() = default;
  // The pointer went down over the handler: a drag may follow.
  virtual void onInitializePotentialDrag(const PointerEvent& /*event*/) {}
  virtual void onBeginDrag(const PointerEvent& /*event*/) {}
  virtual void onDrag(const PointerEvent& /*event*/) {}
  virtual void onEndDrag(const PointerEvent& /*event*/) {}
};

}  // namespace bloc
