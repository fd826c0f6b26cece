#pragma once
// A sound decoded into the open device's format, ready to mix: OGG Vorbis or WAV.
//
// App resources load through the resource cache once the device is open:
//   auto click = Resources::load<AudioClip>("Sounds/click");  // Sounds/click.ogg
// Without a device nothing loads and the caller gets nullptr, which sources play as silence.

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
  float length() const { return length_; }
  std::uint32_t byteLength() const;
  Mix_Chunk* chunk() const { return chunk_; }

  // Makes `Resources::load<AudioClip>` decode for the device that is open now.
  static void registerLoader();

 private:
  AudioClip(Mix_Chunk* chunk, std::string name);

  Mix_Chunk* chunk_;
  std::string name_;
  float length_;
};

}  // namespace bloc
