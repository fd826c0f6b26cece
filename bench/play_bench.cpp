// The play scene with big models: building a model from its level against reading the level
// file, and frames of the scene while playing the first group and with the model finished
// (draw calls, vertices, CPU time), for the largest shipped model, a model of about 10,000
// parts imported from a .vox file at start (../shared/vox/teapot.vox beside the checkout, else
// a dome made here) and a model whose first group is one layer of 1,681 parts; then the worst
// shipped model by vertices, the peak memory of the largest models, reading a level against
// simdjson's bare parse, and the game's time to its first frame. It ends with every figure
// against its target in one table; nothing fails on timing.
// A frame's CPU time is the main thread's: update and render, with the software rasteriser's
// vertex work, which runs in the caller; its pixel work runs in threads and shows in real time.
//
//   play_bench [--quick] [--mirror-floor] [--plain-look] [--unmerged] [--dome] [benchmark flags]
//
// --dome makes the big model here (one voxel a part) even when the .vox file is there.
// --unmerged draws the finished model part by part, as it was drawn before its still groups
// merged into a few meshes, to compare the two.
// --quick imports small models, settles the scene for less time and visits a few shipped
// models only: the CTest smoke run, which checks that the figures can still be taken.

#include <benchmark/benchmark.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <map>
#include <optional>
#include <string>
#include <thread>
#include <tuple>
#include <vector>

#include "authoring/editor_commands.h"
#include "authoring/vox_import.h"
#include "bench_models.h"
#include "first_frame_timer.h"
#include "gles_reference.h"
#include "level/global_values.h"
#include "level_text_bench.h"
#include "platform/core/engine.h"
#include "platform/core/log.h"
#include "platform/input/input.h"
#include "platform/io/data_folders.h"
#include "platform/io/preference_store.h"
#include "platform/io/prefs.h"
#include "platform/io/resources.h"
#include "platform/render/headless.h"
#include "platform/render/merged_meshes.h"
#include "play/game_manager.h"
#include "play/shapes.h"
#include "play_bench_scene.h"

