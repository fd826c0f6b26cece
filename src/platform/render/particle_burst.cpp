/*
 * Simulates the particles and decides when new ones leave. play() resets the counters and either
 * emits everything at once or leaves it to update(), which compares the number due by now with
 * emitted_ and sends the difference. emit() ends the burst when count is reached and picks
 * starting points through the area table that prepareShape() keeps. Particles of earlier bursts
 * stay in the same list, so play() does not clear it.
 */
#include "platform/render/particle_burst.h"

#include <algorithm>
#include <cmath>
#include <glm/geometric.hpp>
#include <glm/gtc/constants.hpp>

#include "platform/core/engine.h"
#include "platform/core/random.h"
#include "platform/render/internal/live_list.h"

namespace bloc {
namespace {

// Equal slices of z cover equal areas of a unit sphere, so an even z and an even angle give even
// directions: z = 0.6 gives a circle of radius 0.8. The max keeps rounding from putting a negative
// number under the root.
glm::vec3 randomDirection() {
  const float z = Random::range(-1.0f, 1.0f);
  const float angle = Random::range(0.0f, glm::two_pi<float>());
  const float r = std::sqrt(std::max(0.0f, 1.0f - z * z));
  return {r * std::cos(angle), r * std::sin(angle), z};
}

}  // namespace

LiveList<ParticleBurst, false>& liveParticleBursts() {
  static LiveList<ParticleBurst, false> list;
  return list;
}

const std::shared_ptr<Mesh>& ParticleBurst::drawnMesh() const {
  // Never freed: it may outlive every display, and its GPU copy must not be deleted late.
  static const auto* cube = new std::shared_ptr<Mesh>(Mesh::cube());
  return particleMesh ? particleMesh : *cube;
}

void ParticleBurst::awake() {
  if (playOnAwake) play();
}

void ParticleBurst::onEnable() { liveParticleBursts().add(*this, slot_); }

void ParticleBurst::onDisable() { liveParticleBursts().remove(slot_); }

void ParticleBurst::play() {
  // The material made here is kept for later bursts, so changing startColor afterwards does not
  // recolour them unless material is set to null again.
  if (!material) material = std::make_shared<Material>(startColor, false);
  elapsed_ = 0.0f;
  emitted_ = 0;
  emitting_ = duration > 0.0f && count > 0;
  if (!emitting_) emit(count);
}

void ParticleBurst::update() {
  const float dt = engine().deltaTime();
  // Particles move and die before new ones are added, so a new particle is first stored at its
  // starting point with age 0.
  for (Particle& p : particles_) {
    p.age += dt;
    p.velocity += gravity * dt;
    p.position += p.velocity * dt;
  }
  std::erase_if(particles_, [](const Particle& p) { return p.age >= p.lifetime; });
  if (!emitting_) return;
  elapsed_ += dt;
  // With count 30 and duration 2, at 0.5 seconds floor(7.5) = 7 are due. Counting from the start
  // rather than per frame keeps fractions from being lost, and the min stops a long frame from
  // sending more than count.
  const int due =
      std::min(count, static_cast<int>(std::floor(static_cast<float>(count) * elapsed_ / duration)));
  emit(due - emitted_);
}

void ParticleBurst::prepareShape() {
  // The table is rebuilt only for another mesh or another version of the same one.
  if (areasOf_ == shape.get() && areasVersion_ == shape->version()) return;
  areasOf_ = shape.get();
  areasVersion_ = shape->version();
  areas_.clear();
  const auto& v = shape->vertices();
  const auto& index = shape->indices();
  float total = 0.0f;
  if (shape->validate()) {
    for (std::size_t t = 0; t + 2 < index.size(); t += 3) {
      // Half the cross product's length is the triangle's area. Areas of 1 and 3 are stored as 1
      // and 4, one entry per triangle, so an entry's position is the triangle's number.
      total += 0.5f * glm::length(glm::cross(v[index[t + 1]] - v[index[t]], v[index[t + 2]] - v[index[t]]));
      areas_.push_back(total);
    }
  }
  // A shape with no area emits from its origin, as no shape does.
  if (total <= 0.0f) areas_.clear();
}

void ParticleBurst::emit(int particles) {
  if (particles <= 0) return;
  emitted_ += particles;
  if (emitted_ >= count) emitting_ = false;
  if (shape) prepareShape();
  const bool fromSurface = shape && !areas_.empty();
  const Transform& where = transform();
  for (int i = 0; i < particles; ++i) {
    glm::vec3 position = where.position();
    glm::vec3 heading = randomDirection();
    if (fromSurface) {
      const auto& v = shape->vertices();
      const auto& index = shape->indices();
      const float pick = Random::range(0.0f, areas_.back());
      // With sums 1 and 4, a pick of 0.5 finds triangle 0 and a pick of 2 finds triangle 1. A pick
      // equal to the total finds the end, which the min turns into the last triangle.
      const auto triangle = static_cast<std::size_t>(
          std::min<std::ptrdiff_t>(std::upper_bound(areas_.begin(), areas_.end(), pick) - areas_.begin(),
                                   static_cast<std::ptrdiff_t>(areas_.size()) - 1));
      const glm::vec3 a = v[index[triangle * 3]];
      const glm::vec3 b = v[index[triangle * 3 + 1]];
      const glm::vec3 c = v[index[triangle * 3 + 2]];
      // Uniform over the triangle.
      const float s = std::sqrt(Random::value());
      const float t = Random::value();
      position = where.transformPoint(a * (1.0f - s) + b * (s * (1.0f - t)) + c * (s * t));
      const glm::vec3 normal = glm::cross(b - a, c - a);
      if (glm::length(normal) > 0.0f) {
        const glm::vec3 outward = where.transformDirection(glm::normalize(normal));
        // Adding a random unit vector tilts the heading around the normal. When the two nearly
        // cancel there is no direction left to normalise, so the normal itself is used.
        const glm::vec3 spread = outward + heading;
        heading = glm::length(spread) > 1e-3f ? glm::normalize(spread) : outward;
      }
    }
    particles_.push_back({position, heading * startSpeed, 0.0f, startLifetime, startSize});
  }
}

}  // namespace bloc
