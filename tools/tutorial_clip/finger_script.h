#pragma once
// The injected finger's path through the clip, as keys in time. A key's place is asked for
// only when the finger sets off toward it, so the path follows the game as it goes: the next
// part's button after the strip has closed up, the hint of the part after.

#include <cstddef>
#include <functional>
#include <glm/vec2.hpp>
#include <optional>
#include <vector>

#include "finger_marker.h"

namespace bloc {

struct FingerKey {
  float at;                          // seconds from the start of the clip
  std::function<glm::vec2()> where;  // screen pixels, bottom-left origin
  bool down;                         // touching the screen from this key to the next
  float shown;                       // how much of the marker shows here
};

// A press: when and where the finger went down.
struct FingerPress {
  float at;
  glm::vec2 where;
};

class FingerScript {
 public:
  // Keys in order of time, at least one.
  explicit FingerScript(std::vector<FingerKey> keys);

  // Moves the finger on to `t` (never back), telling Input what a touch screen would: down,
  // moves while down, up. Call it between frames.
  FingerPose advance(float t);
  const std::optional<FingerPress>& lastPress() const { return lastPress_; }

 private:
  glm::vec2 place(std::size_t key);
  void arrive(std::size_t key);

  std::vector<FingerKey> keys_;
  std::vector<std::optional<glm::vec2>> places_;
  std::size_t next_ = 0;  // the key the finger heads for; keys_.size() once it is through
  bool down_ = false;
  glm::vec2 sent_{0.0f};
  std::optional<FingerPress> lastPress_;
};

}  // namespace bloc
