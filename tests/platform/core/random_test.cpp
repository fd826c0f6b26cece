#include <gtest/gtest.h>

#include <vector>

#include "platform/core/random.h"

namespace bloc {
namespace {

TEST(Random, ASeedReplaysTheSameNumbersWithinTheirRanges) {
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

}  // namespace
}  // namespace bloc
