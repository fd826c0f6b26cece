// Bloc's start: command line, platform start-up and the frame loop. The platform's entry point
// calls it.

#include <CLI/CLI.hpp>
#include <cstdio>
#include <optional>
#include <string>
#include <vector>

#include "app/startup.h"
#include "catalogue/model_import.h"
#include "level/global_values.h"
#include "level/level_installation.h"
#include "platform/audio/audio.h"
#include "platform/core/engine.h"
#include "platform/core/log.h"
#include "platform/entry/game_start.h"
#include "platform/input/input.h"
#include "platform/io/app_info.h"
#include "platform/io/settings.h"
#include "platform/window/app_loop.h"
#include "scenes/scenes.h"

namespace {

// Frame counts and model numbers: digits only, small enough for an int.
const CLI::Validator wholeNumber(
    [](std::string& text) -> std::string {
      const bool digits =
          !text.empty() && text.size() <= 9 && text.find_first_not_of("0123456789") == std::string::npos;
      return digits ? std::string() : "a whole number of 0 or more is needed, not \"" + text + "\"";
    },
    "N>=0");

}  // namespace

int bloc::startGame(int argc, char** argv) {
  CLI::App cli{"Bloc: rebuild voxel models part by part"};
  bloc::StartupOptions startup;
  cli.add_option("--data-dir", startup.dataDir,
                 "Folder for saved progress, levels and pictures (default: per-user folder; "
                 "the BLOC_DATA_DIR environment variable also sets it)");
  bloc::AppLoopOptions loop;
  cli.add_flag("--headless", loop.display.headless, "Run without a window (offscreen rendering)");
  cli.add_option("--frames", loop.frames, "Frames to run (default: until the window is closed)")
      ->check(wholeNumber);
  cli.add_option("--screenshot", loop.screenshot, "Write the last frame to this PNG file");
  std::string antiAliasing;
  cli.add_option("--anti-aliasing", antiAliasing,
                 "auto (none on a software renderer, else 4x), off, 2x, 4x or 8x (default: the "
                 "display.antiAliasing setting)")
      ->check([](const std::string& text) {
        return bloc::parseAntiAliasing(text) ? std::string() : "not auto, off or a sample count";
      });
  std::optional<int> playModel;
  cli.add_option("--play", playModel,
                 "Developer shortcut: open model M of category 0 in the play scene, right after "
                 "the start-up scene has installed the level files")
      ->type_name("M")
      ->check(wholeNumber);
  std::vector<std::string> addFiles;
  cli.add_option("--add", addFiles,
                 "Add a .vox model of your own to the catalogue's \"My Models\", as if dropped onto the "
                 "window: the catalogue opens to show it come in")
      ->type_name("FILE.vox");
  const std::string versionLine =
      std::string(bloc::AppInfo::productName()) + " " + std::string(bloc::AppInfo::version());
  cli.set_version_flag("--version", versionLine, "Print the product and version, then exit");
  try {
    cli.parse(argc, argv);
  } catch (const CLI::Success& done) {
    return cli.exit(done);
  } catch (const CLI::ParseError& wrong) {
    // One line on what was wrong; --help has the rest.
    std::fprintf(stderr, "bloc: %s (see bloc --help)\n", wrong.what());
    return 2;
  }
  if (loop.display.headless && loop.frames == 0) loop.frames = 1;

  bloc::startPlatformServices(startup);
  if (antiAliasing.empty()) antiAliasing = bloc::Settings::text("display.antiAliasing", "auto");
  if (const std::optional<int> samples = bloc::parseAntiAliasing(antiAliasing)) {
    loop.display.antiAliasing = *samples;
  } else {
    bloc::Log::error("The display.antiAliasing setting \"" + antiAliasing +
                     "\" is not auto, off or a sample count");
  }
  bloc::Log::info(versionLine);
  loop.display.icon = "resources/Icon/bloc.png";
  // Without a sound device the game goes on silently; the failure is logged.
  loop.afterFirstFrame = [] {
    bloc::Log::info("First frame shown");
    (void)bloc::Audio::open();
  };

  bloc::Engine engine;
  auto app = bloc::AppLoop::open(engine, loop);
  if (!app) {
    bloc::Log::error("Cannot start: " + app.error());
    return 1;
  }
  bloc::registerScenes(engine);
  if (!engine.openScene("Home")) return 1;
  // Handed over as files dropped onto the window: the home screen opens "My Models" for them.
  for (const std::string& file : addFiles) bloc::Input::handleEvent(bloc::InputEvent::fileDrop(file));
  if (playModel) {
    bloc::GlobalValues::currentCategory = 0;
    bloc::GlobalValues::currentModel = *playModel;
    // The start-up scene starts installing the level files in its first frame; the shortcut
    // waits for them, as a player would wait for the loading panel.
    engine.frame(engine.fixedStep());
    bloc::LevelInstallation::wait();
    if (!engine.openScene("Main")) return 1;
  }
  const bloc::Status ran = (*app)->run();
  // The window closes before the sound stops, as the player asked to leave.
  app->reset();
  bloc::Audio::close();
  // The installation must not outlive the services it uses; what it left is done next start.
  bloc::LevelInstallation::stop();
  bloc::ModelImport::stop();
  if (!ran) {
    bloc::Log::error(ran.error());
    return 1;
  }
  return 0;
}
