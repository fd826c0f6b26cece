// The sound-and-music object: the player and its seven sources, each on a child named after
// its role. The home screen copies its template once per process; the copy then survives every
// scene change. A scene opened before any home visit (the play shortcut) makes one directly.

#include "frontend/music_manager.h"
#include "platform/audio/audio_clip.h"
#include "platform/core/engine.h"
#include "platform/io/resources.h"
#include "scenes/scenes.h"

namespace bloc {
namespace {

Ref<AudioSource> addSource(SceneObject& music, const char* name, const char* clip, float volume,
                           bool loop = false) {
  SceneObject& holder = music.createChild(name);
  AudioSource& source = holder.addComponent<AudioSource>();
  source.clip = Resources::load<AudioClip>(clip);
  source.volume = volume;
  source.loop = loop;
  // Only the music starts by itself; effects wait to be asked.
  source.playOnAwake = loop;
  return source;
}

void fillMusicObject(SceneObject& music) {
  MusicManager& player = music.addComponent<MusicManager>();
  player.backgroundSource = addSource(music, "Background", "Music/background", 0.6f, true);
  player.clickSource = addSource(music, "Click", "Sounds/click", 0.9f);
  player.colorSource = addSource(music, "Color", "Sounds/color", 0.9f);
  player.colorButtonSource = addSource(music, "ColorButton", "Sounds/color_button", 0.9f);
  player.collide = addSource(music, "Collide", "Sounds/collide", 1.0f);
  player.groupCompletion = addSource(music, "GroupCompletion", "Sounds/group_completion", 0.9f);
  player.shapeCompletion = addSource(music, "ShapeCompletion", "Sounds/shape_completion", 0.9f);
}

}  // namespace

SceneObject& createMusicObject(Engine& engine) {
  Engine::BuildScope building(engine);
  SceneObject& music = engine.createObject("Music");
  fillMusicObject(music);
  return music;
}

SceneObject& createMusicTemplate(Engine& engine) {
  SceneObject& music = engine.createTemplate("Music");
  fillMusicObject(music);
  return music;
}

}  // namespace bloc
