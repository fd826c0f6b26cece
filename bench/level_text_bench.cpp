/*
 * Makes a synthetic level and measures reading it against a bare simdjson parse and walk. The text
 * is generated from a fixed seed, so every run measures the same bytes, and it is built once and
 * shared. The benchmarks fetch it before their timed loops, which keeps its making out of the
 * figures. The paired benchmark times both jobs in each iteration and compares them there.
 */
#include "level_text_bench.h"

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <vector>

#include "level/triple.h"

namespace bloc::level_text_bench {
namespace {

// Pseudo-random numbers that depend only on how many were drawn before, so adding or moving a draw
// changes the rest of the level.
class Sequence {
 public:
  uint32_t next() { return state_ = state_ * 1664525u + 1013904223u; }
  float between(float low, float high) {
    // The top 24 bits fit a float exactly. Half of the range, 8388608, gives 0.5, so -5 to 5
    // yields 0.
    return low + (high - low) * static_cast<float>(next() >> 8) / 16777216.0f;
  }
  glm::vec3 triple(float low, float high) {
    // Braces evaluate from left to right, which fixes which draw becomes x, y and z.
    return {between(low, high), between(low, high), between(low, high)};
  }

 private:
  uint32_t state_ = 12345;
};

// Takes a copy because nth_element reorders it. An even count gives the upper middle: 1, 2, 3, 4
// yields 3.
double median(std::vector<double> values) {
  if (values.empty()) return 0;
  std::nth_element(values.begin(), values.begin() + values.size() / 2, values.end());
  return values[values.size() / 2];
}

std::string makeLevel() {
  Sequence seq;
  Model model;
  model.boundaries =
      formatBoundaries({seq.triple(-9, 9), seq.triple(-9, 9), seq.triple(-9, 9), seq.triple(-9, 9)});
  model.pos = formatTriple({0, 0, 0});
  model.rot = formatTriple({0, 45, 0});
  model.sca = formatTriple({1, 1, 1});
  for (int i = 0; i < kColours; ++i) model.col.push_back(formatColour(seq.triple(0, 1)));
  for (int g = 0; g < kGroups; ++g) {
    Parent& group = model.parent.emplace_back();
    group.pos = formatTriple(seq.triple(-5, 5));
    for (int p = 0; p < kPartsPerGroup; ++p) {
      // One of 0, 90, 180 or 270 degrees.
      float turn = 90.0f * static_cast<float>(seq.next() % 4);
      group.child.push_back(
          {formatTriple(seq.triple(-5, 5)), formatTriple({0, turn, 0}), formatTriple(seq.triple(0.5f, 1.5f)),
           static_cast<int32_t>(seq.next() % kColours), static_cast<int32_t>(seq.next() % kMeshes)});
    }
  }
  return writeLevel(model);
}

}  // namespace

const std::string& levelText() {
  static const std::string text = makeLevel();
  return text;
}

LevelCheck meshCheck() {
  return {[](int32_t mesh) { return mesh >= 0 && mesh < kMeshes; }};
}

// Touches each key and value in the tree, so that the parsed contents are really read. The sum has
// no meaning of its own: {"ab": [1, "xyz"]} gives 2 + 1 + 3 = 6.
std::size_t walk(simdjson::dom::element value) {
  using simdjson::dom::element_type;
  switch (value.type()) {
    case element_type::OBJECT: {
      std::size_t sum = 0;
      for (auto [key, field] : simdjson::dom::object(value)) sum += key.size() + walk(field);
      return sum;
    }
    case element_type::ARRAY: {
      std::size_t sum = 0;
      for (simdjson::dom::element entry : simdjson::dom::array(value)) sum += walk(entry);
      return sum;
    }
    case element_type::STRING:
      return std::string_view(value).size();
    case element_type::INT64:
      return static_cast<std::size_t>(int64_t(value));
    case element_type::UINT64:
      return static_cast<std::size_t>(uint64_t(value));
    case element_type::DOUBLE:
      return static_cast<std::size_t>(double(value));
    case element_type::BOOL:
      return bool(value) ? 1 : 0;
    case element_type::NULL_VALUE:
      return 0;
  }
  return 0;
}

void timeBareParse(benchmark::State& state) {
  const std::string& text = levelText();
  // Kept outside the loop so that its buffers are reused between iterations.
  simdjson::dom::parser parser;
  for (auto _ : state) {
    simdjson::dom::element root;
    if (parser.parse(text.data(), text.size()).get(root)) {
      state.SkipWithError("simdjson refused the level");
      break;
    }
    // The sum must be used, or the compiler could drop the walk.
    benchmark::DoNotOptimize(walk(root));
  }
}

PairedFigures timeReadInPairs(benchmark::State& state) {
  using Clock = std::chrono::steady_clock;
  const auto micros = [](Clock::duration d) { return std::chrono::duration<double, std::micro>(d).count(); };
  const std::string& text = levelText();
  const LevelCheck check = meshCheck();
  simdjson::dom::parser parser;
  std::vector<double> reads, bares, ratios;
  for (auto _ : state) {
    // The level is destroyed at the end of this block, before the clock is read, so freeing it
    // counts as reading time.
    const Clock::time_point start = Clock::now();
    {
      Result<Model> level = parseLevel(text, "bench.json", check);
      if (!level) {
        state.SkipWithError(level.error().c_str());
        break;
      }
      benchmark::DoNotOptimize(level);
    }
    const Clock::time_point read = Clock::now();
    simdjson::dom::element root;
    if (parser.parse(text.data(), text.size()).get(root)) {
      state.SkipWithError("simdjson refused the level");
      break;
    }
    // The element points into the parser's memory and is valid only until its next parse.
    benchmark::DoNotOptimize(walk(root));
    const Clock::time_point bare = Clock::now();
    reads.push_back(micros(read - start));
    bares.push_back(micros(bare - read));
    // Both halves ran back to back, so a busy spell tends to slow both and disturb the ratio less.
    ratios.push_back(reads.back() / bares.back());
  }
  // The third figure is the median of the ratios, not the ratio of the two medians. With no
  // finished pair, all are 0.
  return {median(reads), median(bares), median(ratios), ratios.size()};
}

}  // namespace bloc::level_text_bench
