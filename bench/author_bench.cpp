// Importing a player's voxel model as the game does (voxToLevel: fitted to the play budget, no
// engine) and exporting it with the authoring tool: parts produced, seconds, peak memory.
// Figures only.
//
//   author_bench [model.vox] [--runs N] [--at-limit]
//
// The model defaults to the largest sample beside the checkout. --at-limit also imports a model
// made here with as many voxels as an import takes (kMaxImportVoxels), to show what the limit
// costs.

#include <sys/resource.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "authoring/editor_commands.h"
#include "authoring/vox_level.h"
#include "platform/core/engine.h"
#include "platform/core/log.h"
#include "platform/io/resources.h"
#include "play/shapes.h"

namespace {

namespace fs = std::filesystem;

double peakMiB() {
  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);
  return static_cast<double>(usage.ru_maxrss) / 1024.0;
}

double secondsSince(std::chrono::steady_clock::time_point start) {
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

fs::path largestSample() {
  fs::path largest;
  std::uintmax_t most = 0;
  std::error_code error;
  for (const auto& entry : fs::directory_iterator(BLOC_BENCH_VOX_DIR, error)) {
    if (entry.path().extension() != ".vox" || entry.file_size(error) <= most) continue;
    most = entry.file_size(error);
    largest = entry.path();
  }
  return largest;
}

std::vector<uint8_t> bytesOf(const fs::path& file) {
  std::ifstream in(file, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

void appendInt(std::vector<uint8_t>& out, uint32_t v) {
  for (int shift = 0; shift < 32; shift += 8) out.push_back(static_cast<uint8_t>(v >> shift));
}

void appendChunk(std::vector<uint8_t>& out, const char* id, const std::vector<uint8_t>& content) {
  out.insert(out.end(), id, id + 4);
  appendInt(out, static_cast<uint32_t>(content.size()));
  appendInt(out, 0);
  out.insert(out.end(), content.begin(), content.end());
}

// A solid block of `voxels` voxels, 128 wide and deep, in eight colours scattered at random, so
// that neither boxes nor colours merge easily: the hardest model of its size.
std::vector<uint8_t> modelAtTheLimit(std::size_t voxels) {
  constexpr uint32_t side = 128;
  const uint32_t height = static_cast<uint32_t>((voxels + side * side - 1) / (side * side));
  std::vector<uint8_t> size, xyzi;
  appendInt(size, side);
  appendInt(size, side);
  appendInt(size, height);
  appendInt(xyzi, static_cast<uint32_t>(voxels));
  uint32_t noise = 12345;
  for (std::size_t i = 0; i < voxels; ++i) {
    noise = noise * 1664525u + 1013904223u;
    xyzi.push_back(static_cast<uint8_t>(i % side));
    xyzi.push_back(static_cast<uint8_t>(i / side % side));
    xyzi.push_back(static_cast<uint8_t>(i / (side * side)));
    xyzi.push_back(static_cast<uint8_t>(1 + (noise >> 29)));
  }
  std::vector<uint8_t> children;
  appendChunk(children, "SIZE", size);
  appendChunk(children, "XYZI", xyzi);
  std::vector<uint8_t> file = {'V', 'O', 'X', ' '};
  appendInt(file, 150);
  file.insert(file.end(), {'M', 'A', 'I', 'N'});
  appendInt(file, 0);
  appendInt(file, static_cast<uint32_t>(children.size()));
  file.insert(file.end(), children.begin(), children.end());
  return file;
}

// Imports as the game does, `runs` times; prints the level, the median time and the peak.
bool importAsTheGame(const std::vector<uint8_t>& bytes, const std::string& name, int runs) {
  const double before = peakMiB();
  std::vector<double> times;
  bloc::Result<bloc::VoxLevel> level = bloc::failure("not run");
  for (int run = 0; run < runs; ++run) {
    const auto start = std::chrono::steady_clock::now();
    level = bloc::voxToLevel(bytes, name);
    times.push_back(secondsSince(start));
    if (!level) {
      std::fprintf(stderr, "author_bench: %s\n", level.error().c_str());
      return false;
    }
  }
  std::ranges::sort(times);
  std::printf(
      "game import of %s (%zu bytes): %zu parts in %zu groups, %zu colours, %s; %.3f s (median of %d, "
      "fastest %.3f s); peak memory %.1f MiB (%.1f MiB before the import), level text %zu bytes\n",
      name.c_str(), bytes.size(), level->fit.parts, level->fit.groups, level->fit.colours,
      bloc::describeFit(level->fit).c_str(), times[times.size() / 2], runs, times.front(), peakMiB(), before,
      level->levelText.size());
  return true;
}

bool exportWithTheTool(const fs::path& model, bool fullDetail) {
  bloc::ExportOptions options;
  options.outputFolder = fs::temp_directory_path() / "bloc-author-bench";
  if (!fullDetail) options.fit = bloc::PlayFitOptions{};
  const auto start = std::chrono::steady_clock::now();
  bloc::Result<bloc::ExportReport> report = [&] {
    bloc::Engine engine;
    return bloc::exportAuthoringFile(engine, model, options);
  }();
  const double seconds = secondsSince(start);
  std::filesystem::remove_all(options.outputFolder);
  if (!report) {
    // Full detail may be more than a level can hold; that is a figure too.
    std::printf("tool export of %s%s: refused: %s\n", model.filename().c_str(),
                fullDetail ? " in full detail" : "", report.error().c_str());
    return !fullDetail;
  }
  std::printf("tool export of %s%s: %zu parts in %zu groups, %zu colours; %.3f s; peak memory %.1f MiB\n",
              model.filename().c_str(), fullDetail ? " in full detail" : " fitted", report->parts,
              report->groups, report->paletteSize, seconds, peakMiB());
  return true;
}

}  // namespace

int main(int argc, char** argv) {
  fs::path model;
  int runs = 5;
  bool atLimit = false;
  for (int i = 1; i < argc; ++i) {
    if (std::strcmp(argv[i], "--runs") == 0 && i + 1 < argc) {
      runs = std::max(1, std::atoi(argv[++i]));
    } else if (std::strcmp(argv[i], "--at-limit") == 0) {
      atLimit = true;
    } else {
      model = argv[i];
    }
  }
  if (model.empty()) model = largestSample();
  if (model.empty()) {
    std::fprintf(stderr, "author_bench: no model given and no sample models in %s\n", BLOC_BENCH_VOX_DIR);
    return 1;
  }
  bloc::Log::setEcho(false);
  bloc::registerShapeResources();

  // The game's import first, so that its peak is not the tool's.
  if (!importAsTheGame(bytesOf(model), model.filename().string(), runs)) return 1;
  if (!exportWithTheTool(model, false) || !exportWithTheTool(model, true)) return 1;
  if (atLimit) {
    const std::vector<uint8_t> bytes = modelAtTheLimit(bloc::kMaxImportVoxels);
    if (!importAsTheGame(bytes, "at_the_limit.vox", 1)) return 1;
  }
  return 0;
}
