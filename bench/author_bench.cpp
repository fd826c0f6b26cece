// Import and export of a large voxel model: parts produced, seconds, peak memory. Figures only.
//
//   author_bench [model.vox]   (default: the largest sample model beside the checkout)

#include <sys/resource.h>

#include <chrono>
#include <cstdio>
#include <filesystem>

#include "authoring/editor_commands.h"
#include "platform/core/engine.h"
#include "platform/core/log.h"
#include "platform/io/resources.h"
#include "play/shapes.h"

int main(int argc, char** argv) {
  const std::filesystem::path model = argc > 1 ? argv[1] : BLOC_BENCH_VOX;
  bloc::Log::setEcho(false);
  bloc::registerShapeResources();

  bloc::ExportOptions options;
  options.outputFolder = std::filesystem::temp_directory_path() / "bloc-author-bench";
  const auto start = std::chrono::steady_clock::now();
  bloc::Engine engine;
  bloc::Result<bloc::ExportReport> report = bloc::exportAuthoringFile(engine, model, options);
  const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  if (!report) {
    std::fprintf(stderr, "author_bench: %s\n", report.error().c_str());
    return 1;
  }
  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);
  std::printf("%s: %zu parts in %zu groups, %zu colours; import and export %.3f s; peak memory %.1f MiB\n",
              model.filename().c_str(), report->parts, report->groups, report->paletteSize, seconds,
              static_cast<double>(usage.ru_maxrss) / 1024.0);
  std::filesystem::remove_all(options.outputFolder);
  return 0;
}
