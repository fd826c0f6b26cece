#include "platform/audio/audio_clip.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include "platform/audio/audio.h"
#include "platform/core/log.h"
#include "platform/io/resources.h"

namespace bloc {

Result<std::shared_ptr<AudioClip>> AudioClip::load(const std::filesystem::path& file) {
  if (!Audio::isOpen()) return failure("no audio device is open");
  // Through SDL's file access, which also reaches files packed inside an Android app.
  SDL_RWops* stream = SDL_RWFromFile(file.string().c_str(), "rb");
  if (stream == nullptr) return failure(std::string("cannot open the file: ") + SDL_GetError());
  Mix_Chunk* chunk = Mix_LoadWAV_RW(stream, 1);
  if (chunk == nullptr) return failure(std::string("cannot decode the sound: ") + Mix_GetError());
  return std::shared_ptr<AudioClip>(new AudioClip(chunk, file.stem().string()));
}

AudioClip::AudioClip(Mix_Chunk* chunk, std::string name)
    : chunk_(chunk),
      name_(std::move(name)),
      length_(static_cast<float>(static_cast<double>(chunk->alen) / Audio::bytesPerSecond())) {}

AudioClip::~AudioClip() { Mix_FreeChunk(chunk_); }

std::uint32_t AudioClip::byteLength() const { return chunk_->alen; }

void AudioClip::registerLoader() {
  Resources::setLoader<AudioClip>([](const std::filesystem::path& file) -> std::shared_ptr<AudioClip> {
    // Without a device the failure was logged when opening it; one line per sound adds nothing.
    if (!Audio::isOpen()) return nullptr;
    auto clip = load(file);
    if (!clip) {
      Log::error("Audio: " + file.string() + ": " + clip.error());
      return nullptr;
    }
    return std::move(clip).value();
  });
}

}  // namespace bloc
