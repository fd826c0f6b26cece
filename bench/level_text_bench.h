#pragma once
// The level that reading is measured on, 30 groups of 100 parts, and simdjson merely walking
// its bytes, which reading is measured against: shared by level_bench and play_bench.

#include <benchmark/benchmark.h>
#include <simdjson.h>

#include <cstddef>
#include <string>

#include "level/level_file.h"

namespace bloc::level_text_bench {

inline constexpr int kGroups = 30;
inline constexpr int kPartsPerGroup = 100;
inline constexpr int kColours = 20;
inline constexpr int kMeshes = 40;

// Made once from a fixed sequence, so every run measures the same level.
const std::string& levelText();
// Meshes 0 to kMeshes - 1 exist.
LevelCheck meshCheck();
// Touches every value the way a reader must, and checks nothing.
std::size_t walk(simdjson::dom::element value);
// The bare parse of levelText() and its walk, as many times as the benchmark asks.
void timeBareParse(benchmark::State& state);

// Reading levelText() and its bare parse in turns, one of each an iteration, each timed on its
// own: a change in the machine's speed then touches both alike, which separate runs of the two
// cannot promise on a busy machine.
struct PairedFigures {
  double readMicros = 0, bareMicros = 0;  // medians
  double ratio = 0;                       // the median of the pairs' read / bare
  std::size_t pairs = 0;
};
PairedFigures timeReadInPairs(benchmark::State& state);

}  // namespace bloc::level_text_bench
