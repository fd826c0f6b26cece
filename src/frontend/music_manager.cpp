/*
 * Plays one-shot sound effects and switches effects and background track between audible and
 * muted. Waking the object publishes it through the static reference and applies the saved
 * settings. A source that was not assigned is skipped, so a missing sound is silent.
 */
#include "frontend/music_manager.h"

#include "platform/core/engine.h"
#include "platform/io/prefs.h"

namespace bloc {
namespace {

void playFromStart(const Ref<AudioSource>& source) {
  if (source) source->play();
}

}  // namespace

Ref<MusicManager> MusicManager::controller;

void MusicManager::awake() {
  engine().keepAcrossScenes(object());
  controller = this;
  // The preference stores "on" while the parameter means "mute", hence the comparison with 0. A
  // key never saved reads as 1, so sound starts audible.
  music(Prefs::getInt("IsMusicOn", 1) == 0);
  sound(Prefs::getInt("IsSoundOn", 1) == 0);
}

void MusicManager::click() { playFromStart(clickSource); }
void MusicManager::colorButtonSound() { playFromStart(colorButtonSource); }
void MusicManager::collideSound() { playFromStart(collide); }
void MusicManager::GroupSound() { playFromStart(groupCompletion); }
void MusicManager::ShapeSound() { playFromStart(shapeCompletion); }
void MusicManager::colorVoxelSound() { playFromStart(colorSource); }

void MusicManager::music(bool mute) {
  if (backgroundSource) backgroundSource->mute = mute;
}

void MusicManager::sound(bool mute) {
  for (const Ref<AudioSource>* effect :
       {&clickSource, &colorSource, &colorButtonSource, &collide, &groupCompletion, &shapeCompletion}) {
    if (*effect) (*effect)->mute = mute;
  }
}

}  // namespace bloc
