#pragma once
// A mixer channel held by one audio source for as long as it lives. Owning the channel is what
// makes mute cheap and exact: a muted source keeps its chunk playing at volume zero, so the
// mixer's position goes on and unmuting is heard from where the sound is now.

#include <cstdint>

#include "platform/core/result.h"

struct Mix_Chunk;

namespace bloc {

struct MixerSlot;

class MixerChannel {
 public:
  // Takes a free channel, giving the mixer more channels when all are held.
  MixerChannel();
  // Halts the channel and gives it back.
  ~MixerChannel();
  MixerChannel(const MixerChannel&) = delete;
  MixerChannel& operator=(const MixerChannel&) = delete;

  // Starts the chunk from its first sample at `volume` (0..128).
  Status play(Mix_Chunk* chunk, bool loop, int volume);
  void halt();
  bool playing() const;
  void setVolume(int volume);
  // Bytes of the current chunk the mixer has consumed since `play`, including silent (muted)
  // ones; for a looping chunk this runs past the chunk's length.
  std::uint64_t mixedBytes() const;

  // The device (re)opened: every held channel must exist in the mixer again.
  static void restoreAll();

 private:
  MixerSlot* slot_;
};

}  // namespace bloc
