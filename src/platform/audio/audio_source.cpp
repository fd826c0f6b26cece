/*
 * Plays a clip either on a mixer channel of the source's own or on the shared music stream;
 * starting on one halts this source's use of the other. play() checks that the clip can sound and
 * startClip() picks the route. update() then carries volume and mute to the mixer each frame, and
 * starts a loop that waited for the device.
 */
#include "platform/audio/audio_source.h"

#include <SDL_mixer.h>

#include <algorithm>
#include <cmath>
#include <utility>

#include "platform/audio/audio.h"
#include "platform/audio/mixer_channel.h"
#include "platform/audio/music_stream.h"
#include "platform/core/log.h"

namespace bloc {

AudioSource::AudioSource() = default;

AudioSource::AudioSource(const AudioSource& other)
    : Component(other),
      clip(other.clip),
      loop(other.loop),
      playOnAwake(other.playOnAwake),
      volume(other.volume),
      mute(other.mute) {}

// channel_ halts in its own destructor, but the music stream is shared and has to be given up by
// ticket.
AudioSource::~AudioSource() { MusicStream::halt(music_); }

void AudioSource::play() {
  ++playRequests_;
  const bool ready = clip && Audio::isOpen() && (clip->streamed() || clip->chunk() != nullptr);
  if (!ready) {
    // Clears waiting_ too, so the flag can only be set after it.
    stop();
    // Music asked for before the device opened starts when it does; an effect would be late.
    waiting_ = clip && loop && !Audio::isOpen();
    return;
  }
  waiting_ = false;
  // The clip that was sounding is let go only once the channel has moved on from it.
  const auto previous = std::exchange(sounding_, clip);
  soundingLoops_ = loop;
  if (Status started = startClip(); !started) {
    Log::error("Audio: cannot play " + clip->name() + ": " + started.error(), &object());
    sounding_.reset();
  }
}

Status AudioSource::startClip() {
  if (clip->streamed()) {
    if (channel_) channel_->halt();
    Result<std::uint64_t> ticket = MusicStream::play(*clip, loop, mixerVolume());
    music_ = ticket ? *ticket : 0;
    if (!ticket) return failure(ticket.error());
    return success();
  }
  // Ticket 0 holds nothing, so later music calls with it do nothing.
  MusicStream::halt(std::exchange(music_, 0));
  // The channel is taken on first use, so sources that never sound hold none.
  if (!channel_) channel_ = std::make_unique<MixerChannel>();
  return channel_->play(clip->chunk(), loop, mixerVolume());
}

void AudioSource::stop() {
  waiting_ = false;
  if (channel_) channel_->halt();
  MusicStream::halt(std::exchange(music_, 0));
  sounding_.reset();
}

bool AudioSource::isPlaying() const {
  return (channel_ && channel_->playing()) || MusicStream::playing(music_);
}

float AudioSource::time() const {
  if (MusicStream::playing(music_)) return MusicStream::position(music_);
  // The zero length check also guards the modulo below.
  if (!isPlaying() || !sounding_ || sounding_->byteLength() == 0) return 0.0f;
  const std::uint64_t mixed = channel_->mixedBytes();
  const std::uint64_t length = sounding_->byteLength();
  // With 1000 bytes in the clip and 2500 mixed, a loop is at 500 and a single play stays at 1000.
  const std::uint64_t intoClip = soundingLoops_ ? mixed % length : std::min(mixed, length);
  return static_cast<float>(static_cast<double>(intoClip) / Audio::bytesPerSecond());
}

void AudioSource::update() {
  // With the device open, play() leaves waiting_ false even when it fails, so it is not retried
  // every frame.
  if (waiting_ && Audio::isOpen()) play();
  if (channel_) channel_->setVolume(mixerVolume());
  MusicStream::setVolume(music_, mixerVolume());
}

void AudioSource::onEnable() {
  if (playOnAwake) play();
}

void AudioSource::onDisable() { stop(); }

int AudioSource::mixerVolume() const {
  if (mute) return 0;
  // A volume of 0.5 gives 64 of the mixer's 128; 1.5 is clamped to 128.
  return static_cast<int>(std::lround(std::clamp(volume, 0.0f, 1.0f) * MIX_MAX_VOLUME));
}

}  // namespace bloc
