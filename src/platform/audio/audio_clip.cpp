/*
 * Turns a shipped file into something the mixer can play: a chunk decoded whole, or a fresh music
 * stream for each play. With a device open, load() tries the file at once; otherwise it checks
 * only that the name is shipped, and chunk(), openStream() and length() do the work later. Results
 * are cached in mutable fields, and failed_ stops a broken file from being tried and logged again.
 */
#include "platform/audio/audio_clip.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <filesystem>
#include <vector>

#include "platform/audio/audio.h"
#include "platform/core/log.h"
#include "platform/io/internal/shipped_stream.h"
#include "platform/io/resources.h"
#include "platform/io/shipped_files.h"

namespace bloc {

Result<std::shared_ptr<AudioClip>> AudioClip::load(const std::string& shippedName) {
  if (!ShippedFiles::contains(shippedName))
    return failure("\"" + shippedName + "\" is not one of the shipped files");
  const std::filesystem::path path(shippedName);
  // Only the immediate folder counts: resources/Music/background.ogg streams, while
  // resources/Music/x/y.ogg is decoded whole.
  const bool streamed = path.parent_path().filename() == "Music";
  std::shared_ptr<AudioClip> clip(new AudioClip(shippedName, path.stem().string(), streamed));
  if (Audio::isOpen()) {
    if (streamed) {
      // Opened only to prove that the file decodes and to measure it; playing opens another
      // stream.
      Result<Mix_Music*> music = clip->stream();
      if (!music) return failure(music.error());
      // The mixer gives a negative duration when it cannot tell; that is kept as 0, which means
      // not measured.
      clip->streamLength_ = static_cast<float>(std::max(0.0, Mix_MusicDuration(*music)));
      Mix_FreeMusic(*music);
    } else if (Status decoded = clip->decode(); !decoded) {
      return failure(decoded.error());
    }
  }
  return clip;
}

AudioClip::AudioClip(std::string file, std::string name, bool streamed)
    : file_(std::move(file)), name_(std::move(name)), streamed_(streamed) {}

AudioClip::~AudioClip() {
  if (chunk_ != nullptr) Mix_FreeChunk(chunk_);
}

Status AudioClip::decode() const {
  if (chunk_ != nullptr) return success();
  if (failed_) return failure("the sound did not decode");
  // Leaves failed_ unset, so the clip can still be decoded once a device opens.
  if (!Audio::isOpen()) return failure("no audio device is open");
  Result<std::vector<std::uint8_t>> bytes = ShippedFiles::read(file_);
  if (!bytes) {
    failed_ = true;
    return failure(bytes.error());
  }
  // The mixer converts the whole sound into a buffer of its own; the file's bytes can go.
  SDL_RWops* memory = SDL_RWFromConstMem(bytes->data(), static_cast<int>(bytes->size()));
  // The 1 has the mixer close the memory stream, even when decoding fails.
  if (memory != nullptr) chunk_ = Mix_LoadWAV_RW(memory, 1);
  if (chunk_ == nullptr) {
    failed_ = true;
    return failure(std::string("cannot decode the sound: ") + Mix_GetError());
  }
  return success();
}

Result<Mix_Music*> AudioClip::stream() const {
  Result<SDL_RWops*> file = openShippedStream(file_);
  if (!file) return failure(file.error());
  // The music owns the stream from here, and closes it when it is freed or fails to open.
  Mix_Music* music = Mix_LoadMUS_RW(*file, 1);
  if (music == nullptr) return failure(std::string("cannot decode the music: ") + Mix_GetError());
  return music;
}

Mix_Music* AudioClip::openStream() const {
  if (!streamed_ || failed_ || !Audio::isOpen()) return nullptr;
  Result<Mix_Music*> music = stream();
  if (!music) {
    failed_ = true;
    Log::error("Audio: " + file_ + ": " + music.error());
    return nullptr;
  }
  // A clip loaded without a device is measured here, on its first stream.
  if (streamLength_ == 0.0f) streamLength_ = static_cast<float>(std::max(0.0, Mix_MusicDuration(*music)));
  return *music;
}

Mix_Chunk* AudioClip::chunk() const {
  if (streamed_) return nullptr;
  if (chunk_ == nullptr && !failed_ && Audio::isOpen()) {
    if (Status decoded = decode(); !decoded) Log::error("Audio: " + file_ + ": " + decoded.error());
  }
  return chunk_;
}

std::uint32_t AudioClip::byteLength() const {
  const Mix_Chunk* decodedChunk = chunk();
  return decodedChunk ? decodedChunk->alen : 0;
}

float AudioClip::length() const {
  if (streamed_) {
    if (streamLength_ == 0.0f) {
      // openStream() fills in streamLength_ as it opens; the stream itself is not needed.
      if (Mix_Music* music = openStream()) Mix_FreeMusic(music);
    }
    return streamLength_;
  }
  const std::uint32_t bytes = byteLength();
  // The chunk is in the device's format, so at 176400 bytes a second 352800 bytes last 2 s.
  return bytes == 0 ? 0.0f : static_cast<float>(static_cast<double>(bytes) / Audio::bytesPerSecond());
}

void AudioClip::registerLoader() {
  Resources::setLoader<AudioClip>([](const std::string& file) -> std::shared_ptr<AudioClip> {
    auto clip = load(file);
    if (!clip) {
      Log::error("Audio: " + file + ": " + clip.error());
      return nullptr;
    }
    return std::move(clip).value();
  });
}

}  // namespace bloc
