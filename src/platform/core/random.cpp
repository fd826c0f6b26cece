#include "platform/core/random.h"

#include <cmath>
#include <random>

namespace bloc {
namespace {

std::mt19937_64& generator() {
  static std::mt19937_64 engine{std::random_device{}()};
  return engine;
}

}  // namespace

void Random::seed(std::uint64_t seed) { generator().seed(seed); }

float Random::range(float min, float max) {
  if (!(min < max)) return min;
  return std::uniform_real_distribution<float>(min, std::nextafter(max, max + 1.0f))(generator());
}

int32_t Random::range(int32_t min, int32_t max) {
  if (max <= min) return min;
  return std::uniform_int_distribution<int32_t>(min, max - 1)(generator());
}

float Random::value() { return range(0.0f, 1.0f); }

glm::vec3 Random::insideUnitSphere() {
  // Drawing from the cube and keeping what falls inside is uniform, and takes under two tries
  // on average (the ball fills 52% of the cube).
  for (;;) {
    const glm::vec3 p{range(-1.0f, 1.0f), range(-1.0f, 1.0f), range(-1.0f, 1.0f)};
    if (p.x * p.x + p.y * p.y + p.z * p.z <= 1.0f) return p;
  }
}

}  // namespace bloc
