/*
 * Gives each instance its own folder, told apart by process id and a running number, and deletes
 * it with the instance.
 */
#include "support/temp_dir.h"

#include <unistd.h>

#include <atomic>
#include <string>

namespace bloc::test {

TempDir::TempDir() {
  static std::atomic<int> counter{0};
  path_ = std::filesystem::temp_directory_path() /
          ("bloc-test-" + std::to_string(::getpid()) + "-" + std::to_string(counter++));
  // A folder left by an earlier process with the same id would otherwise bring its files along.
  std::filesystem::remove_all(path_);
  std::filesystem::create_directories(path_);
}

TempDir::~TempDir() {
  // With an error code remove_all reports failures instead of throwing from a destructor.
  std::error_code ignored;
  std::filesystem::remove_all(path_, ignored);
}

}  // namespace bloc::test