namespace {

namespace fs = std::filesystem;
using bloc::Engine;
using bloc::play_bench::Level;
using bloc::play_bench::openPlayScene;
using bloc::play_bench::processStatusKb;
using bloc::play_bench::setProgress;
using bloc::play_bench::setUpEngine;

constexpr int kWidth = 540;  // the game window's size
constexpr int kHeight = 960;
constexpr int32_t kShippedCategory = 0;
constexpr int32_t kImportedCategory = 1;  // beside the shipped levels, never among them
constexpr int32_t kMissingCategory = 9;   // no level file: the scene refuses and builds nothing
constexpr int32_t kPlateCategory = 2;
constexpr double kBuildOverReadTarget = 5.0;
constexpr int64_t kVertexTarget = 175000;
constexpr double kMemoryTargetMb = 150.0;
constexpr double kFinishedFrameTargetMs = 1000.0 / 60.0;
constexpr double kReadOverParseTarget = 2.0;
constexpr double kFirstFrameTargetSeconds = 0.30;
constexpr double kPlayingFrameCpuTargetMs = 5.0;
constexpr int kPlateSide = 41;  // a first group of 41 x 41 parts
#if defined(__SANITIZE_ADDRESS__)
constexpr bool kSanitized = true;
#else
constexpr bool kSanitized = false;
#endif

struct Settings {
  bool quick = false;
  fs::path vox = fs::path(BLOC_BENCH_VOX_DIR) / "teapot.vox";
  int domeRadius = 35;  // in place of the .vox file: about 10,000 parts of one voxel
  bloc::VoxImportOptions import;
  int plateSide = kPlateSide;
  double settleSeconds = 1.0;  // the hint has grown in; the finished model has flown together
  int shippedStride = 1;       // every shipped model, or every n-th and the last
  int firstFrameRuns = 7;
  bool mirrorFloor = false;  // a mirror under the model, to see what one would cost in play
  bool plainLook = false;    // without the shadow, the edge lines and the sky-and-ground light
  bool unmerged = false;     // the finished model part by part, as before it merged its meshes
  bool dome = false;         // the dome made here even when the .vox file is there
};

struct Memory {
  bool measured = false;
  double peakAboveContextMb = 0.0;  // VmHWM after the model, less VmRSS of the empty context
  double rssAboveContextMb = 0.0;
};

struct FrameFigures {
  bloc::RenderStats stats;
  bloc::play_bench::SceneCounts counts;
  double referenceMs = 0.0;  // the bare GLES program's real time for the same draws; 0 if not taken
  int referenceDrawCalls = 0;
  std::size_t mergedParts = 0;  // drawn through the finished model's merged meshes
  std::size_t hiddenTriangles = 0;
};

// The real time a frame of the bare GLES program takes for the draws of `engine`'s scene.
std::pair<double, int> referenceFrame(const Engine& engine) {
  auto reference = bloc::GlesReference::record(engine, kWidth, kHeight);
  if (!reference) return {0.0, 0};
  constexpr int kFrames = 20;
  (*reference)->drawFrame();  // uploads settle
  const auto start = std::chrono::steady_clock::now();
  for (int i = 0; i < kFrames; ++i) (*reference)->drawFrame();
  const double ms =
      std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
  return {ms / kFrames, (*reference)->drawCalls()};
}

struct ShippedFigures {
  int visited = 0;
  std::vector<int32_t> overTarget;  // model numbers
  int32_t worstModel = -1;
  bloc::RenderStats worst;
};

Settings settings;
std::vector<Level> shipped;
Level largest;
Level imported;
Level plate;
bloc::first_frame_timer::Timing firstFrame;
std::string firstFrameProblem;
std::map<std::string, FrameFigures> frames;
ShippedFigures shippedFigures;

const char* stateName(bool finished) { return finished ? "finished" : "playing"; }

std::string benchmarkName(const char* what, const Level& level, bool finished) {
  return std::string(what) + "/" + level.label + "/" + stateName(finished);
}

void ReadLevel(benchmark::State& state, const Level* level) {
  const bloc::LevelCheck check = bloc::play_bench::shapeCheck();
  for (auto _ : state) {
    bloc::Result<bloc::Model> read = bloc::readLevelFile(level->file, check);
    if (!read) {
      state.SkipWithError(read.error().c_str());
      break;
    }
    benchmark::DoNotOptimize(read);
  }
  state.counters["parts"] = static_cast<double>(level->parts);
}

// The reader's figure on its own level of 3,000 parts, against simdjson merely walking it.
void ReadLevelText(benchmark::State& state) {
  const std::string& text = bloc::level_text_bench::levelText();
  const bloc::LevelCheck check = bloc::level_text_bench::meshCheck();
  for (auto _ : state) {
    bloc::Result<bloc::Model> level = bloc::parseLevel(text, "bench.json", check);
    if (!level) {
      state.SkipWithError(level.error().c_str());
      break;
    }
    benchmark::DoNotOptimize(level);
  }
}

void BareParseText(benchmark::State& state) { bloc::level_text_bench::timeBareParse(state); }

// The same two in turns, each pair timed together: the table's figure, since a change in the
// machine's load between two runs cannot tilt it.
bloc::level_text_bench::PairedFigures readInPairs;
void ReadInPairs(benchmark::State& state) { readInPairs = bloc::level_text_bench::timeReadInPairs(state); }

// Times modelCreationFromJSON alone, file reading included, from the state a scene start
// builds in. Each iteration first opens the play scene, untimed, on a category without a level
// file: the controller refuses before touching anything, so the scene is whole and nothing is
// built. Then, timed, the same controller builds the real model. The next untimed open tears
// the model down, so neither scene set-up nor teardown counts. Playing the first group builds
// that group only (later groups are made when reached); a finished model builds every part.
void BuildModel(benchmark::State& state, const Level* level, bool finished) {
  Engine engine;
  setUpEngine(engine);
  bloc::Input::setScreenSize(kWidth, kHeight);
  setProgress(*level, finished);
  for (auto _ : state) {
    state.PauseTiming();
    bloc::GameManager* game = openPlayScene(engine, kMissingCategory, 0);
    if (!game || game->isPlayable()) {
      state.SkipWithError("the scene without a level did not stay empty");
      break;
    }
    bloc::GlobalValues::currentCategory = level->category;
    bloc::GlobalValues::currentModel = level->model;
    bloc::Log::clear();
    state.ResumeTiming();
    game->modelCreationFromJSON();
    state.PauseTiming();
    if (!game->isPlayable()) {
      state.SkipWithError(("not built: " + bloc::play_bench::lastLogLine()).c_str());
      break;
    }
    state.ResumeTiming();
  }
  state.counters["parts"] = static_cast<double>(level->parts);
}

// A hidden display that draws `engine`, set up for the play scene; none, and the benchmark
// skipped, without a display.
std::unique_ptr<bloc::HeadlessRenderer> drawnEngine(benchmark::State& state, Engine& engine) {
  auto headless = bloc::HeadlessRenderer::open(kWidth, kHeight);
  if (!headless) {
    state.SkipWithError(headless.error().c_str());
    return nullptr;
  }
  setUpEngine(engine);
  (*headless)->attach(engine);
  return std::move(*headless);
}

// One frame, update and drawing, of the settled scene; the figures are those of the last one.
void Frame(benchmark::State& state, const Level* level, bool finished) {
  // The display outlives the engine, whose meshes give their GPU copies back to it.
  std::unique_ptr<bloc::HeadlessRenderer> headless;
  Engine engine;
  headless = drawnEngine(state, engine);
  if (!headless) return;
  bloc::Renderer& renderer = headless->renderer();
  setProgress(*level, finished);
  bloc::GameManager* game = openPlayScene(engine, level->category, level->model);
  if (!game || !game->isPlayable()) {
    state.SkipWithError(("not built: " + bloc::play_bench::lastLogLine()).c_str());
    return;
  }
  if (settings.mirrorFloor) bloc::play_bench::addMirrorFloor(engine);
  if (settings.plainLook) bloc::play_bench::plainLook(engine, *game);
  if (settings.unmerged) bloc::play_bench::drawUnmerged(*game);
  engine.advance(settings.settleSeconds);
  for (auto _ : state) {
    engine.frame(engine.fixedStep());
    // Waits for the rasteriser, so each frame's drawing is inside its own iteration.
    benchmark::DoNotOptimize(renderer.readPixels({0, 0, 1, 1}));
  }
  FrameFigures& figures = frames[benchmarkName("Frame", *level, finished)];
  figures = {renderer.stats(), bloc::play_bench::countNeededBatches(engine)};
  if (const auto* merged = game->character->getComponent<bloc::MergedMeshes>()) {
    figures.mergedParts = merged->mergedRenderers();
    figures.hiddenTriangles = merged->hiddenTriangles();
  }
  std::tie(figures.referenceMs, figures.referenceDrawCalls) = referenceFrame(engine);
  state.counters["drawCalls"] = figures.stats.drawCalls;
  state.counters["pairs"] = figures.counts.pairs;
  state.counters["uiBatches"] = figures.counts.uiBatches;
  state.counters["vertices"] = static_cast<double>(figures.stats.vertices);
  state.counters["indices"] = static_cast<double>(figures.stats.indices);
  state.counters["instances"] = figures.stats.instances;
  // The part strip's cards that exist as widgets: those on view, whatever the group's size.
  state.counters["cards"] = static_cast<double>(game->buttonList->childCount());
}

// Every shipped model finished, one frame each after the one that built it: the most vertices
// any of them asks for. The fireworks have hardly begun by then; they add a few thousand.
void ShippedFinished(benchmark::State& state) {
  // The display outlives the engine, whose meshes give their GPU copies back to it.
  std::unique_ptr<bloc::HeadlessRenderer> headless;
  Engine engine;
  headless = drawnEngine(state, engine);
  if (!headless) return;
  bloc::Renderer& renderer = headless->renderer();
  ShippedFigures figures;
  for (auto _ : state) {
    for (std::size_t i = 0; i < shipped.size(); ++i) {
      const bool visit = i % static_cast<std::size_t>(settings.shippedStride) == 0 || i + 1 == shipped.size();
      if (!visit) continue;
      const Level& level = shipped[i];
      setProgress(level, true);
      bloc::GameManager* game = openPlayScene(engine, level.category, level.model);
      if (!game || !game->isPlayable()) {
        state.SkipWithError((level.label + " not built: " + bloc::play_bench::lastLogLine()).c_str());
        return;
      }
      engine.frame(engine.fixedStep());
      const bloc::RenderStats& stats = renderer.stats();
      ++figures.visited;
      if (stats.vertices > kVertexTarget) figures.overTarget.push_back(level.model);
      if (stats.vertices > figures.worst.vertices) {
        figures.worst = stats;
        figures.worstModel = level.model;
      }
    }
  }
  shippedFigures = figures;
  state.counters["models"] = figures.visited;
  state.counters["worstModel"] = figures.worstModel;
  state.counters["worstVertices"] = static_cast<double>(figures.worst.vertices);
}

// In a forked child: an empty context, then the level's model built and drawn. The high-water
// mark is reset once the context is open, so it is this scene's, not the parent's.
Memory measureMemory(const Level& level, bool finished) {
  Memory memory;
  auto headless = bloc::HeadlessRenderer::open(kWidth, kHeight);
  if (!headless) return memory;
  std::ofstream("/proc/self/clear_refs") << "5";
  const long emptyRss = processStatusKb("VmRSS:");
  Engine engine;
  setUpEngine(engine);
  (*headless)->attach(engine);
  setProgress(level, finished);
  bloc::GameManager* game = openPlayScene(engine, level.category, level.model);
  if (!game || !game->isPlayable()) return memory;
  engine.advance(settings.settleSeconds);
  memory.measured = true;
  memory.peakAboveContextMb = static_cast<double>(processStatusKb("VmHWM:") - emptyRss) / 1024.0;
  memory.rssAboveContextMb = static_cast<double>(processStatusKb("VmRSS:") - emptyRss) / 1024.0;
  return memory;
}

Memory memoryInChild(const Level& level, bool finished) {
  int pipeEnds[2];
  if (pipe(pipeEnds) != 0) return {};
  std::fflush(stdout);
  std::fflush(stderr);
  const pid_t child = fork();
  if (child == 0) {
    close(pipeEnds[0]);
    const Memory memory = measureMemory(level, finished);
    const bool written = write(pipeEnds[1], &memory, sizeof memory) == static_cast<ssize_t>(sizeof memory);
    _exit(written ? 0 : 1);
  }
  close(pipeEnds[1]);
  Memory memory;
  if (child > 0) {
    if (read(pipeEnds[0], &memory, sizeof memory) != static_cast<ssize_t>(sizeof memory)) memory = {};
    waitpid(child, nullptr, 0);
  }
  close(pipeEnds[0]);
  return memory;
}

const char* verdict(bool met) { return met ? "met" : "MISSED"; }

// Memory figures: the largest shipped model playing and finished, the imported one finished.
enum MemoryCase { kLargestPlaying, kLargestFinished, kImportedFinished, kMemoryCases };
using MemoryFigures = std::array<Memory, kMemoryCases>;

// Prints as usual, keeps the times, and ends with the figures against their targets.
class PlayReporter : public benchmark::ConsoleReporter {
 public:
  // Colours only on a terminal, so logs of the smoke run stay plain text.
  explicit PlayReporter(const MemoryFigures& memory)
      : ConsoleReporter(isatty(STDOUT_FILENO) ? OO_ColorTabular : OO_Tabular), memory_(memory) {}

