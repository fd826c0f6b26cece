#pragma once
// Held state of a few buttons or keys with this frame's down and up edges. A press and release
// between two frames is down in one frame and up in the next, so no press goes unseen.

#include <cstddef>
#include <vector>

namespace bloc {

class ButtonEdges {
 public:
  explicit ButtonEdges(std::size_t count) : held_(count), down_(count), up_(count) {}

  void press(std::size_t button) { pending_.push_back({button, true}); }
  void release(std::size_t button) { pending_.push_back({button, false}); }

  void beginFrame();
  bool held(std::size_t button) const { return held_[button]; }
  bool down(std::size_t button) const { return down_[button]; }
  bool up(std::size_t button) const { return up_[button]; }
  void clear();

 private:
  struct Change {
    std::size_t button;
    bool pressed;
  };

  std::vector<Change> pending_;
  std::vector<bool> held_;
  std::vector<bool> down_;
  std::vector<bool> up_;
};

}  // namespace bloc
