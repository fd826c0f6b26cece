#pragma once
// Turns finger downs, moves and ups that arrive between frames into each frame's touches with
// phases and deltas. Every finger is seen for at least one frame in each phase it goes through:
// a down and up between two frames is Began in one frame and Ended in the next.

#include <cstdint>
#include <glm/vec2.hpp>
#include <span>
#include <vector>

#include "platform/input/touch.h"

namespace bloc {

// Where a finger comes from: a real finger (by the device's id), the mouse, or one of the two
// fingers of the desktop gesture emulation.
struct PointerKey {
  enum class Source { Finger, Mouse, Emulated };
  Source source = Source::Finger;
  int64_t id = 0;
  bool operator==(const PointerKey&) const = default;
};

class TouchTracker {
 public:
  void down(PointerKey key, glm::vec2 position) { pending_.push_back({Op::Down, key, position}); }
  void move(PointerKey key, glm::vec2 position) { pending_.push_back({Op::Move, key, position}); }
  void up(PointerKey key, glm::vec2 position) { pending_.push_back({Op::Up, key, position}); }
  void cancel(PointerKey key, glm::vec2 position) { pending_.push_back({Op::Cancel, key, position}); }

  // Drops last frame's finished touches and applies what arrived since.
  void beginFrame();
  // In order of touch-down.
  std::span<const Touch> touches() const { return touches_; }
  void clear();

 private:
  struct Op {
    enum Kind { Down, Move, Up, Cancel } kind;
    PointerKey key;
    glm::vec2 position;
  };
  struct Record {
    PointerKey key;
    Touch touch;
    glm::vec2 lastFramePosition{0.0f};
    bool beganThisFrame = false;
  };

  // False if the op has to wait for the next frame.
  bool apply(const Op& op);
  Record* find(PointerKey key);
  int32_t freeFingerId() const;

  std::vector<Op> pending_;
  std::vector<Record> records_;
  std::vector<Touch> touches_;
};

}  // namespace bloc
