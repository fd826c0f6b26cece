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
#include "level_text_bench.h"

namespace {

using bloc::level_text_bench::levelText;

void ReadLevel(benchmark::State& state) {
  const std::string& text = levelText();
  const bloc::LevelCheck check = bloc::level_text_bench::meshCheck();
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

void BareParse(benchmark::State& state) {
  const std::string& text = levelText();
  bloc::level_text_bench::timeBareParse(state);
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * text.size()));
}
BENCHMARK(BareParse)->Repetitions(9);

bloc::level_text_bench::PairedFigures paired;

void ReadInPairs(benchmark::State& state) {
  paired = bloc::level_text_bench::timeReadInPairs(state);
  state.counters["read_us"] = paired.readMicros;
  state.counters["bare_us"] = paired.bareMicros;
  state.counters["ratio"] = paired.ratio;
}
BENCHMARK(ReadInPairs)->MinTime(1.0);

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
    if (paired.pairs > 0) {
      std::printf("read / bare parse in %zu pairs (median of the pairs) = %.2f, aim: at most 2\n",
                  paired.pairs, paired.ratio);
    }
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
  using namespace bloc::level_text_bench;
  std::printf("level: %d groups, %d parts, %d colours, %zu bytes of JSON\n", kGroups,
              kGroups * kPartsPerGroup, kColours, levelText().size());
  RatioReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  benchmark::Shutdown();
  return 0;
}
