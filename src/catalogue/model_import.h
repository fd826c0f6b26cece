#pragma once
// Turning the player's .vox files into levels, one at a time on a worker thread, so that the
// catalogue goes on while a large model is fitted. The worker only reads the file and makes
// the level's text; what is written, and the entry that makes the model part of "My Models",
// is done on the main thread when the catalogue takes the outcome (see ModelShelf).
//
// Requests and outcomes wait in the process, not in a scene: an import goes on while the
// player plays, and its outcome waits until the catalogue is shown again.

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "platform/core/result.h"

namespace bloc {

struct ModelImportRequest {
  std::filesystem::path file;
  // Dropped onto the window or given on the command line: the file is copied into the
  // "My Models" folder when it is added. A file found in the folder already is not.
  bool copyIntoFolder = false;
};

struct ModelImportOutcome {
  ModelImportRequest request;
  std::string fileName;  // the file's name, for messages
  std::string modelName;
  std::string hash;
  std::vector<std::uint8_t> bytes;  // the .vox file, to copy into the folder
  // The level's text and what the fitting did ("1 part = up to 3 x 3 x 2 voxels"); or why the
  // file is refused.
  Result<std::string> level = failure("not imported");
  std::string report;
};

class ModelImport {
 public:
  ModelImport() = delete;

  struct Progress {
    bool busy = false;     // importing, or outcomes waiting to be taken
    std::string fileName;  // the file being imported
    float fraction = 0;    // of that file, 0 to 1
    int32_t waiting = 0;   // requests after it
    int32_t ready = 0;     // outcomes not yet taken
  };

  // Main thread. A file already waiting or being imported is not asked for twice.
  static void request(ModelImportRequest request);
  static Progress progress();
  // Main thread: the oldest outcome, left in place until it is taken, so an outcome whose
  // adding was cut short (the scene left) is offered again.
  static const ModelImportOutcome* peek();
  static void take();
  // Whether a file is waiting, being imported or its outcome not yet taken.
  static bool pending(const std::filesystem::path& file);

  // Ends the worker soon and waits for it; what it had not reached is dropped. Before the
  // process ends, and in tests.
  static void stop();
  // Tests: blocks until every request has its outcome.
  static void waitIdle();
};

}  // namespace bloc
