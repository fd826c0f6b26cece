// Durable preference writes per second: every set call waits for its data to reach the disk.

#include <benchmark/benchmark.h>
#include <unistd.h>

#include <filesystem>
#include <string>

#include "platform/io/preference_store.h"

namespace {

namespace fs = std::filesystem;

// A store in a fresh temporary folder, removed afterwards.
class TempStore {
 public:
  TempStore() : folder_(fs::temp_directory_path() / ("bloc-prefs-bench-" + std::to_string(::getpid()))) {
    fs::remove_all(folder_);
    fs::create_directories(folder_);
    store_ = bloc::PreferenceStore::open(folder_ / "prefs.db");
  }
  ~TempStore() {
    store_.reset();
    std::error_code ignored;
    fs::remove_all(folder_, ignored);
  }
  bloc::PreferenceStore& operator*() { return *store_; }

 private:
  fs::path folder_;
  std::unique_ptr<bloc::PreferenceStore> store_;
};

void BM_SetInt(benchmark::State& state) {
  TempStore store;
  int32_t value = 0;
  for (auto _ : state) {
    if (!(*store).setInt("TotalStars", ++value)) state.SkipWithError("write failed");
  }
  state.SetItemsProcessed(state.iterations());
}
// Real time: a durable write mostly waits for the disk, which CPU time would not count.
BENCHMARK(BM_SetInt)->UseRealTime();

// Finishing a level saves its progress text and its completion fraction together.
void BM_SetLevelProgress(benchmark::State& state) {
  TempStore store;
  float fraction = 0.0f;
  for (auto _ : state) {
    fraction += 0.001f;
    if (!(*store).setString("S0-7", "3,12") || !(*store).setFloat("P0-7", fraction)) {
      state.SkipWithError("write failed");
    }
  }
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_SetLevelProgress)->UseRealTime();

}  // namespace

BENCHMARK_MAIN();
