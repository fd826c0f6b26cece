#include "platform/audio/audio_clip.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include "platform/audio/audio.h"
#include "platform/core/log.h"
#include "platform/io/resources.h"

namespace bloc {

Result<std::shared_ptr<AudioClip>> AudioClip::load(const std::filesystem::path& file) {
  // Through SDL's file access, which also reaches files packed inside an Android app.
  SDL_RWops* stream = SDL_RWFromFile(file.string().c_str(), "rb");
  if (stream == nullptr) return failure(std::string("cannot open the file: ") + SDL_GetError());
  SDL_RWclose(stream);
  std::shared_ptr<AudioClip> clip(new AudioClip(file, file.stem().string()));
  if (Audio::isOpen()) {
    if (Status decoded = clip->decode(); !decoded) return failure(decoded.error());
  }
  return clip;
}

AudioClip::AudioClip(std::filesystem::path file, std::string name)
    : file_(std::move(file)), name_(std::move(name)) {}

AudioClip::~AudioClip() {
  if (chunk_ != nullptr) Mix_FreeChunk(chunk_);
}

Status AudioClip::decode() const {
  if (chunk_ != nullptr) return success();
  if (failed_) return failure("the sound did not decode");
  if (!Audio::isOpen()) return failure("no audio device is open");
  SDL_RWops* stream = SDL_RWFromFile(file_.string().c_str(), "rb");
  if (stream != nullptr) chunk_ = Mix_LoadWAV_RW(stream, 1);
  if (chunk_ == nullptr) {
    failed_ = true;
    return failure(std::string(stream ? "cannot decode the sound: " : "cannot open the file: ") +
                   (stream ? Mix_GetError() : SDL_GetError()));
  }
  return success();
}

Mix_Chunk* AudioClip::chunk() const {
  if (chunk_ == nullptr && !failed_ && Audio::isOpen()) {
    if (Status decoded = decode(); !decoded) Log::error("Audio: " + file_.string() + ": " + decoded.error());
  }
  return chunk_;
}

std::uint32_t AudioClip::byteLength() const {
  const Mix_Chunk* decoded = chunk();
  return decoded ? decoded->alen : 0;
}

float AudioClip::length() const {
  const std::uint32_t bytes = byteLength();
  return bytes == 0 ? 0.0f : static_cast<float>(static_cast<double>(bytes) / Audio::bytesPerSecond());
}

void AudioClip::registerLoader() {
  Resources::setLoader<AudioClip>([](const std::filesystem::path& file) -> std::shared_ptr<AudioClip> {
    auto clip = load(file);
    if (!clip) {
      Log::error("Audio: " + file.string() + ": " + clip.error());
      return nullptr;
    }
    return std::move(clip).value();
  });
}

}  // namespace bloc
