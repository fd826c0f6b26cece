#pragma once
// Fireworks for a celebration: shells rise from random points of an area around the object,
// trailing sparks, and burst into sparks of a random colour of the palette. They keep going
// while the object is active. Each shell is a child object with two particle bursts (its trail
// and its explosion), made at awake and reused.

#include <glm/vec3.hpp>
#include <glm/vec4.hpp>
#include <memory>
#include <vector>

#include "platform/core/component.h"
#include "platform/core/ref.h"
#include "platform/core/scene_object.h"
#include "platform/render/material.h"
#include "platform/render/particle_burst.h"

namespace bloc {

class Fireworks final : public Component {
 public:
  std::vector<glm::vec4> colors{{1.0f, 0.35f, 0.3f, 1.0f},
                                {1.0f, 0.85f, 0.25f, 1.0f},
                                {0.35f, 0.9f, 0.45f, 1.0f},
                                {0.35f, 0.65f, 1.0f, 1.0f},
                                {0.9f, 0.45f, 1.0f, 1.0f}};
  int shells = 6;                    // in the air at once, at most
  float interval = 0.45f;            // mean seconds between launches
  glm::vec3 area{3.0f, 0.0f, 1.0f};  // half-size of the launch area, in the object's space
  float riseHeight = 5.0f;
  float riseTime = 1.0f;
  int sparks = 60;
  float sparkSpeed = 3.0f;
  float sparkSize = 0.12f;
  float sparkLifetime = 1.2f;

  // Shells launched since awake.
  int launched() const { return launched_; }

 protected:
  void awake() override;
  void update() override;

 private:
  struct Shell {
    Ref<SceneObject> object;
    Ref<ParticleBurst> trail;
    Ref<ParticleBurst> explosion;
    glm::vec3 from{0.0f};
    float clock = 0.0f;
    bool rising = false;
  };
  void launch(Shell& shell);

  std::vector<Shell> shells_;
  std::vector<std::shared_ptr<Material>> palette_;
  float untilLaunch_ = 0.0f;
  int launched_ = 0;
};

}  // namespace bloc
