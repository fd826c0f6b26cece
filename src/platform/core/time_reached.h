#pragma once

#include <cmath>

namespace bloc {

// Frame times are sums of steps and game code gives times as floats: a wait of 0.1 s must not
// miss its frame because five steps of 0.02 add up to a hair less.
inline bool timeReached(double now, double target) {
  return now + 1e-6 + std::abs(target) * 1.2e-7 >= target;
}

}  // namespace bloc
