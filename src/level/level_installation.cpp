#include "level/level_installation.h"

#include <algorithm>
#include <atomic>
#include <charconv>
#include <filesystem>
#include <mutex>
#include <optional>
#include <system_error>
#include <thread>
#include <vector>

#include "level/global_values.h"
#include "level/level_file.h"
#include "platform/core/log.h"
#include "platform/io/atomic_file.h"
#include "platform/io/data_folders.h"
#include "platform/io/prefs.h"
#include "platform/io/shipped_files.h"

namespace bloc {
namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

// The version to stamp once every file is in place: nothing when the stamp is current already
// (no installation), or a version that is no number (install, never stamp).
struct Gate {
  bool install = false;
  std::optional<float> version;
};

// The worker and what the screen reads of it. The worker ends with the process at the latest:
// leaving, it is told to stop after the file it is at, and it is waited for.
struct Background {
  std::mutex mutex;
  std::thread worker;
  std::atomic<int32_t> total{0};
  std::atomic<int32_t> done{0};
  std::atomic<bool> running{false};
  std::atomic<bool> stopping{false};
  std::optional<Gate> toStamp;  // a finished background installation's stamp, for the main thread

  ~Background() { stop(); }

  void stop() {
    stopping = true;
    std::thread ending;
    {
      std::lock_guard lock(mutex);
      ending = std::move(worker);
    }
    if (ending.joinable()) ending.join();
    stopping = false;
  }
};

Background& background() {
  static Background b;
  return b;
}

std::optional<float> versionNumber(std::string_view text) {
  float value = 0;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (error != std::errc() || end != text.data() + text.size()) return std::nullopt;
  return value;
}

bool makeFolder(const fs::path& folder) {
  std::error_code error;
  fs::create_directories(folder, error);
  if (error) Log::error("Cannot create " + folder.string() + ": " + error.message());
  return !error;
}

// What a worker needs of the process's state, copied on the thread that starts it.
struct Folders {
  fs::path persistent;
};

Folders currentFolders() { return {DataFolders::persistent()}; }

// The player's own categories have nothing in the shipped folder to install.
std::vector<int32_t> shippedModels() {
  const auto& all = GlobalValues::totalModels;
  const auto shipped =
      std::min(all.size(), static_cast<std::size_t>(std::max(GlobalValues::shippedCategories, 0)));
  return {all.begin(), all.begin() + static_cast<std::ptrdiff_t>(shipped)};
}

// The shipped level: read whole through the platform, from a folder or from inside the app
// package alike, or not at all.
Result<std::vector<std::uint8_t>> readShipped(const std::string& database) {
  return ShippedFiles::read("shipped/" + database);
}

bool installOne(const Folders& folders, const std::string& database, Clock::time_point deadline) {
  const fs::path destination = folders.persistent / database;
  std::error_code error;
  const bool present = fs::exists(destination, error);
  if (present) {
    // A file already there is the player's: kept unless the reader refuses it.
    Result<Model> installed = readLevelFile(destination);
    if (installed) return true;
    Log::error("Installed level refused (" + installed.error() + "); installing the shipped one again");
  }
  if (Clock::now() >= deadline) {
    Log::error("Level file " + database + " not installed: the installation ran out of time");
    return false;
  }
  Result<std::vector<std::uint8_t>> bytes = readShipped(database);
  if (!bytes) {
    Log::error("Level file " + database + " not installed: " + bytes.error());
    return false;
  }
  // A cut-off or damaged file must not take the place of a level.
  const std::string_view text(reinterpret_cast<const char*>(bytes->data()), bytes->size());
  if (Result<Model> shipped = parseLevel(text, database); !shipped) {
    Log::error("Level file " + database + " not installed: the shipped file is refused: " + shipped.error());
    return false;
  }
  // Written whole or not at all: a truncated level would otherwise stand for the real one.
  if (Status written = writeFileAtomically(destination, *bytes, FolderSync::Later); !written) {
    Log::error("Level file " + database + " not installed: " + written.error());
    return false;
  }
  return true;
}

// Every level file, on whichever thread; true when all are in place and synced.
bool installAll(const Folders& folders, const std::vector<int32_t>& models,
                const LevelInstallation::Options& options) {
  Background& b = background();
  int32_t total = 0;
  for (int32_t count : models) total += std::max(count, 0);
  b.total = total;

  const Clock::time_point deadline = Clock::now() + options.timeLimit;
  const fs::path levels = folders.persistent / "Json Files";
  bool complete = makeFolder(levels);
  int32_t installed = 0;
  for (std::size_t c = 0; c < models.size(); ++c) {
    const fs::path folder = levels / std::to_string(c);
    complete = makeFolder(folder) && complete;
    for (int32_t m = 0; m < models[c] && !b.stopping; ++m) {
      const std::string database = "Json Files/" + std::to_string(c) + "/" + std::to_string(m) + ".json";
      if (options.beforeEachFile) options.beforeEachFile(database);
      const bool good = installOne(folders, database, deadline);
      installed += good;
      complete = complete && good;
      ++b.done;
    }
    // One folder sync for all of its renames, before the stamp can say they are there.
    if (Status synced = syncFolder(folder); !synced) {
      Log::error("Level files not made durable: " + synced.error());
      complete = false;
    }
  }
  if (Status synced = syncFolder(levels); !synced) complete = false;
  if (b.stopping) complete = false;
  if (!complete) {
    Log::error("Installed " + std::to_string(installed) + " of " + std::to_string(total) +
               " level files; the others are tried again on the next start");
  }
  return complete;
}

Gate gate(std::string_view versionText) {
  const std::optional<float> version = versionNumber(versionText);
  if (!version) {
    // Adding missing files is always safe; only the version gate needs a number.
    Log::error("The app version \"" + std::string(versionText) +
               "\" is not a decimal number; missing level files are installed on every start");
    return {.install = true};
  }
  return {.install = *version > Prefs::getFloat("appVersion", 0.0f), .version = version};
}

bool stamp(const Gate& g) {
  if (!g.version) return true;
  return Prefs::setFloat("appVersion", *g.version).ok();
}

}  // namespace

