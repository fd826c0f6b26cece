#pragma once
// A sound decoded into the open device's format, ready to mix: OGG Vorbis or WAV.
//
// App resources load through the resource cache:
//   auto click = Resources::load<AudioClip>("Sounds/click");  // Sounds/click.ogg
// A clip loaded while the device is open is decoded at once, and a broken file gives nullptr.
// One loaded before the device opens (the game opens it after its first frame, so as not to
// wait for it) is decoded when it is first played or measured with the device open; until
// then, and for good without a device, it is silent.

#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>

#include "platform/core/result.h"

struct Mix_Chunk;

namespace bloc {

class AudioClip {
 public:
  static Result<std::shared_ptr<AudioClip>> load(const std::filesystem::path& file);
  ~AudioClip();
  AudioClip(const AudioClip&) = delete;
  AudioClip& operator=(const AudioClip&) = delete;

  // The file's name without folder and extension, e.g. "click".
  const std::string& name() const { return name_; }
  // Both 0 while the clip cannot be decoded.
  float length() const;
  std::uint32_t byteLength() const;
  // Decodes first if it can; nullptr without a device or for a file that does not decode,
  // which is logged once.
  Mix_Chunk* chunk() const;

  // Makes `Resources::load<AudioClip>` load clips, decoded for the device that is open then.
  static void registerLoader();

 private:
  AudioClip(std::filesystem::path file, std::string name);
  Status decode() const;

  std::filesystem::path file_;
  std::string name_;
  // Decoded on first need; the clip is otherwise never changed.
  mutable Mix_Chunk* chunk_ = nullptr;
  mutable bool failed_ = false;
};

}  // namespace bloc
