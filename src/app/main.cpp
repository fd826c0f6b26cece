// Bloc: command line, platform start-up and the frame loop.

#include <CLI/CLI.hpp>

#include "app/startup.h"
#include "platform/core/engine.h"
#include "platform/core/log.h"
#include "platform/io/app_info.h"
#include "scenes/scenes.h"

int main(int argc, char** argv) {
  CLI::App cli{"Bloc: rebuild voxel models part by part"};
  bloc::StartupOptions options;
  cli.add_option("--data-dir", options.dataDir,
                 "Folder for saved progress, levels and pictures (default: per-user folder; "
                 "the BLOC_DATA_DIR environment variable also sets it)");
  int frames = 1;
  cli.add_option("--frames", frames, "Number of frames to run")->check(CLI::PositiveNumber);
  CLI11_PARSE(cli, argc, argv);

  bloc::startPlatformServices(options);
  bloc::Log::info(std::string(bloc::AppInfo::productName()) + " " + std::string(bloc::AppInfo::version()));

  bloc::Engine engine;
  bloc::registerScenes(engine);
  if (!engine.openScene("Home")) return 1;
  for (int i = 0; i < frames; ++i) engine.frame(engine.fixedStep());
  return 0;
}
