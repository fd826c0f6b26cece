/*
 * Checks that the shared generator repeats itself after the same seed, keeps to its ranges and
 * spreads points evenly through a ball. Each test sets its own seed first, so its draws are the
 * same on every run and do not depend on earlier tests.
 */
#include "platform/core/random.h"

#include <gtest/gtest.h>

#include <glm/vec3.hpp>
#include <vector>

namespace bloc {
namespace {

TEST(Random, ASeedReplaysTheSameNumbersWithinTheirRanges) {
  // Floats land at even positions and integers at odd ones, which the range checks below rely on.
  // The upper end is allowed for floats but excluded for integers.
  auto draw = [] {
    std::vector<float> values;
    for (int i = 0; i < 100; ++i) {
      values.push_back(Random::range(-2.0f, 3.0f));
      values.push_back(static_cast<float>(Random::range(0, 7)));
    }
    return values;
  };
  Random::seed(42);
  const auto first = draw();
  Random::seed(42);
  EXPECT_EQ(draw(), first);
  for (std::size_t i = 0; i < first.size(); i += 2) {
    EXPECT_GE(first[i], -2.0f);
    EXPECT_LE(first[i], 3.0f);
    EXPECT_GE(first[i + 1], 0.0f);
    EXPECT_LT(first[i + 1], 7.0f);
  }
  EXPECT_EQ(Random::range(5, 5), 5) << "an empty range gives its start";
}

TEST(Random, PointsInsideTheUnitSphereFillItEvenly) {
  Random::seed(3);
  constexpr int kDraws = 20000;
  int innerHalf = 0;  // within radius 0.5: an eighth of the ball's volume
  int upper = 0;
  glm::vec3 sum{0.0f};
  for (int i = 0; i < kDraws; ++i) {
    const glm::vec3 p = Random::insideUnitSphere();
    const float r2 = p.x * p.x + p.y * p.y + p.z * p.z;
    ASSERT_LE(r2, 1.0f);
    // Squared lengths are compared, so radius 0.5 becomes 0.25. The expected share is 0.5 cubed,
    // or 0.125; points uniform in radius would give about 0.5.
    innerHalf += r2 <= 0.25f ? 1 : 0;
    upper += p.y > 0.0f ? 1 : 0;
    sum += p;
  }
  EXPECT_NEAR(innerHalf / double(kDraws), 0.125, 0.01) << "uniform in volume, not in radius";
  EXPECT_NEAR(upper / double(kDraws), 0.5, 0.02);
  EXPECT_NEAR(sum.x / kDraws, 0.0f, 0.02f);
  EXPECT_NEAR(sum.z / kDraws, 0.0f, 0.02f);
}

}  // namespace
}  // namespace bloc