  void ReportRuns(const std::vector<Run>& runs) override {
    ConsoleReporter::ReportRuns(runs);
    for (const Run& run : runs) {
      if (run.error_occurred) {
        failed_ = true;
      } else if (run.run_type == Run::RT_Iteration) {
        real_[run.run_name.function_name] = run.GetAdjustedRealTime();
        cpu_[run.run_name.function_name] = run.GetAdjustedCPUTime();
        repeats_[run.run_name.function_name].push_back(run.GetAdjustedRealTime());
      }
    }
  }

  void Finalize() override {
    ConsoleReporter::Finalize();
    std::printf("\n");
    for (const Level* level : {&largest, &imported}) {
      for (const bool finished : {false, true}) printBuild(*level, finished);
    }
    for (const Level* level : {&largest, &imported}) {
      for (const bool finished : {false, true}) printFrame(*level, finished);
    }
    printFrame(plate, false);
    if (shippedFigures.visited > 0) printShipped();
    printMemory(largest, false, memory_[kLargestPlaying]);
    printMemory(largest, true, memory_[kLargestFinished]);
    printMemory(imported, true, memory_[kImportedFinished]);
    printTable();
  }

  bool failed() const { return failed_; }

 private:
  std::optional<double> real(const std::string& name) const {
    const auto found = real_.find(name);
    return found == real_.end() ? std::nullopt : std::optional(found->second);
  }
  std::optional<double> cpu(const std::string& name) const {
    const auto found = cpu_.find(name);
    return found == cpu_.end() ? std::nullopt : std::optional(found->second);
  }
  std::optional<double> median(const std::string& name) const {
    const auto found = repeats_.find(name);
    if (found == repeats_.end() || found->second.empty()) return std::nullopt;
    std::vector<double> times = found->second;
    std::nth_element(times.begin(), times.begin() + times.size() / 2, times.end());
    return times[times.size() / 2];
  }

