/*
 * Runs a fixed pool of shells through rising, bursting and waiting. awake() builds the child
 * objects and the materials; update() counts down to the next launch, hands it to an idle shell,
 * then moves the rising ones and sets off the explosion at the top. A shell is idle again once its
 * trail and explosion have both stopped playing.
 */
#include "platform/render/fireworks.h"

#include <algorithm>

#include "platform/core/engine.h"
#include "platform/core/random.h"

namespace bloc {

void Fireworks::awake() {
  // Cleared first, so that a palette already held is replaced rather than doubled.
  palette_.clear();
  for (const glm::vec4& color : colors) palette_.push_back(std::make_shared<Material>(color, false));
  // A copy of a live fireworks object already has its shells.
  if (!shells_.empty()) return;
  auto trailMaterial = std::make_shared<Material>(glm::vec4(1.0f, 0.9f, 0.7f, 1.0f), false);
  for (int i = 0; i < shells; ++i) {
    SceneObject& child = object().createChild("Shell");
    child.layer = object().layer;
    Shell shell;
    shell.object = child;
    ParticleBurst& trail = child.addComponent<ParticleBurst>();
    trail.count = 24;
    // The trail lasts as long as the climb.
    trail.duration = riseTime;
    trail.startSpeed = 0.3f;
    trail.startSize = 0.06f;
    trail.startLifetime = 0.4f;
    trail.gravity = {0.0f, -2.0f, 0.0f};
    trail.material = trailMaterial;
    shell.trail = trail;
    ParticleBurst& explosion = child.addComponent<ParticleBurst>();
    explosion.count = sparks;
    explosion.startSpeed = sparkSpeed;
    explosion.startSize = sparkSize;
    explosion.startLifetime = sparkLifetime;
    explosion.gravity = {0.0f, -1.5f, 0.0f};
    shell.explosion = explosion;
    shells_.push_back(std::move(shell));
  }
}

void Fireworks::launch(Shell& shell) {
  const glm::vec3 local(Random::range(-area.x, area.x), Random::range(-area.y, area.y),
                        Random::range(-area.z, area.z));
  // The start is fixed in world space here, so moving the fireworks object later does not drag
  // along the start of a shell in flight.
  shell.from = transform().transformPoint(local);
  shell.clock = 0.0f;
  shell.rising = true;
  shell.object->transform().setPosition(shell.from);
  shell.trail->play();
  ++launched_;
}

void Fireworks::update() {
  const float dt = engine().deltaTime();
  untilLaunch_ -= dt;
  if (untilLaunch_ <= 0.0f) {
    // With the default interval this gives 0.225 to 0.675 seconds. The countdown restarts even
    // when no shell is idle, so that launch is dropped, not queued.
    untilLaunch_ = interval * Random::range(0.5f, 1.5f);
    auto idle = std::find_if(shells_.begin(), shells_.end(), [](const Shell& s) {
      return s.object && !s.rising && !s.trail->isPlaying() && !s.explosion->isPlaying();
    });
    if (idle != shells_.end()) launch(*idle);
  }
  for (Shell& shell : shells_) {
    if (!shell.rising || !shell.object) continue;
    shell.clock += dt;
    const float t = std::min(1.0f, shell.clock / riseTime);
    // Slowing as it climbs, like a shell losing speed.
    const float height = riseHeight * (1.0f - (1.0f - t) * (1.0f - t));
    shell.object->transform().setPosition(shell.from + transform().up() * height);
    if (t < 1.0f) continue;
    shell.rising = false;
    if (!palette_.empty()) {
      // The colour is drawn at the burst, so a reused shell can change colour each time.
      shell.explosion->material =
          palette_[static_cast<std::size_t>(Random::range(0, static_cast<int32_t>(palette_.size())))];
    }
    shell.explosion->play();
  }
}

}  // namespace bloc
