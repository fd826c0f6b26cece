#pragma once
// The mixer's one music stream, shared by the sources that play streamed clips. The source
// that starts a clip last holds it; each start gives a ticket, and a source whose ticket is no
// longer the current one has lost the stream and is not playing.

#include <cstdint>

#include "platform/core/result.h"

namespace bloc {

class AudioClip;

class MusicStream {
 public:
  // Starts the clip from its beginning at `volume` (0..128), halting what played before.
  static Result<std::uint64_t> play(const AudioClip& clip, bool loop, int volume);
  // Each does nothing for a ticket that no longer holds the stream.
  static void halt(std::uint64_t ticket);
  static bool playing(std::uint64_t ticket);
  static void setVolume(std::uint64_t ticket, int volume);
  // Seconds into the clip the mixer has reached, muted or not.
  static float position(std::uint64_t ticket);

  // The device is closing: the stream is halted and freed.
  static void closeAll();
};

}  // namespace bloc