  void printBuild(const Level& level, bool finished) {
    const auto read = real("ReadLevel/" + level.label);
    const auto build = real(benchmarkName("BuildModel", level, finished));
    if (!read || !build || *read <= 0) return;
    const double ratio = *build / *read;
    std::printf("%s %s (%zu parts, %zu groups): read %.3f ms, build %.3f ms, build / read %.2f",
                level.label.c_str(), stateName(finished), level.parts, level.groups, *read, *build, ratio);
    if (&level == &imported) {
      std::printf(" (target: at most %.0f, %s)", kBuildOverReadTarget,
                  verdict(ratio <= kBuildOverReadTarget));
    }
    std::printf("\n");
  }

  void printFrame(const Level& level, bool finished) {
    const std::string name = benchmarkName("Frame", level, finished);
    const auto figures = frames.find(name);
    const auto cpuTime = cpu(name);
    const auto realTime = real(name);
    if (figures == frames.end() || !cpuTime || !realTime) return;
    const FrameFigures& f = figures->second;
    const int needed = f.counts.pairs + f.counts.uiBatches;
    drawCallsMet_ = drawCallsMet_ && f.stats.drawCalls <= needed;
    std::printf(
        "%s %s: %d draw calls for %d (mesh, material) pairs + %d UI batches (target: at most %d, %s); "
        "%lld vertices, %lld indices",
        level.label.c_str(), stateName(finished), f.stats.drawCalls, f.counts.pairs, f.counts.uiBatches,
        needed, verdict(f.stats.drawCalls <= needed), static_cast<long long>(f.stats.vertices),
        static_cast<long long>(f.stats.indices));
    if (&level == &largest) {
      std::printf(" (target: at most %lld, %s)", static_cast<long long>(kVertexTarget),
                  verdict(f.stats.vertices <= kVertexTarget));
    }
    if (finished) {
      std::printf("; %zu parts merged, %zu triangles left out as hidden", f.mergedParts, f.hiddenTriangles);
    }
    std::printf("; CPU %.2f ms, real %.2f ms a frame", *cpuTime, *realTime);
    if (f.referenceMs > 0) {
      std::printf("; bare GLES %.2f ms for the same draws (%d calls), engine / limit %.2f", f.referenceMs,
                  f.referenceDrawCalls, *realTime / f.referenceMs);
    }
    std::printf("\n");
  }

