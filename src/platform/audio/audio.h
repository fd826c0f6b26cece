#pragma once
// The sound device. Every audio source mixes into it on a channel of its own.
//
// Without a device (no sound card, a server with no audio) opening fails with a logged error and
// the game goes on: clips do not load and sources stay silent and report that they are not
// playing. Tests open SDL's "disk" driver (SDL_AUDIODRIVER=disk, SDL_DISKAUDIOFILE=<file>),
// which writes the mixed samples to a file, or its "dummy" driver.

#include "platform/core/result.h"

namespace bloc {

class Audio {
 public:
  // 44100 Hz stereo, 16-bit; the device may pick another rate, which clips are converted to.
  // A failure is logged here. Opening an open device does nothing.
  static Status open();
  // Halts every source; they report that they are not playing until the device opens again.
  static void close();
  static bool isOpen();

  // Mixed output of the open device, for turning a count of mixed bytes into seconds.
  static int bytesPerSecond();
};

}  // namespace bloc
