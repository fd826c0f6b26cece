/*
 * Starts a routine that waits for the length seconds() gives and then destroys the whole object,
 * not just the burst.
 */
#include "camera/destroy_particle.h"

#include "platform/core/engine.h"
#include "platform/core/log.h"
#include "platform/core/scene_object.h"
#include "platform/render/particle_burst.h"

namespace bloc {

float DestroyParticle::seconds() const {
  const auto* burst = getComponent<ParticleBurst>();
  // A particle emitted at the very end still lives its full time: 1 second of emission and 2 of
  // life make 3.
  return burst ? burst->duration + burst->startLifetime : 0.0f;
}

void DestroyParticle::start() {
  if (!getComponent<ParticleBurst>()) {
    Log::error("DestroyParticle on \"" + object().name() + "\" has no particle burst; the object stays");
    return;
  }
  startRoutine(removeLater(seconds()));
}

Routine DestroyParticle::removeLater(float delay) {
  co_await waitSeconds(delay);
  engine().destroy(object());
}

}  // namespace bloc
