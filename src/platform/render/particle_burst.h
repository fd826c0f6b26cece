#pragma once
// A burst of small particles (cubes unless told otherwise) that fly out, fall with gravity,
// shrink and die after their lifetime. They start at random points on the triangles of the
// emitter shape (in the object's space), heading out of the surface, or at the object's
// origin in all directions when there is no shape. Once emitted they move in world space:
// moving the object later does not drag them along.
//
// Particles of one burst share one material, so the burst is one instanced draw. Randomness
// comes from bloc::Random, so a seeded run repeats exactly.

#include <glm/vec3.hpp>
#include <glm/vec4.hpp>
#include <memory>
#include <vector>

#include "platform/core/component.h"
#include "platform/render/live_slot.h"
#include "platform/render/material.h"
#include "platform/render/mesh.h"

namespace bloc {

struct Particle {
  glm::vec3 position{0.0f};  // world space
  glm::vec3 velocity{0.0f};
  float age = 0.0f;
  float lifetime = 1.0f;
  float size = 0.1f;  // at birth; it shrinks to nothing over the lifetime

  float currentSize() const { return lifetime > 0.0f ? size * (1.0f - age / lifetime) : 0.0f; }
};

class ParticleBurst final : public Component {
 public:
  std::shared_ptr<Mesh> shape;
  glm::vec4 startColor{1.0f, 0.85f, 0.3f, 1.0f};
  float startSize = 0.1f;
  float startSpeed = 2.0f;
  float startLifetime = 1.0f;
  int count = 30;
  // Seconds over which `count` particles leave; 0 sends them all at once.
  float duration = 0.0f;
  glm::vec3 gravity{0.0f, -9.81f, 0.0f};
  bool playOnAwake = false;
  // What each particle looks like; null: a cube.
  std::shared_ptr<Mesh> particleMesh;
  // Shared by bursts of one colour; null: an unlit material of startColor, made at play().
  std::shared_ptr<Material> material;

  // Starts a new burst; particles still flying from the last one fly on.
  void play();
  // Emitting, or particles still alive.
  bool isPlaying() const { return emitting_ || !particles_.empty(); }
  const std::vector<Particle>& particles() const { return particles_; }
  // The mesh particles are drawn with.
  const std::shared_ptr<Mesh>& drawnMesh() const;

 protected:
  void awake() override;
  void update() override;
  void onEnable() override;
  void onDisable() override;

 private:
  void emit(int particles);
  void prepareShape();

  std::vector<Particle> particles_;
  bool emitting_ = false;
  float elapsed_ = 0.0f;
  int emitted_ = 0;
  // Running triangle areas of the shape, to pick triangles in proportion to their size.
  std::vector<float> areas_;
  const Mesh* areasOf_ = nullptr;
  std::uint64_t areasVersion_ = 0;
  LiveSlot slot_;
};

}  // namespace bloc
