#pragma once
// Where the game keeps what it writes (persistent) and what it ships with (shipped).

#include <filesystem>
#include <optional>
#include <string>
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
  // $BLOC_SHIPPED_DIR, else "assets/shipped" beside the running binary (a build tree), else
  // "../share/bloc/shipped" from it (an installed game). Text, not a path: on some platforms
  // the shipped data is reachable only as an address containing "://".
  static std::string chooseShipped();

  static void configure(std::filesystem::path persistent, std::string shipped);
  // The configured folders; chosen from the defaults on first use if configure was not called.
  static const std::filesystem::path& persistent();
  static const std::string& shipped();
};

}  // namespace bloc
