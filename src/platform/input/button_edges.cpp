#include "platform/input/button_edges.h"

#include <algorithm>

namespace bloc {

void ButtonEdges::beginFrame() {
  std::fill(down_.begin(), down_.end(), false);
  std::fill(up_.begin(), up_.end(), false);
  std::vector<Change> waiting;
  std::vector<bool> wait(held_.size());
  for (const Change& c : pending_) {
    const std::size_t b = c.button;
    // A second edge of the same button this frame waits, with everything after it.
    if (wait[b] || (c.pressed ? up_[b] : down_[b])) {
      wait[b] = true;
      waiting.push_back(c);
      continue;
    }
    if (c.pressed == held_[b]) continue;  // a repeat or a release we never saw pressed
    held_[b] = c.pressed;
    if (c.pressed) {
      down_[b] = true;
    } else {
      up_[b] = true;
    }
  }
  pending_ = std::move(waiting);
}

void ButtonEdges::clear() {
  pending_.clear();
  std::fill(held_.begin(), held_.end(), false);
  std::fill(down_.begin(), down_.end(), false);
  std::fill(up_.begin(), up_.end(), false);
}

}  // namespace bloc