  static void printShipped() {
    const ShippedFigures& s = shippedFigures;
    std::string over;
    for (const int32_t model : s.overTarget) over += " " + std::to_string(model);
    std::printf(
        "shipped models finished (%d visited): most vertices %lld, model %d (%lld indices, %d draw "
        "calls); %zu above %lld%s%s (target: none, %s)\n",
        s.visited, static_cast<long long>(s.worst.vertices), s.worstModel,
        static_cast<long long>(s.worst.indices), s.worst.drawCalls, s.overTarget.size(),
        static_cast<long long>(kVertexTarget), over.empty() ? "" : ":", over.c_str(),
        verdict(s.overTarget.empty()));
  }

  static void printMemory(const Level& level, bool finished, const Memory& m) {
    if (!m.measured) {
      std::printf("memory, %s %s: not measured\n", level.label.c_str(), stateName(finished));
      return;
    }
    std::printf(
        "memory, %s %s, above the empty GL context: peak %.1f MB, resident %.1f MB "
        "(target: peak at most %.0f MB, %s)%s\n",
        level.label.c_str(), stateName(finished), m.peakAboveContextMb, m.rssAboveContextMb, kMemoryTargetMb,
        verdict(m.peakAboveContextMb <= kMemoryTargetMb),
        kSanitized ? "; a sanitizer build, so much more than the game's" : "");
  }