bool LevelInstallation::installFile(const std::string& database) {
  return installOne(currentFolders(), database, Clock::time_point::max());
}

bool LevelInstallation::run(std::string_view versionText, const Options& options) {
  Background& b = background();
  b.total = 0;
  b.done = 0;
  const Gate g = gate(versionText);
  if (!g.install) return true;
  return installAll(currentFolders(), shippedModels(), options) && stamp(g);
}

void LevelInstallation::startInBackground(std::string versionText, Options options) {
  Background& b = background();
  std::lock_guard lock(b.mutex);
  if (b.running) return;
  if (b.worker.joinable()) b.worker.join();
  b.total = 0;
  b.done = 0;
  const Gate g = gate(versionText);
  if (!g.install) return;
  // The store is not touched on the worker: the stamp is written by finishBackground.
  b.running = true;
  b.worker = std::thread(
      [&b, g, folders = currentFolders(), models = shippedModels(), options = std::move(options)] {
        const bool complete = installAll(folders, models, options);
        {
          std::lock_guard lock(b.mutex);
          if (complete) b.toStamp = g;
        }
        b.running = false;
      });
}

void LevelInstallation::finishBackground() {
  Background& b = background();
  std::optional<Gate> g;
  {
    std::lock_guard lock(b.mutex);
    g = std::exchange(b.toStamp, std::nullopt);
  }
  if (g) (void)stamp(*g);
}

void LevelInstallation::stop() { background().stop(); }

LevelInstallation::Progress LevelInstallation::progress() {
  const Background& b = background();
  return {.total = b.total, .done = b.done, .running = b.running};
}

void LevelInstallation::wait() {
  Background& b = background();
  std::thread finished;
  {
    std::lock_guard lock(b.mutex);
    finished = std::move(b.worker);
  }
  if (finished.joinable()) finished.join();
  finishBackground();
}

}  // namespace bloc
