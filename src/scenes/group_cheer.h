#pragma once
// A burst of gold sparks over each group the moment its last part lands: a copy of the burst
// template is spawned where the group stands, plays once and removes itself (DestroyParticle)
// when its sparks are gone. A group finished before the scene opened is not cheered again.

#include "platform/core/component.h"
#include "platform/core/ref.h"

namespace bloc {

class Engine;
class GameManager;
class SceneObject;

class GroupCheer final : public Component {
 public:
  Ref<GameManager> game;
  // Carries a ParticleBurst and a DestroyParticle.
  Ref<SceneObject> burstTemplate;

 protected:
  void lateUpdate() override;

 private:
  bool started_ = false;
  int cheered_ = -1;  // the last group cheered
};

// The cheer and its burst template, for the play scene.
void addGroupCheer(Engine& engine, GameManager& game);

}  // namespace bloc
