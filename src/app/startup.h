#pragma once
// Bringing up the platform services the game needs before its first scene: data folders, the
// shipped files, the preference store, product settings and app resources.

#include <filesystem>
#include <optional>

namespace bloc {

struct StartupOptions {
  std::optional<std::filesystem::path> dataDir;
};

void startPlatformServices(const StartupOptions& options);

}  // namespace bloc
