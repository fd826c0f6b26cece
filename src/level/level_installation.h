#pragma once
// The installation of the shipped level files into the persistent data folder, run by MoveJSON
// on a worker thread so that the first frames, and play of models already installed, never
// wait for it.
//
// The version stamp "appVersion" is stored only once every level file is in place and passes
// the level reader; until then every start looks again, adds what is missing and replaces what
// the reader refuses. A file that the reader accepts is never replaced.

#include <chrono>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

namespace bloc {

struct LevelInstallOptions {
  // For the whole installation; files not reached by then wait for the next start.
  std::chrono::milliseconds timeLimit{120000};
  // Called on the installing thread before each file: a seam for tests and tools.
  std::function<void(const std::string& database)> beforeEachFile;
};

class LevelInstallation {
 public:
  using Options = LevelInstallOptions;

  struct Progress {
    int32_t total = 0;  // files to look at; 0 when the version gate leaves nothing to do
    int32_t done = 0;
    bool running = false;
  };

  // The installation on the calling thread, for the app's version text. True when every file
  // is installed and the stamp is stored (or the stamp was current already).
  static bool run(std::string_view versionText, const Options& options = {});

  // Starts the installation on a worker thread, unless one is running; returns at once. The
  // worker never touches the preference store: the stamp is left to finishBackground.
  static void startInBackground(std::string versionText, Options options = {});
  // On the main thread, each frame: stores the stamp of a background installation that has
  // ended with every file in place.
  static void finishBackground();
  static Progress progress();
  // On the main thread: blocks until the background installation, if any, has ended, and
  // stores its stamp as finishBackground does.
  static void wait();
  // Ends the background installation after the file it is at, and waits for it. What it did
  // not reach is installed on the next start. Call before the process ends.
  static void stop();

  // Installs one file, `database` relative to the persistent folder and to the shipped files'
  // "shipped/": keeps a good one, else writes the shipped one if it is read whole and the reader
  // accepts it. True when a good file is in place afterwards. The folder is not synced: `run`
  // syncs each folder once after its files.
  static bool installFile(const std::string& database);
};

}  // namespace bloc
