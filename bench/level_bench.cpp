// How long reading a level takes next to simdjson merely walking the same bytes. The reader
// runs at every play-scene start; the aim is to stay within twice the bare walk.

#include <benchmark/benchmark.h>
#include <simdjson.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <map>
#include <string>
#include <vector>

#include "level/level_file.h"
#include "level/triple.h"

namespace {

constexpr int kGroups = 30;
constexpr int kPartsPerGroup = 100;
constexpr int kColours = 20;
constexpr int kMeshes = 40;

// A fixed sequence, so every run measures the same level.
class Sequence {
 public:
  uint32_t next() { return state_ = state_ * 1664525u + 1013904223u; }
  float between(float low, float high) {
    return low + (high - low) * static_cast<float>(next() >> 8) / 16777216.0f;
  }
  glm::vec3 triple(float low, float high) {
    return {between(low, high), between(low, high), between(low, high)};
  }

 private:
  uint32_t state_ = 12345;
};

std::string makeLevel() {
  Sequence seq;
  bloc::Model model;
  model.boundaries =
      bloc::formatBoundaries({seq.triple(-9, 9), seq.triple(-9, 9), seq.triple(-9, 9), seq.triple(-9, 9)});
  model.pos = bloc::formatTriple({0, 0, 0});
  model.rot = bloc::formatTriple({0, 45, 0});
  model.sca = bloc::formatTriple({1, 1, 1});
  for (int i = 0; i < kColours; ++i) model.col.push_back(bloc::formatColour(seq.triple(0, 1)));
  for (int g = 0; g < kGroups; ++g) {
    bloc::Parent& group = model.parent.emplace_back();
    group.pos = bloc::formatTriple(seq.triple(-5, 5));
    for (int p = 0; p < kPartsPerGroup; ++p) {
      float turn = 90.0f * static_cast<float>(seq.next() % 4);
      group.child.push_back({bloc::formatTriple(seq.triple(-5, 5)), bloc::formatTriple({0, turn, 0}),
                             bloc::formatTriple(seq.triple(0.5f, 1.5f)),
                             static_cast<int32_t>(seq.next() % kColours),
                             static_cast<int32_t>(seq.next() % kMeshes)});
    }
  }
  return bloc::writeLevel(model);
}

const std::string& levelText() {
  static const std::string text = makeLevel();
  return text;
}

void ReadLevel(benchmark::State& state) {
  const std::string& text = levelText();
  bloc::LevelCheck check{[](int32_t mesh) { return mesh >= 0 && mesh < kMeshes; }};
  for (auto _ : state) {
    bloc::Result<bloc::Model> level = bloc::parseLevel(text, "bench.json", check);
    if (!level.ok()) {
      state.SkipWithError(level.error().c_str());
      break;
    }
    benchmark::DoNotOptimize(level);
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * text.size()));
}
BENCHMARK(ReadLevel)->Repetitions(9);

// Touches every value the way a reader must, and checks nothing.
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

void BareParse(benchmark::State& state) {
  const std::string& text = levelText();
  simdjson::dom::parser parser;
  for (auto _ : state) {
    simdjson::dom::element root;
    if (parser.parse(text.data(), text.size()).get(root)) {
      state.SkipWithError("simdjson refused the level");
      break;
    }
    benchmark::DoNotOptimize(walk(root));
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * text.size()));
}
BENCHMARK(BareParse)->Repetitions(9);

// Prints how many times longer reading takes than the bare parse, from the median of each
// one's repetitions: the machine may be busy with other work, and the median shrugs that off.
class RatioReporter : public benchmark::ConsoleReporter {
 public:
  void ReportRuns(const std::vector<Run>& runs) override {
    for (const Run& run : runs) {
      if (run.run_type == Run::RT_Iteration && !run.error_occurred) {
        times_[run.run_name.function_name].push_back(run.GetAdjustedRealTime());
      }
    }
    ConsoleReporter::ReportRuns(runs);
  }

  void Finalize() override {
    ConsoleReporter::Finalize();
    double read = median("ReadLevel"), bare = median("BareParse");
    if (read > 0 && bare > 0)
      std::printf("ReadLevel / BareParse (medians) = %.2f, aim: at most 2\n", read / bare);
  }

 private:
  double median(const std::string& name) {
    std::vector<double>& times = times_[name];
    if (times.empty()) return 0;
    std::nth_element(times.begin(), times.begin() + times.size() / 2, times.end());
    return times[times.size() / 2];
  }

  std::map<std::string, std::vector<double>> times_;
};

}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  std::printf("level: %d groups, %d parts, %d colours, %zu bytes of JSON\n", kGroups,
              kGroups * kPartsPerGroup, kColours, levelText().size());
  RatioReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  benchmark::Shutdown();
  return 0;
}
