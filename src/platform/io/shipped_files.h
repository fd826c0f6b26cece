#pragma once
// The files the game ships with: its product settings, level files, resources and fonts. They
// sit in one folder in a build tree or an installed game and inside the app package on Android,
// and are read whole, by name ("shipped/Json Files/0/7.json"), through SDL's file streams, which
// reach into an app package too.
//
// Which files exist is written down when the game is built, in the folder's "index.txt": an app
// package cannot be listed, and a name the index does not hold ("../x", a typo) is refused
// without looking further.

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/result.h"

namespace bloc {

class ShippedFiles {
 public:
  // $BLOC_ASSETS_DIR, else "assets" beside the running binary (a build tree), else
  // "../share/bloc" from it (an installed game). On Android "": names are read from the package.
  static std::string chooseRoot();

  // Reads the folder's index and ships from that folder from now on. On failure nothing is
  // shipped (every read fails) until the next open.
  static Status open(std::string root);
  // Back to the chosen folder, opened on the next use.
  static void reset();

  // Counts opens and resets, so that what was made from the files of one folder can be told
  // from what another gives.
  static std::uint64_t generation();

  // The folder in use; opens the chosen one if none is.
  static std::string root();
  static bool contains(std::string_view name);
  // The indexed names that start with `prefix`, in order.
  static std::vector<std::string> namesStartingWith(std::string_view prefix);

  // The whole file. A name outside the index, a file that does not open and a read that ends
  // short of the file's size are failures whose message names the file.
  static Result<std::vector<std::uint8_t>> read(std::string_view name);
  static Result<std::string> readText(std::string_view name);
};

}  // namespace bloc
