#pragma once
// The app's one sound-and-music player: a looping background track and one source per sound
// effect. It lives on the "Music" object the home screen creates once per process, survives
// scene changes, and every scene reaches it through `controller`.

#include "platform/audio/audio_source.h"
#include "platform/core/component.h"
#include "platform/core/ref.h"

namespace bloc {

class MusicManager : public Component {
 public:
  static Ref<MusicManager> controller;

  Ref<AudioSource> backgroundSource;
  Ref<AudioSource> clickSource;
  Ref<AudioSource> colorSource;
  Ref<AudioSource> colorButtonSource;
  Ref<AudioSource> collide;
  Ref<AudioSource> groupCompletion;
  Ref<AudioSource> shapeCompletion;

  void click();
  void colorButtonSound();
  void collideSound();
  void GroupSound();
  void ShapeSound();
  void colorVoxelSound();
  // Muting leaves the sources playing in silence, so the music resumes where it has got to.
  void music(bool mute);
  void sound(bool mute);

 protected:
  // Everything happens as the object is made, before any of its sources can sound: a muted
  // track must not be heard even for the moment until the first frame.
  void awake() override;
};

}  // namespace bloc
