// bloc-author: exports authoring scenes and .vox models into level files without a window, and
// checks level files with the game's own reader.

#include <CLI/CLI.hpp>
#include <cstdio>
#include <iostream>
#include <optional>

#include "author_window.h"
#include "authoring/authoring_scene.h"
#include "authoring/editor_commands.h"
#include "platform/core/engine.h"
#include "platform/core/log.h"
#include "platform/io/data_folders.h"
#include "platform/io/resources.h"
#include "play/shapes.h"

namespace {

// How a command takes a .vox model: fitted to what plays well, unless asked for full detail.
struct VoxReading {
  bool fullDetail = false;
  bloc::PlayFitOptions fit;
  bloc::VoxImportOptions vox;

  // An empty fit asks for full detail. The .vox limits are copied either way, though the command
  // line lets the user change them only together with --full-detail.
  void into(bloc::ExportOptions& options) const {
    options.vox = vox;
    options.fit = fullDetail ? std::nullopt : std::optional(fit);
  }
};

// The options write straight into `reading`, so it must live until parsing is done, and each
// subcommand needs its own. The options fall into two sets: the fit's limits exclude --full-detail
// and the importer's limits need it, so a mixed command line is refused while parsing instead of
// having half its options ignored.
void addVoxOptions(CLI::App& command, VoxReading& reading) {
  CLI::Option* full = command.add_flag(
      "--full-detail", reading.fullDetail,
      "Every voxel as it is, up to the hard limits of a level, instead of fitting the model to play (.vox)");
  // The default shown in the help comes from PlayFitOptions itself, so changing it there changes
  // the help as well.
  command.add_option("--budget", reading.fit.maxParts, "Parts a fitted model may have (.vox)")
      ->check(CLI::PositiveNumber)
      ->excludes(full)
      ->capture_default_str();
  command
      .add_option("--group-size", reading.fit.maxPartsPerGroup,
                  "Parts a group of a fitted model may have (.vox)")
      ->check(CLI::PositiveNumber)
      ->excludes(full)
      ->capture_default_str();
  // This and the following limits are accepted only with --full-detail; on its own,
  // --layers-per-group is a parse error.
  command.add_option("--layers-per-group", reading.vox.layersPerGroup, "Voxel layers in one group (.vox)")
      ->check(CLI::PositiveNumber)
      ->needs(full);
  command
      .add_option("--max-groups", reading.vox.maxGroups,
                  "Merge neighbouring layers beyond this many groups (.vox)")
      ->check(CLI::PositiveNumber)
      ->needs(full);
  command.add_option("--max-box", reading.vox.maxBoxSize, "Longest box edge in voxels (.vox)")
      ->check(CLI::PositiveNumber)
      ->needs(full);
  command.add_option("--max-parts", reading.vox.maxParts, "Refuse a model of more parts (.vox)")
      ->check(CLI::PositiveNumber)
      ->needs(full);
}

}  // namespace

