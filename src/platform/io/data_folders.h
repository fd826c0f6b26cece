#pragma once
// Where the game keeps what it writes (persistent). What it ships with is read through
// ShippedFiles, never by a path of its own.

#include <filesystem>
#include <optional>
#include <string_view>

namespace bloc {

class DataFolders {
 public:
  // The writable per-user folder: `flag` if given, else $BLOC_DATA_DIR, else the platform's
  // per-user folder for our publisher and product. Created if missing.
  static std::filesystem::path choosePersistent(std::optional<std::filesystem::path> flag);
  // The same rule for another program of ours (a tool), whose per-user folder is named `product`.
  static std::filesystem::path choosePersistent(std::optional<std::filesystem::path> flag,
                                                std::string_view product);

  static void configure(std::filesystem::path persistent);
  // The configured folder; chosen from the defaults on first use if configure was not called.
  static const std::filesystem::path& persistent();
};

}  // namespace bloc
