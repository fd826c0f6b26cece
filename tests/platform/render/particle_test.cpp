/*
 * Plays particle bursts and a fireworks show in a test engine, then checks the particles
 * themselves and the instance and draw call counts of the frame drawn. A burst is set up first and
 * does nothing until play(); after that, time passes through engine.advance() or through
 * renderFrame(), which also steps the engine. The renderer's counts describe the last frame, so
 * they are read only after a renderFrame(). Tests that check the counts add a camera first.
 */
#include <gtest/gtest.h>

#include <glm/geometric.hpp>

#include "platform/core/random.h"
#include "platform/render/fireworks.h"
#include "platform/render/particle_burst.h"
#include "platform/render/renderer.h"
#include "render_fixture.h"

namespace bloc::test {
namespace {

using Particles = RenderTest;

// The numbers set here are the base of the tests' arithmetic: 40 particles, half a second of life,
// speed 2. The engine owns the object, so the reference lasts only until that object is destroyed.
ParticleBurst& addBurst(Engine& engine, glm::vec3 position) {
  SceneObject& object = engine.createObject("Burst");
  object.transform().setPosition(position);
  ParticleBurst& burst = object.addComponent<ParticleBurst>();
  burst.count = 40;
  burst.startLifetime = 0.5f;
  burst.startSpeed = 2.0f;
  return burst;
}

TEST_F(Particles, ABurstSpawnsParticlesThatMoveFallAndDieAfterTheirLifetime) {
  addCamera({0, 0, -8}, {0, 0, 0});
  ParticleBurst& burst = addBurst(engine, {1, 2, 3});
  EXPECT_FALSE(burst.isPlaying());
  burst.play();
  ASSERT_EQ(burst.particles().size(), 40u);
  EXPECT_TRUE(burst.isPlaying());
  for (const Particle& p : burst.particles()) {
    EXPECT_EQ(p.position, glm::vec3(1, 2, 3));
    EXPECT_NEAR(glm::length(p.velocity), 2.0f, 1e-4f);
  }
  // A copy, because the next frame changes the particles in place. Comparing by index below relies
  // on none having died and their order being unchanged.
  const std::vector<Particle> born = burst.particles();

  renderFrame();
  EXPECT_EQ(renderer().stats().instances, 40) << "drawn, one instance each";
  EXPECT_EQ(renderer().stats().drawCalls, 1);
  for (std::size_t i = 0; i < born.size(); ++i) {
    const Particle& now = burst.particles()[i];
    EXPECT_GT(glm::length(now.position - born[i].position), 0.0f);
    EXPECT_LT(now.velocity.y, born[i].velocity.y) << "gravity pulls down";
    EXPECT_LT(now.currentSize(), born[i].currentSize()) << "shrinking";
  }

  // renderFrame() has already used one fixed step of the 0.5 s lifetime, and that step plus 0.45
  // must stay below it. Another 0.1 takes the age past 0.55, so all 40 are gone.
  engine.advance(0.45);
  EXPECT_EQ(burst.particles().size(), 40u);
  engine.advance(0.1);
  EXPECT_TRUE(burst.particles().empty());
  EXPECT_FALSE(burst.isPlaying());
  renderFrame();
  EXPECT_EQ(renderer().stats().instances, 0);
}

TEST_F(Particles, ParticlesStartOnTheShapesSurfaceHeadingOut) {
  ParticleBurst& burst = addBurst(engine, {0, 0, 5});
  burst.shape = Mesh::quad();  // facing -z
  // The unit quad reaches 0.5 to each side of its centre, so this scale puts births within 2 in x
  // and 1 in y. No time passes before the checks, so they see the birth positions.
  burst.transform().setLocalScale({4, 2, 1});
  burst.play();
  for (const Particle& p : burst.particles()) {
    EXPECT_NEAR(p.position.z, 5.0f, 1e-5f);
    EXPECT_LE(std::abs(p.position.x), 2.0f + 1e-5f);
    EXPECT_LE(std::abs(p.position.y), 1.0f + 1e-5f);
    EXPECT_LE(p.velocity.z, 1e-5f) << "out of the front of the quad";
  }
}

TEST_F(Particles, ADurationSpreadsTheEmission) {
  ParticleBurst& burst = addBurst(engine, {0, 0, 0});
  // With a duration, play() itself spawns nothing; the 40 particles come at 80 a second, so 0.25 s
  // gives about 20, give or take one for step boundaries. The lifetime of 2 s outlasts the 1.25 s
  // advanced here, so no death disturbs the counts.
  burst.duration = 0.5f;
  burst.startLifetime = 2.0f;
  burst.play();
  EXPECT_TRUE(burst.particles().empty());
  engine.advance(0.25);
  EXPECT_NEAR(static_cast<double>(burst.particles().size()), 20.0, 1.0);
  engine.advance(0.5);
  EXPECT_EQ(burst.particles().size(), 40u);
  engine.advance(0.5);
  EXPECT_EQ(burst.particles().size(), 40u) << "no more after the duration";
}

TEST_F(Particles, ASeededRunRepeats) {
  auto run = [&] {
    // Seeding inside the run gives both runs the same random sequence.
    Random::seed(42);
    ParticleBurst& burst = addBurst(engine, {0, 0, 0});
    burst.shape = Mesh::cube();
    burst.play();
    engine.advance(0.1);
    std::vector<glm::vec3> positions;
    for (const Particle& p : burst.particles()) positions.push_back(p.position);
    // The positions are copied out before this, since burst is no longer valid afterwards.
    // Removing the object also leaves the second run a scene without the first burst.
    engine.destroyNow(burst.object());
    return positions;
  };
  const auto first = run();
  EXPECT_EQ(first, run());
}

TEST_F(Particles, BurstsOfOneMaterialDrawTogether) {
  addCamera({0, 0, -8}, {0, 0, 0});
  auto spark = std::make_shared<Material>(glm::vec4(1, 1, 0, 1), false);
  for (int i = 0; i < 3; ++i) {
    ParticleBurst& burst = addBurst(engine, {i, 0, 0});
    burst.material = spark;
    burst.play();
  }
  // Keeps its default material, so it cannot join the others: 3 x 40 instances go in one call and
  // 40 in a second, 160 in all.
  ParticleBurst& other = addBurst(engine, {0, 1, 0});
  other.play();
  renderFrame();
  EXPECT_EQ(renderer().stats().drawCalls, 2);
  EXPECT_EQ(renderer().stats().instances, 160);
}

TEST_F(Particles, FireworksLaunchAndExplodeWhileActive) {
  addCamera({0, 2, -12}, {0, 2, 0});
  SceneObject& show = engine.createObject("Fireworks");
  Fireworks& fireworks = show.addComponent<Fireworks>();
  // Each shell is a child with its trail and its explosion.
  auto shells = [&] {
    // Collected anew at each call. In each inner list, index 0 is the trail and index 1 the
    // explosion.
    std::vector<std::vector<ParticleBurst*>> all;
    for (std::size_t i = 0; i < show.childCount(); ++i)
      all.push_back(show.child(i)->getComponents<ParticleBurst>());
    return all;
  };
  ASSERT_EQ(shells().size(), static_cast<std::size_t>(fireworks.shells));

  engine.advance(0.5);
  ASSERT_GE(fireworks.launched(), 1);
  std::size_t trailSparks = 0;
  for (const auto& shell : shells()) trailSparks += shell[0]->particles().size();
  EXPECT_GT(trailSparks, 0u);

  engine.advance(1.5);
  int exploding = 0;
  for (const auto& shell : shells()) {
    // Stops the test before shell[1] would read past the end of a shorter list.
    ASSERT_EQ(shell.size(), 2u);
    if (!shell[1]->particles().empty()) ++exploding;
  }
  EXPECT_GE(exploding, 1);
  renderFrame();
  EXPECT_GT(renderer().stats().instances, 0);

  // Launches keep coming while it is active, and stop when it is not.
  const int launched = fireworks.launched();
  engine.advance(3.0);
  // At least three more launches in three seconds.
  EXPECT_GT(fireworks.launched(), launched + 2);
  // Switching off the parent has to silence the children too: the launch count stands still and
  // the next frame draws no instance.
  show.setActive(false);
  const int stopped = fireworks.launched();
  engine.advance(1.0);
  EXPECT_EQ(fireworks.launched(), stopped);
  renderFrame();
  EXPECT_EQ(renderer().stats().instances, 0);
}

}  // namespace
}  // namespace bloc::test
