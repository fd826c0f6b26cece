/*
 * Keeps the one open music stream with the ticket of the play that started it, and frees it when
 * another play replaces it, its holder halts it or the device closes. An older ticket no longer
 * matches, so sources need not be told that they lost the stream.
 */
#include "platform/audio/music_stream.h"

#include <SDL_mixer.h>

#include <string>

#include "platform/audio/audio.h"
#include "platform/audio/audio_clip.h"

namespace bloc {
namespace {

// Only the main thread starts and stops music; the mixer thread reads the stream itself.
struct Current {
  Mix_Music* music = nullptr;
  std::uint64_t ticket = 0;
  // Survives release(), so an old ticket cannot match a later play.
  std::uint64_t lastTicket = 0;
};

Current& current() {
  static Current c;
  return c;
}

bool holds(std::uint64_t ticket) { return ticket != 0 && current().ticket == ticket && Audio::isOpen(); }

void release() {
  Current& c = current();
  if (c.music != nullptr) {
    Mix_HaltMusic();
    Mix_FreeMusic(c.music);
  }
  c.music = nullptr;
  c.ticket = 0;
}

}  // namespace

Result<std::uint64_t> MusicStream::play(const AudioClip& clip, bool loop, int volume) {
  if (!Audio::isOpen()) return failure("no audio device is open");
  // Comes before the new clip is opened, so the old music stops even if the new one fails.
  release();
  Mix_Music* music = clip.openStream();
  if (music == nullptr) return failure("the music does not stream");
  Mix_VolumeMusic(volume);
  // For music, 1 plays once and -1 repeats without end.
  if (Mix_PlayMusic(music, loop ? -1 : 1) != 0) {
    const std::string reason = Mix_GetError();
    Mix_FreeMusic(music);
    return failure(reason);
  }
  Current& c = current();
  c.music = music;
  c.ticket = ++c.lastTicket;
  return c.ticket;
}

void MusicStream::halt(std::uint64_t ticket) {
  if (holds(ticket)) release();
}

bool MusicStream::playing(std::uint64_t ticket) { return holds(ticket) && Mix_PlayingMusic() != 0; }

void MusicStream::setVolume(std::uint64_t ticket, int volume) {
  if (holds(ticket)) Mix_VolumeMusic(volume);
}

float MusicStream::position(std::uint64_t ticket) {
  if (!playing(ticket)) return 0.0f;
  const double seconds = Mix_GetMusicPosition(current().music);
  // The mixer gives -1 for a format whose position it cannot tell.
  return seconds > 0.0 ? static_cast<float>(seconds) : 0.0f;
}

void MusicStream::closeAll() { release(); }

}  // namespace bloc
