#pragma once
// What the video module and the game's video player share. The module (a shared library of its
// own, loaded on the first play) holds the only code that links the video libraries, so a
// game that never plays a video never loads them. Both sides are built together; the version
// below refuses a module left over from another build.

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/core/result.h"

namespace bloc {

// The clip's bytes, as the player found them.
class ClipInput {
 public:
  virtual ~ClipInput() = default;
  // Up to `size` bytes into `buffer`: how many were read, 0 at the end, less than 0 on failure.
  virtual int read(std::uint8_t* buffer, int size) = 0;
  // As fseek: `whence` is SEEK_SET, SEEK_CUR or SEEK_END. The new position, or less than 0.
  virtual std::int64_t seek(std::int64_t offset, int whence) = 0;
  // The whole clip's size in bytes, or less than 0 when it is not known.
  virtual std::int64_t size() = 0;
  // True once the player wants the clip to stop: a read in progress gives up.
  virtual bool stopped() const = 0;
  // For messages: the clip's file name, which also hints at its format.
  virtual const std::string& name() const = 0;
};

struct ClipPicture {
  std::optional<double> time;  // seconds from the clip's start, when the clip stamps it
  int width = 0;
  int height = 0;
  std::vector<std::uint8_t> rgba;  // rows from the top, 4 bytes a pixel
};

// Reads a clip picture by picture, on whatever thread calls it.
class ClipReader {
 public:
  virtual ~ClipReader() = default;
  // Seconds a picture stays, from the clip's frame rate or a usual one when it says none.
  virtual double frameSeconds() const = 0;
  enum class Step { Picture, End, Failed };
  // The next picture, converted into `picture.rgba` (whose storage is reused).
  virtual Step next(ClipPicture& picture) = 0;
  // Back to the first picture; false if the clip cannot go back.
  virtual bool rewind() = 0;
  // Why `next` or `rewind` failed.
  virtual const std::string& error() const = 0;
};

inline constexpr int kVideoModuleVersion = 1;
inline constexpr const char* kVideoModuleEntry = "blocVideoModule";

// What the module's entry function gives back.
struct VideoModuleApi {
  int version;
  // Where the video libraries' own error lines go (once, before the first open).
  void (*setLibraryLog)(void (*line)(const char* text));
  // Reads the clip's header; a clip with no video in it is refused.
  Result<std::unique_ptr<ClipReader>> (*open)(std::unique_ptr<ClipInput> input);
};

using VideoModuleEntry = const VideoModuleApi* (*)();

}  // namespace bloc
