#pragma once
// Finds and loads the video module on the first play, once per process. It stays loaded until
// the process ends: readers and the libraries' log hook point into it.

#include <filesystem>
#include <string>
#include <vector>

#include "platform/core/result.h"
#include "platform/video/clip_reader.h"

namespace bloc {

class VideoModule {
 public:
  // The module's file name.
  static const char* fileName();
  // Where it is looked for: beside the game (a build tree), the installed module folder
  // relative to the game, then the system's library search (an Android app's libraries).
  static std::vector<std::filesystem::path> candidates();

  // The module's functions; a clear failure when it is missing or from another build. The first
  // call loads it, later calls give the same answer.
  static Result<const VideoModuleApi*> get();
  // Loads the first of `files` that loads, without remembering it (get uses it).
  static Result<const VideoModuleApi*> loadFirst(const std::vector<std::filesystem::path>& files);
};

}  // namespace bloc