int main(int argc, char** argv) {
  CLI::App cli{"bloc-author: turn authoring scenes into Bloc level files"};
  // Exactly one subcommand has to be given, so the branches below exclude one another, and the
  // code after the last of them belongs to "check".
  cli.require_subcommand(1);
  bool verbose = false;
  cli.add_flag("--verbose", verbose, "Print the authoring tool's log as it runs");
  // The shapes' meshes are app resources, read from the shipped files as the game reads them,
  // unless a resources folder of the sources is named.
  std::optional<std::filesystem::path> resources;
  cli.add_option("--resources", resources,
                 "App resources folder holding Meshes/Identification/<n>.obj (default: the game's own)");

  // Shared by "export" and "window", which never run together; the flags below write into it
  // directly, while the .vox choices are added after parsing by VoxReading::into.
  bloc::ExportOptions exportOptions;
  // Chosen only by the commands that write, so that checking a level creates no folder.
  std::optional<std::filesystem::path> outputFolder;
  const std::string folderRule =
      " (default: $BLOC_DATA_DIR, else the tool's per-user folder, \"Bloc Games/Bloc Author\" in the "
      "platform's data folder)";
  std::filesystem::path exportInput;
  CLI::App* exportCommand =
      cli.add_subcommand("export", "Export a scene (.json) or a model (.vox) as a level file");
  // ExistingFile turns a missing input into a parse error, before any output folder is chosen.
  exportCommand->add_option("input", exportInput, "Authoring scene or .vox model")
      ->required()
      ->check(CLI::ExistingFile);
  exportCommand->add_flag("--remove-overlap", exportOptions.removeOverlap, "Remove duplicate parts first");
  exportCommand->add_flag("--reset-group", exportOptions.resetGroup, "Rebuild and rename the groups first");
  exportCommand->add_option(
      "--out", outputFolder,
      "Data folder" + folderRule + "; the level goes to \"Json Files/Dovrel\" inside it");
  VoxReading exportReading;
  addVoxOptions(*exportCommand, exportReading);

  std::filesystem::path importInput, importOutput;
  VoxReading importReading;
  CLI::App* importCommand =
      cli.add_subcommand("import", "Turn a .vox model into an authoring scene file to edit");
  importCommand->add_option("model", importInput, ".vox model")->required()->check(CLI::ExistingFile);
  // Not checked for existence, as this is the file the command writes.
  importCommand->add_option("scene", importOutput, "Authoring scene file to write")->required();
  addVoxOptions(*importCommand, importReading);

  std::filesystem::path windowInput;
  bool headless = false;
  int frames = 0;
  std::optional<std::filesystem::path> screenshot;
  CLI::App* windowCommand =
      cli.add_subcommand("window", "Open a scene (.json) or a model (.vox) in the authoring window");
  windowCommand->add_option("input", windowInput, "Authoring scene or .vox model")
      ->required()
      ->check(CLI::ExistingFile);
  windowCommand->add_option("--out", outputFolder, "Data folder for setUp's level file" + folderRule);
  windowCommand->add_flag("--headless", headless, "Render offscreen (with --frames and --screenshot)");
  // Zero, the default, sets no limit, so the window runs until it is closed.
  windowCommand->add_option("--frames", frames, "Stop after this many frames")->check(CLI::NonNegativeNumber);
  windowCommand->add_option("--screenshot", screenshot, "Write the last frame to this PNG file");
  VoxReading windowReading;
  addVoxOptions(*windowCommand, windowReading);

  std::vector<std::filesystem::path> levelFiles;
  CLI::App* checkCommand = cli.add_subcommand("check", "Check level files as the game reads them");
  // No ExistingFile check here, unlike the other inputs: a path that does not exist still goes to
  // checkLevelFiles.
  checkCommand->add_option("levels", levelFiles, "Level files")->required();

  // On bad arguments or --help this macro prints the message and returns from main, so nothing
  // below runs with half-read options.
  CLI11_PARSE(cli, argc, argv);
  bloc::Log::setEcho(verbose);
  if (resources) {
    // A named folder that cannot be used stops the tool instead of falling back to the game's own
    // meshes.
    if (bloc::Status provided = bloc::provideShapeMeshes(*resources); !provided) {
      std::fprintf(stderr, "bloc-author: %s\n", provided.error().c_str());
      return 1;
    }
  }
  bloc::registerShapeResources();

  // "import" has no part in this, since it writes to the scene path given on its command line.
  if (*windowCommand || *exportCommand) exportOptions.outputFolder = bloc::authorDataFolder(outputFolder);
  if (*windowCommand) {
    windowReading.into(exportOptions);
    // The window echoes its log even without --verbose, overriding the setting made above.
    bloc::Log::setEcho(true);
    // An offscreen run has no window for anyone to close, so it gets at least one frame:
    // --headless alone turns 0 into 1, and --headless --frames 5 stays at 5. With a visible window
    // 0 is passed on unchanged.
    return bloc::runAuthorWindow(windowInput, exportOptions, headless,
                                 headless ? std::max(frames, 1) : frames, screenshot);
  }
  if (*exportCommand) {
    exportReading.into(exportOptions);
    bloc::Engine engine;
    bloc::Result<bloc::ExportReport> report = bloc::exportAuthoringFile(engine, exportInput, exportOptions);
    if (!report) {
      std::cerr << "bloc-author: " << report.error() << "\n";
      return 1;
    }
    std::cout << bloc::describeExport(*report);
    return 0;
  }
  if (*importCommand) {
    // Starts from fresh options, so only the .vox choices of "import" count here.
    bloc::ExportOptions importOptions;
    importReading.into(importOptions);
    bloc::Result<bloc::AuthoringInput> read = bloc::readAuthoringInput(importInput, importOptions);
    if (!read) {
      std::cerr << "bloc-author: " << read.error() << "\n";
      return 1;
    }
    // Points into `read`, which stays in scope until the summary below is printed.
    const bloc::AuthoringModel* model = &read->model;
    // Goes to stdout as part of the result, whereas failures go to stderr.
    if (read->fit) std::cout << "fitted to play: " << bloc::describeFit(*read->fit) << "\n";
    if (bloc::Status saved = bloc::saveAuthoringScene(*model, importOutput); !saved) {
      std::cerr << "bloc-author: " << saved.error() << "\n";
      return 1;
    }
    // The model keeps its parts by group, so the total is summed: groups of 3 and 5 parts are
    // reported as 2 groups, 8 parts.
    std::size_t parts = 0;
    for (const bloc::AuthoringGroup& group : model->groups) parts += group.parts.size();
    std::cout << "wrote " << importOutput.generic_string() << ": " << model->groups.size() << " groups, "
              << parts << " parts\n";
    return 0;
  }
  // Without the shapes only what the file says is checked; with them, its mesh numbers too.
  const bool haveShapes = bloc::shapeResourceMesh(0) != nullptr;
  // Shape 0 stands for the whole set: if its mesh is missing, mesh numbers are left unchecked and
  // the run goes on with this note.
  if (!haveShapes) std::cout << "note: the shapes are not available; mesh numbers are not checked\n";
  const bloc::LevelCheck check =
      haveShapes ? bloc::meshLevelCheck(bloc::shapeResourceMesh) : bloc::LevelCheck{};
  // Any result but 0 becomes exit status 1. Passed on as it is, a result of 256 would read as
  // success where only the low eight bits of a status are kept.
  return bloc::checkLevelFiles(levelFiles, check, std::cout) == 0 ? 0 : 1;
}
