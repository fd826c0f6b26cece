#pragma once
// Where a component sits in the renderer's list of things to draw. A copied component is not in
// the list until it is enabled itself, so copies start with no slot.

#include <cstddef>
#include <cstdint>

namespace bloc {

class LiveSlot {
 public:
  LiveSlot() = default;
  LiveSlot(const LiveSlot&) {}
  LiveSlot& operator=(const LiveSlot&) { return *this; }

  std::size_t index = SIZE_MAX;
};

}  // namespace bloc
