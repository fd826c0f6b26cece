#pragma once
// One finger on the screen as game code sees it during a frame.

#include <cstdint>
#include <glm/vec2.hpp>

namespace bloc {

// Began on the frame of touch-down; then Moved when the position differs from the last frame's,
// Stationary when it does not; Ended or Canceled on the frame of touch-up. The frame after
// that the touch is gone.
enum class TouchPhase { Began, Moved, Stationary, Ended, Canceled };

struct Touch {
  // Small and stable: the lowest id no other touch holds, kept until the touch is gone.
  int32_t fingerId = 0;
  glm::vec2 position{0.0f};       // pixels, bottom-left origin, y up
  glm::vec2 deltaPosition{0.0f};  // movement since the last frame; zero on Began
  TouchPhase phase = TouchPhase::Began;
};

inline bool isFinished(TouchPhase phase) {
  return phase == TouchPhase::Ended || phase == TouchPhase::Canceled;
}

}  // namespace bloc
