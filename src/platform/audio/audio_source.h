#pragma once
// Plays a clip on its object: effects, and the looping background music.
//
// A muted source goes on playing in silence, so a muted track that is unmuted later is heard
// from where it has got to, not from its start. Settings are plain fields; changes of `volume`
// and `mute` are heard from the next frame. Without an audio device a source is silent and
// reports that it is not playing.

#include <cstdint>
#include <memory>

#include "platform/audio/audio_clip.h"
#include "platform/core/component.h"

namespace bloc {

class MixerChannel;

class AudioSource : public Component {
 public:
  AudioSource();
  // A copy has the settings, not the sound: it is silent until it plays.
  AudioSource(const AudioSource& other);
  ~AudioSource() override;

  std::shared_ptr<AudioClip> clip;
  bool loop = false;
  // Plays each time the object becomes active and the source enabled.
  bool playOnAwake = true;
  float volume = 1.0f;  // 0..1
  bool mute = false;

  // From the beginning of the clip; a source that is playing starts over. With no clip (or no
  // device) the source is stopped; a looping clip then starts once the device opens. A streamed
  // clip plays on the mixer's one music stream, taking it from any source that had it.
  void play();
  void stop();
  bool isPlaying() const;
  // How many times the source was asked to play, whether or not anything could sound.
  std::uint64_t playRequests() const { return playRequests_; }
  // Seconds into the clip that the mixer has reached, muted or not; 0 when not playing.
  float time() const;

 protected:
  void update() override;
  void onEnable() override;
  void onDisable() override;

 private:
  int mixerVolume() const;
  Status startClip();

  // The clip last started and whether it loops: fields may change while it plays. Declared
  // before the channel, which halts first when the source goes.
  std::shared_ptr<AudioClip> sounding_;
  bool soundingLoops_ = false;
  // A looping clip was asked to play before the device opened.
  bool waiting_ = false;
  std::unique_ptr<MixerChannel> channel_;
  // The music stream's ticket while this source streams a clip, else 0.
  std::uint64_t music_ = 0;
  std::uint64_t playRequests_ = 0;
};

}  // namespace bloc
