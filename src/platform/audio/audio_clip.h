#pragma once
// A sound from the shipped files: OGG Vorbis or WAV.
//
// App resources load through the resource cache:
//   auto click = Resources::load<AudioClip>("Sounds/click");     // Sounds/click.ogg, decoded
//   auto music = Resources::load<AudioClip>("Music/background");  // Music/background.ogg, streamed
// Effects, under "Sounds/", are decoded whole into the device's format, ready to mix at once. A
// clip loaded while the device is open is decoded at once, and a broken file gives nullptr; one
// loaded before the device opens (the game opens it after its first frame, so as not to wait
// for it) is decoded when it is first played or measured with the device open; until then, and
// for good without a device, it is silent.
//
// Music, under "Music/", is long: it is streamed, decoded bit by bit from the shipped file while
// it plays, so it costs neither the time to decode it nor the memory to hold it. The mixer has
// one music stream: a streamed clip that starts takes it from any other.

#include <cstdint>
#include <memory>
#include <string>

#include "platform/core/result.h"

struct Mix_Chunk;
typedef struct _Mix_Music Mix_Music;

namespace bloc {

class AudioClip {
 public:
  // `shippedName` names a shipped file ("resources/Sounds/click.ogg"); files under a folder
  // "Music" stream.
  static Result<std::shared_ptr<AudioClip>> load(const std::string& shippedName);
  ~AudioClip();
  AudioClip(const AudioClip&) = delete;
  AudioClip& operator=(const AudioClip&) = delete;

  // The file's name without folder and extension, e.g. "click".
  const std::string& name() const { return name_; }
  bool streamed() const { return streamed_; }
  // Seconds; 0 while the clip cannot be decoded or measured.
  float length() const;
  // Of the decoded sound; 0 for a streamed clip, which is never decoded whole.
  std::uint32_t byteLength() const;
  // Decodes first if it can; nullptr without a device, for a streamed clip, or for a file that
  // does not decode, which is logged once.
  Mix_Chunk* chunk() const;
  bool decoded() const { return chunk_ != nullptr; }
  // A new stream of a streamed clip from its start, for the caller to free; nullptr without a
  // device or for a file that does not decode, which is logged once.
  Mix_Music* openStream() const;

  // Makes `Resources::load<AudioClip>` load clips, decoded for the device that is open then.
  static void registerLoader();

 private:
  AudioClip(std::string file, std::string name, bool streamed);
  Status decode() const;
  Result<Mix_Music*> stream() const;

  std::string file_;
  std::string name_;
  bool streamed_;
  // Decoded or measured on first need; the clip is otherwise never changed.
  mutable Mix_Chunk* chunk_ = nullptr;
  mutable float streamLength_ = 0.0f;
  mutable bool failed_ = false;
};

}  // namespace bloc
