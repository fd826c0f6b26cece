#pragma once
// Random numbers for game code; tests seed them to replay a run.

#include <cstdint>
#include <glm/vec3.hpp>

namespace bloc {

class Random {
 public:
  static void seed(std::uint64_t seed);
  // A float in [min, max].
  static float range(float min, float max);
  // An integer in [min, max), like an index; `min` when the range is empty.
  static int32_t range(int32_t min, int32_t max);
  static float value();  // [0, 1]
  // A point inside the sphere of radius 1 about the origin, every place alike.
  static glm::vec3 insideUnitSphere();
};

}  // namespace bloc
