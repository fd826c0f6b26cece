#pragma once
// Rectangles in pixels, from the bottom-left corner.

#include <algorithm>

namespace bloc {

struct RectInt {
  int x = 0;
  int y = 0;
  int width = 0;
  int height = 0;

  bool empty() const { return width <= 0 || height <= 0; }
  // The overlap of both; empty (0 x 0 at the origin) when they do not overlap.
  RectInt intersection(const RectInt& other) const {
    const int left = std::max(x, other.x);
    const int bottom = std::max(y, other.y);
    const int right = std::min(x + width, other.x + other.width);
    const int top = std::min(y + height, other.y + other.height);
    if (right <= left || top <= bottom) return {};
    return {left, bottom, right - left, top - bottom};
  }
  bool operator==(const RectInt&) const = default;
};

struct Rect {
  float x = 0;
  float y = 0;
  float width = 0;
  float height = 0;
  bool operator==(const Rect&) const = default;
};

}  // namespace bloc