  // One line per figure of the performance targets.
  void printTable() const {
    double load[3] = {0, 0, 0};
    const bool loadKnown = getloadavg(load, 3) == 3;
    std::printf("\nTargets (real times depend on the machine's load");
    if (loadKnown)
      std::printf("; load average now %.1f on %u cores", load[0], std::thread::hardware_concurrency());
    std::printf("):\n");
    const auto row = [](const std::string& figure, const std::string& target, const std::string& now,
                        std::optional<bool> met) {
      std::printf("  %-62s %-12s %-34s %s\n", figure.c_str(), target.c_str(), now.c_str(),
                  met ? verdict(*met) : "not measured");
    };
    const auto number = [](const char* format, double value) {
      char text[64];
      std::snprintf(text, sizeof text, format, value);
      return std::string(text);
    };

    const std::string finishedName = benchmarkName("Frame", largest, true);
    const auto finishedReal = real(finishedName);
    const auto finishedFigures = frames.find(finishedName);
    const double limit = finishedFigures == frames.end() ? 0.0 : finishedFigures->second.referenceMs;
    row("finished view, " + largest.label + " (real time a frame)",
        number("<= %.1f ms", kFinishedFrameTargetMs),
        finishedReal ? number("%.2f ms", *finishedReal) +
                           (limit > 0 ? number(" (engine/GLES %.2f)", *finishedReal / limit) : "")
                     : "-",
        finishedReal ? std::optional(*finishedReal <= kFinishedFrameTargetMs) : std::nullopt);

    const auto read = median("ReadLevelText");
    const auto bare = median("BareParseText");
    const bool readKnown = read && bare && *bare > 0;
    const bool pairsKnown = readInPairs.pairs > 0;
    row("level read / bare simdjson parse, 3,000 parts (in pairs)", number("<= %.0fx", kReadOverParseTarget),
        pairsKnown ? number("%.2fx", readInPairs.ratio) +
                         (readKnown ? number(" (runs apart %.2fx)", *read / *bare) : "")
                   : "-",
        pairsKnown ? std::optional(readInPairs.ratio <= kReadOverParseTarget) : std::nullopt);

    const bool started = firstFrame.runs > 0;
    row("time to first frame, fresh data folder, headless (fastest)",
        number("<= %.2f s", kFirstFrameTargetSeconds),
        started ? number("%.3f s", firstFrame.fastest) + number(" (median %.3f s)", firstFrame.median)
                : firstFrameProblem,
        started ? std::optional(firstFrame.fastest <= kFirstFrameTargetSeconds) : std::nullopt);

    const auto playing = cpu(benchmarkName("Frame", plate, false));
    row("playing frame CPU, one group of " + std::to_string(plate.firstGroupParts) + " parts",
        number("<= %.0f ms", kPlayingFrameCpuTargetMs), playing ? number("%.2f ms", *playing) : "-",
        playing ? std::optional(*playing <= kPlayingFrameCpuTargetMs) : std::nullopt);

    const Memory& m = memory_[kImportedFinished];
    row("peak memory above an empty GL context, " + std::to_string(imported.parts) + "-part import finished",
        number("<= %.0f MB", kMemoryTargetMb), m.measured ? number("%.1f MB", m.peakAboveContextMb) : "-",
        m.measured ? std::optional(m.peakAboveContextMb <= kMemoryTargetMb) : std::nullopt);

    row("draw calls = (mesh, material) pairs + UI batches, every frame", "keep", drawCallsMet_ ? "yes" : "no",
        frames.empty() ? std::nullopt : std::optional(drawCallsMet_));

    const auto readImported = real("ReadLevel/" + imported.label);
    const auto buildImported = real(benchmarkName("BuildModel", imported, true));
    const bool buildKnown = readImported && buildImported && *readImported > 0;
    row("build / read, " + std::to_string(imported.parts) + " parts, finished",
        number("<= %.0fx", kBuildOverReadTarget),
        buildKnown ? number("%.2fx", *buildImported / *readImported) : "-",
        buildKnown ? std::optional(*buildImported / *readImported <= kBuildOverReadTarget) : std::nullopt);
  }

