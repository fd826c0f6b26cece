/*
 * Opens and closes SDL's audio and the mixer, and keeps in one shared record whether they are open
 * and how many bytes a second they play. Channels and music tickets count as live only while
 * isOpen() says so, so the record is filled before channels are restored and cleared after
 * everything is shut down.
 */
#include "platform/audio/audio.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <string>

#include "platform/audio/audio_clip.h"
#include "platform/audio/mixer_channel.h"
#include "platform/audio/music_stream.h"
#include "platform/core/log.h"

namespace bloc {
namespace {

struct Device {
  bool open = false;
  int bytesPerSecond = 0;
};

Device& device() {
  static Device d;
  return d;
}

constexpr int kRate = 44100;
constexpr int kChannels = 2;
// About 23 ms at 44100 Hz: short enough that a tap is heard with the touch.
constexpr int kChunkFrames = 1024;

Status refuse(const std::string& reason) {
  Log::error("Audio: no sound, " + reason);
  return failure(reason);
}

}  // namespace

Status Audio::open() {
  if (device().open) return success();
  if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
    return refuse(std::string("the audio system did not start: ") + SDL_GetError());
  }
  // Not fatal: WAV needs no decoder library, so the device still opens.
  if ((Mix_Init(MIX_INIT_OGG) & MIX_INIT_OGG) == 0) {
    Log::error(std::string("Audio: OGG sounds cannot be decoded: ") + Mix_GetError());
  }
  if (Mix_OpenAudio(kRate, MIX_DEFAULT_FORMAT, kChannels, kChunkFrames) != 0) {
    const std::string reason = std::string("no audio device opened: ") + Mix_GetError();
    // Undoes the steps above, so a later open() starts afresh.
    Mix_Quit();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    return refuse(reason);
  }
  int rate = 0;
  int channels = 0;
  Uint16 format = 0;
  Mix_QuerySpec(&rate, &format, &channels);
  // 44100 Hz, 2 channels and 16 bits give 44100 * 2 * 2 = 176400.
  device().bytesPerSecond = rate * channels * static_cast<int>(SDL_AUDIO_BITSIZE(format) / 8);
  device().open = true;

  // Needs the open flag set above, since it allocates no channels while isOpen() is false.
  MixerChannel::restoreAll();
  // Clips cached for an earlier device may be in another format; this loader replaces them.
  AudioClip::registerLoader();
  Log::info("Audio: " + std::to_string(rate) + " Hz, " + std::to_string(channels) + " channels on " +
            SDL_GetCurrentAudioDriver());
  return success();
}

void Audio::close() {
  if (!device().open) return;
  // Frees the music while the mixer is still up.
  MusicStream::closeAll();
  Mix_HaltChannel(-1);
  Mix_CloseAudio();
  Mix_Quit();
  SDL_QuitSubSystem(SDL_INIT_AUDIO);
  device() = Device{};
}

bool Audio::isOpen() { return device().open; }

int Audio::bytesPerSecond() { return device().bytesPerSecond; }

}  // namespace bloc