  MemoryFigures memory_;
  std::map<std::string, double> real_;
  std::map<std::string, double> cpu_;
  std::map<std::string, std::vector<double>> repeats_;
  bool drawCallsMet_ = true;
  bool failed_ = false;
};

// Our own flag, taken out before the benchmark library reads the rest.
void readOwnFlags(int& argc, char** argv) {
  int kept = 1;
  for (int i = 1; i < argc; ++i) {
    if (std::strcmp(argv[i], "--quick") == 0) {
      settings.quick = true;
    } else if (std::strcmp(argv[i], "--mirror-floor") == 0) {
      settings.mirrorFloor = true;
    } else if (std::strcmp(argv[i], "--plain-look") == 0) {
      settings.plainLook = true;
    } else if (std::strcmp(argv[i], "--unmerged") == 0) {
      settings.unmerged = true;
    } else if (std::strcmp(argv[i], "--dome") == 0) {
      settings.dome = true;
    } else {
      argv[kept++] = argv[i];
    }
  }
  argc = kept;
  if (settings.quick) {
    settings.vox = fs::path(BLOC_BENCH_VOX_DIR) / "obj_house6.vox";
    settings.domeRadius = 8;
    settings.plateSide = 9;
    settings.settleSeconds = 0.1;
    settings.shippedStride = 10;
    settings.firstFrameRuns = 1;
    return;
  }
  // Boxes of at most two voxels turn the teapot into about 10,000 parts.
  settings.import.maxBoxSize = 2;
  settings.import.maxGroups = 20;  // as many as the largest shipped models have
  settings.import.maxParts = 20000;
}

// Finds the largest shipped model, into `shipped` and `largest`.
bloc::Status installLevels() {
  bloc::Result<std::vector<Level>> levels =
      bloc::play_bench::installShippedLevels(BLOC_BENCH_SHIPPED, kShippedCategory);
  if (!levels) return bloc::failure(levels.error());
  shipped = std::move(*levels);
  largest = *std::ranges::max_element(shipped, {}, &Level::parts);
  largest.label = "shipped_" + std::to_string(largest.model);
  return bloc::success();
}

// The .vox model if it is there, else the dome, into `imported`; the plate into `plate`.
bloc::Status importLevels() {
  std::error_code missing;
  bloc::Result<Level> level = [&]() -> bloc::Result<Level> {
    if (!settings.dome && fs::exists(settings.vox, missing)) {
      bloc::Result<Level> read =
          bloc::play_bench::importVoxLevel(settings.vox, settings.import, kImportedCategory);
      if (!read) return bloc::failure(settings.vox.string() + ": " + read.error());
      return read;
    }
    bloc::VoxImportOptions options = settings.import;
    options.maxBoxSize = 1;
    return bloc::play_bench::importGeneratedLevel(bloc::bench_models::dome(settings.domeRadius), "dome",
                                                  options, kImportedCategory);
  }();
  if (!level) return bloc::failure(level.error());
  imported = std::move(*level);

  bloc::VoxImportOptions options;
  options.maxBoxSize = 1;  // one part a voxel: the first group is the whole bottom layer
  options.maxParts = 20000;
  bloc::Result<Level> plateLevel = bloc::play_bench::importGeneratedLevel(
      bloc::bench_models::plate(settings.plateSide), "plate", options, kPlateCategory);
  if (!plateLevel) return bloc::failure(plateLevel.error());
  plate = std::move(*plateLevel);
  return bloc::success();
}

void registerBenchmarks() {
  for (const Level* level : {&largest, &imported}) {
    benchmark::RegisterBenchmark(("ReadLevel/" + level->label).c_str(), ReadLevel, level)
        ->Unit(benchmark::kMillisecond);
    for (const bool finished : {false, true}) {
      benchmark::RegisterBenchmark(benchmarkName("BuildModel", *level, finished).c_str(), BuildModel, level,
                                   finished)
          ->Unit(benchmark::kMillisecond);
    }
  }
  // Taken in turns, so that a change in the machine's load touches both alike.
  const int repetitions = settings.quick ? 1 : 5;
  for (int i = 0; i < repetitions; ++i) {
    benchmark::RegisterBenchmark("ReadLevelText", ReadLevelText)->Unit(benchmark::kMicrosecond);
    benchmark::RegisterBenchmark("BareParseText", BareParseText)->Unit(benchmark::kMicrosecond);
  }
  benchmark::RegisterBenchmark("ReadInPairs", ReadInPairs)->Unit(benchmark::kMicrosecond);
  for (const Level* level : {&largest, &imported}) {
    for (const bool finished : {false, true}) {
      benchmark::RegisterBenchmark(benchmarkName("Frame", *level, finished).c_str(), Frame, level, finished)
          ->Unit(benchmark::kMillisecond);
    }
  }
  benchmark::RegisterBenchmark(benchmarkName("Frame", plate, false).c_str(), Frame, &plate, false)
      ->Unit(benchmark::kMillisecond);
  benchmark::RegisterBenchmark("ShippedFinished", ShippedFinished)
      ->Iterations(1)
      ->Unit(benchmark::kMillisecond);
}

}  // namespace

int main(int argc, char** argv) {
  readOwnFlags(argc, argv);
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;

  bloc::Log::setEcho(false);
  const fs::path data = fs::temp_directory_path() / ("bloc-play-bench-" + std::to_string(getpid()));
  fs::remove_all(data);
  fs::create_directories(data);
  bloc::DataFolders::configure(data);
  bloc::Prefs::use(bloc::PreferenceStore::openInMemory());
  (void)bloc::Prefs::setInt("IsUserLearning", 1);  // no tutorial panel over the model
  bloc::registerShapeResources();

  // Before anything else runs here, so that the game has the machine to itself.
  if (auto timing = bloc::first_frame_timer::timeFirstFrame(BLOC_BENCH_GAME, settings.firstFrameRuns)) {
    firstFrame = *timing;
  } else {
    firstFrameProblem = timing.error();
  }

  bloc::Status ready = installLevels();
  if (ready) ready = importLevels();
  MemoryFigures memory;
  // Before any GL context here; each child resets its high-water mark.
  if (ready) {
    memory[kLargestPlaying] = memoryInChild(largest, false);
    memory[kLargestFinished] = memoryInChild(largest, true);
    memory[kImportedFinished] = memoryInChild(imported, true);
  }
  int status = 0;
  if (!ready) {
    std::fprintf(stderr, "play_bench: %s\n", ready.error().c_str());
    status = 1;
  } else {
    std::printf("%s: the largest shipped model, %zu parts in %zu groups\n", largest.label.c_str(),
                largest.parts, largest.groups);
    std::printf("%s: %zu parts in %zu groups, %s\n", imported.label.c_str(), imported.parts, imported.groups,
                imported.label == "dome" ? "made here (no .vox file beside the checkout)" : "imported");
    std::printf("%s: %zu parts in %zu groups, %zu in the first\n", plate.label.c_str(), plate.parts,
                plate.groups, plate.firstGroupParts);
    registerBenchmarks();
    PlayReporter reporter(memory);
    benchmark::RunSpecifiedBenchmarks(&reporter);
    if (reporter.failed()) status = 1;
  }
  benchmark::Shutdown();
  bloc::Resources::clearCache();
  std::error_code ignored;
  fs::remove_all(data, ignored);
  return status;
}
