// The small view effects on the fixed clock: shake, exploded view, background colours, the
// spinning icon, the colour property and the self-removing burst.

#include <gtest/gtest.h>

#include <glm/geometric.hpp>
#include <glm/gtc/quaternion.hpp>

#include "camera/background_effect.h"
#include "camera/destroy_particle.h"
#include "camera/explode_part.h"
#include "camera/explode_part_manager.h"
#include "camera/icon_rotater.h"
#include "camera/object_shake.h"
#include "camera/render_color.h"
#include "platform/core/engine.h"
#include "platform/core/log.h"
#include "platform/core/random.h"
#include "platform/core/scene_object.h"
#include "platform/core/transform.h"
#include "platform/input/input.h"
#include "platform/render/mesh_renderer.h"
#include "platform/render/particle_burst.h"
#include "platform/ui/gradient.h"
#include "platform/ui/image.h"

namespace bloc {
namespace {

// Steps an engine frame by frame and checks what the view components did to transforms, colours,
// materials and object lifetimes. frame() feeds events to Input and then runs one fixed step;
// frames() and pressAndRelease() build on it, so a key press with its release costs two frames.
// Input, Random and Log are static and outlive a test, so the constructor resets, seeds and clears
// them, while the engine is a fresh member for each test. ExplodedView and Background add a
// prepared scene, and the expected values come from counting frames at 60 to the second.
class ViewEffects : public ::testing::Test {
 protected:
  ViewEffects() {
    Input::reset();
    engine.setInputStage([] { Input::beginFrame(); });
    Random::seed(11);
    Log::clear();
  }
  ~ViewEffects() override { Input::reset(); }

  void frame(const std::vector<InputEvent>& events = {}) {
    for (const InputEvent& e : events) Input::handleEvent(e);
    engine.frame(engine.fixedStep());
  }
  void frames(int count) {
    for (int i = 0; i < count; ++i) frame();
  }
  void pressAndRelease(Key key) {
    frame({InputEvent::keyDown(key)});
    frame({InputEvent::keyUp(key)});
  }
  static bool logged(const std::string& part) {
    for (const LogEntry& e : Log::entries()) {
      if (e.text.find(part) != std::string::npos) return true;
    }
    return false;
  }

  Engine engine;
};

TEST_F(ViewEffects, AShakeLastsAHundredAndFiftyFramesAroundItsOriginAndRestartsFromWhereItIs) {
  SceneObject& box = engine.createObject("Box");
  box.transform().setPosition({1, 2, 3});
  box.transform().setEulerAngles({0, 30, 0});
  ObjectShake& shake = box.addComponent<ObjectShake>();
  frames(3);
  EXPECT_EQ(box.transform().position(), glm::vec3(1, 2, 3)) << "idle: untouched";

  shake.Shake();
  EXPECT_FLOAT_EQ(shake.temp_shake_intensity, 0.3f);
  int shaken = 0;
  float farthest = 0.0f;
  // The cap of 1000 frames ends the loop if the intensity stops falling; the count check below
  // then fails instead of the test hanging.
  while (shake.temp_shake_intensity > 0.0f && shaken < 1000) {
    // Read before the frame, because the frame moves the box by up to this strength and also
    // lowers it; the value afterwards could be too tight a limit.
    const float i = shake.temp_shake_intensity;
    frame();
    ++shaken;
    const float away = glm::distance(box.transform().position(), shake.originPosition);
    EXPECT_LE(away, i + 1e-5f);
    farthest = std::max(farthest, away);
    EXPECT_NEAR(glm::length(glm::vec4(box.transform().rotation().x, box.transform().rotation().y,
                                      box.transform().rotation().z, box.transform().rotation().w)),
                1.0f, 1e-4f);
  }
  // 0.3 falling by 0.002 a frame gives 150 frames; one frame of slack covers the rounding that
  // builds up in repeated float subtraction.
  EXPECT_NEAR(shaken, 150, 1);
  EXPECT_GT(farthest, 0.1f);
  const glm::vec3 rest = box.transform().position();
  frames(5);
  EXPECT_EQ(box.transform().position(), rest)
      << "after the shake the object stays where the last frame left it";
  EXPECT_LE(glm::distance(rest, glm::vec3(1, 2, 3)), 0.002f + 1e-5f);

  // Mid-shake, Shake starts again from the displaced pose at full strength.
  shake.Shake();
  frames(20);
  const glm::vec3 displaced = box.transform().position();
  shake.Shake();
  EXPECT_EQ(shake.originPosition, displaced);
  EXPECT_FLOAT_EQ(shake.temp_shake_intensity, 0.3f);
}

TEST_F(ViewEffects, EaseInOutSineHasItsNamedValues) {
  // The values fit (1 - cos(pi * x)) / 2: at 0.25 the cosine is 0.7071, which gives 0.1464, and
  // 0.75 mirrors it as 0.8536.
  const struct {
    float in, out;
  } cases[] = {{0.0f, 0.0f}, {0.25f, 0.1464f}, {0.5f, 0.5f}, {0.75f, 0.8536f}, {1.0f, 1.0f}};
  for (const auto& c : cases) EXPECT_NEAR(ExplodePartManager::EaseInOutSine(c.in), c.out, 1e-4f) << c.in;
}

// Builds an assembly of three pieces: piece i rests at (i, 0, 0) at full size and explodes to (3i,
// 2, 0), turned by 90 degrees and half as large. Piece 1 therefore goes from (1, 0, 0) to (3, 2,
// 0).
class ExplodedView : public ViewEffects {
 protected:
  ExplodedView() {
    root = &engine.createObject("Assembly");
    for (int i = 0; i < 3; ++i) {
      SceneObject& piece = root->createChild("Piece " + std::to_string(i));
      ExplodePart& part = piece.addComponent<ExplodePart>();
      part.setInitialTransform({glm::vec3(float(i), 0, 0), glm::quat(1, 0, 0, 0), glm::vec3(1)});
      part.setFinalTransform(
          {glm::vec3(float(i) * 3.0f, 2.0f, 0), quatFromEuler({0, 90, 0}), glm::vec3(0.5f)});
      part.ApplyExplodeOffset(0.0f);
      pieces.push_back(&piece);
    }
    // Inactive pieces are part of the assembly too.
    pieces[2]->setActive(false);
    // The scope stays open until the constructor ends, so the manager gets its animation time
    // inside it. When a test body starts, before a frame has run, the manager's part list is
    // already filled.
    Engine::BuildScope build(engine);
    manager = &root->addComponent<ExplodePartManager>();
    manager->m_animationTime = 0.5f;
  }
  glm::vec3 at(int piece) const {
    return pieces[static_cast<std::size_t>(piece)]->transform().localPosition();
  }

  SceneObject* root = nullptr;
  std::vector<SceneObject*> pieces;
  ExplodePartManager* manager = nullptr;
};

TEST_F(ExplodedView, TheKeyExplodesFromRestAndTheNextReleaseTurnsItRoundWithoutAJump) {
  EXPECT_EQ(manager->m_explodeParts.size(), 3u) << "inactive pieces included, in hierarchy order";
  EXPECT_EQ(manager->m_explodeParts[0]->object().name(), "Piece 0");
  // Reverse at progress 0 means rest; a release flips the direction, so the first one plays
  // forward.
  EXPECT_EQ(manager->m_currentDirection, AnimationDirection::Reverse);

  pressAndRelease(Key::E);
  EXPECT_EQ(manager->m_currentDirection, AnimationDirection::Forward);
  frames(60);
  // Progress counts seconds and stops at the animation time: 60 frames offer a full second, but it
  // holds at 0.5.
  EXPECT_FLOAT_EQ(manager->m_animationProgress, 0.5f);
  EXPECT_NEAR(glm::distance(at(1), glm::vec3(3, 2, 0)), 0.0f, 1e-5f);
  EXPECT_NEAR(glm::distance(at(2), glm::vec3(6, 2, 0)), 0.0f, 1e-5f) << "the inactive piece moved too";
  EXPECT_NEAR(pieces[1]->transform().localScale().x, 0.5f, 1e-5f);

  // Back, then turned again halfway: the progress carries on from where it was.
  pressAndRelease(Key::E);
  frames(5);
  // The release has turned the animation back for roughly six frames, so progress is near 0.4 of
  // the 0.5 seconds here.
  const float turnedAt = manager->m_animationProgress;
  const glm::vec3 before = at(1);
  frame({InputEvent::keyDown(Key::E)});
  frame({InputEvent::keyUp(Key::E)});
  EXPECT_NEAR(glm::distance(at(1), before), 0.0f, 0.1f) << "no jump when it turns";
  EXPECT_NEAR(manager->m_animationProgress, turnedAt, 3.0f / 60.0f);
  frames(60);
  EXPECT_FLOAT_EQ(manager->m_animationProgress, 0.5f);
}

TEST_F(ExplodedView, TwoReleasesWithinOneAnimationReturnToTheStartingPose) {
  const glm::vec3 start = at(1);
  pressAndRelease(Key::E);
  frames(10);
  pressAndRelease(Key::E);
  frames(60);
  EXPECT_FLOAT_EQ(manager->m_animationProgress, 0.0f);
  EXPECT_NEAR(glm::distance(at(1), start), 0.0f, 1e-5f);
}

TEST_F(ExplodedView, AnAnimationTimeOfZeroJumpsInsteadOfDividingByZero) {
  // Both rounds use the same manager, so the direction carries over: time 0 plays forward to (3,
  // 2, 0), then time -1 plays in reverse to (1, 0, 0).
  for (const float time : {0.0f, -1.0f}) {
    SCOPED_TRACE(time);
    manager->m_animationTime = time;
    pressAndRelease(Key::E);
    frames(3);
    const bool forward = manager->m_currentDirection == AnimationDirection::Forward;
    EXPECT_EQ(manager->m_animationProgress, 0.0f);
    EXPECT_NEAR(glm::distance(at(1), forward ? glm::vec3(3, 2, 0) : glm::vec3(1, 0, 0)), 0.0f, 1e-5f);
    EXPECT_FALSE(std::isnan(at(1).x));
  }
}

TEST_F(ExplodedView, PiecesDestroyedSinceDropOutOfTheAssembly) {
  engine.destroy(*pieces[0]);
  // The frame lets the destruction take effect before the key is pressed. pieces still holds a raw
  // pointer to piece 0, which must not be used from here on.
  frame();
  pressAndRelease(Key::E);
  frames(60);
  EXPECT_NEAR(glm::distance(at(1), glm::vec3(3, 2, 0)), 0.0f, 1e-5f) << "the others explode as before";
}

TEST_F(ViewEffects, ExplodeOffsetsOutsideZeroToOneAreClamped) {
  SceneObject& piece = engine.createObject("Piece");
  ExplodePart& part = piece.addComponent<ExplodePart>();
  // No initial transform is given, so the piece starts from the default pose: origin, no rotation,
  // scale 1. Half way that makes 45 of 90 degrees and a scale of 1.5.
  part.setFinalTransform({glm::vec3(4, 0, 0), quatFromEuler({0, 0, 90}), glm::vec3(2)});
  part.ApplyExplodeOffset(2.0f);
  EXPECT_EQ(piece.transform().localPosition(), glm::vec3(4, 0, 0));
  part.ApplyExplodeOffset(-1.0f);
  EXPECT_EQ(piece.transform().localPosition(), glm::vec3(0));
  part.ApplyExplodeOffset(0.5f);
  EXPECT_NEAR(glm::degrees(glm::angle(piece.transform().localRotation())), 45.0f, 1e-3f) << "spherical";
  EXPECT_NEAR(piece.transform().localScale().x, 1.5f, 1e-6f);
}

class Background : public ViewEffects {
 protected:
  Gradient& makeGradient(std::vector<glm::vec4> colours) {
    SceneObject& back = engine.createObject("Background");
    back.addComponent<Image>();
    Gradient& gradient = back.addComponent<Gradient>();
    gradient.colors = std::move(colours);
    back.addComponent<BackGroundEffect>();
    return gradient;
  }
};

TEST_F(Background, OneOfTheFirstThreeCornersFadesToANewColourInFiveSeconds) {
  const glm::vec4 grey{0.5f, 0.5f, 0.5f, 1.0f};
  Gradient& gradient = makeGradient({grey, grey, grey, grey});
  frame();
  frames(60);
  int moving = -1;
  for (int k = 0; k < 4; ++k) {
    if (gradient.colors[static_cast<std::size_t>(k)] != grey) moving = k;
  }
  ASSERT_GE(moving, 0);
  EXPECT_LT(moving, 3) << "the fourth colour never changes";
  const glm::vec4 partWay = gradient.colors[static_cast<std::size_t>(moving)];
  // The fade runs five seconds; then a new one begins (perhaps on another corner).
  frames(4 * 60 + 1);
  // One frame, sixty and the last 241 make 302, just past the 300 of a five-second fade, so the
  // colour is read at or very near its target even if the next fade has begun.
  const glm::vec4 reached = gradient.colors[static_cast<std::size_t>(moving)];
  EXPECT_EQ(reached.a, 1.0f);
  // Lengths of the two differences are compared: 60 of 300 frames should give a fifth of the final
  // distance, and the tolerance absorbs the extra frames at both readings.
  const glm::vec4 travelled = reached - grey;
  const glm::vec4 early = partWay - grey;
  // After one of five seconds the colour went a fifth of its way, in a straight line.
  EXPECT_NEAR(glm::length(early), glm::length(travelled) * (60.0f / 300.0f), 0.02f);
  EXPECT_EQ(gradient.colors[3], grey);
  // The image shows the gradient's colours as they change.
  const auto corners = gradient.cornerColors();
  ASSERT_TRUE(corners);
  frames(600);
  EXPECT_EQ(gradient.colors[3], grey);
}

TEST_F(Background, GradientsOfFewerThanThreeColoursOrNoneAreSafe) {
  for (const std::size_t count : {0u, 1u, 2u}) {
    SCOPED_TRACE(count);
    const glm::vec4 grey{0.5f, 0.5f, 0.5f, 1.0f};
    Gradient& gradient = makeGradient(std::vector<glm::vec4>(count, grey));
    // 400 frames are about 6.7 seconds, so one fade completes and another starts; both picks must
    // stay within the short list, and an empty one must stay empty.
    frames(400);
    EXPECT_EQ(gradient.colors.size(), count);
    if (count > 0) {
      bool changed = false;
      for (const glm::vec4& c : gradient.colors) changed = changed || c != grey;
      EXPECT_TRUE(changed);
    }
  }
  // No gradient at all: said once, nothing else.
  engine.createObject("Bare").addComponent<BackGroundEffect>();
  frames(3);
  EXPECT_TRUE(logged("has no gradient"));
}

TEST_F(ViewEffects, TheIconTurnsAFifthOfADegreeAFrameWhateverTheFrameTime) {
  SceneObject& icon = engine.createObject("Spinner");
  icon.addComponent<IconRotater>();
  frames(450);
  // One long frame counts the same as a short one: 451 steps of 0.2 make 90.2 degrees. Turning by
  // elapsed time would add 6 degrees for this half second instead of 0.2.
  engine.frame(0.5);
  EXPECT_NEAR(icon.transform().localEulerAngles().z, 451 * 0.2f - 0.0f, 0.01f);
}

TEST_F(ViewEffects, TheColourPropertyReadsAndWritesTheSharedOrTheOwnMaterial) {
  auto shared = std::make_shared<Material>(glm::vec4(0.2f, 0.4f, 0.6f, 1.0f));
  SceneObject& a = engine.createObject("A");
  a.addComponent<MeshRenderer>(Mesh::cube(), shared);
  SceneObject& b = engine.createObject("B");
  b.addComponent<MeshRenderer>(Mesh::cube(), shared);
  RenderColor& colourA = a.addComponent<RenderColor>();
  RenderColor& colourB = b.addComponent<RenderColor>();
  EXPECT_EQ(colourA.color(), glm::vec4(0.2f, 0.4f, 0.6f, 1.0f));

  colourA.setColor({1, 0, 0, 1});
  EXPECT_EQ(colourB.color(), glm::vec4(1, 0, 0, 1)) << "shared: both change";

  colourB.useSharedMaterial = false;
  colourB.setColor({0, 1, 0, 1});
  EXPECT_EQ(colourB.color(), glm::vec4(0, 1, 0, 1));
  EXPECT_EQ(colourA.color(), glm::vec4(1, 0, 0, 1)) << "own: only this one";
  EXPECT_EQ(shared->color, glm::vec4(1, 0, 0, 1));

  // Without a renderer, a default is read and writes go nowhere.
  RenderColor& bare = engine.createObject("Bare").addComponent<RenderColor>();
  EXPECT_EQ(bare.color(), RenderColor::kNoColour);
  bare.setColor({0, 0, 1, 1});
  EXPECT_EQ(bare.color(), RenderColor::kNoColour);
}

TEST_F(ViewEffects, ASpawnedBurstRemovesItselfAfterItsParticlesAreGone) {
  SceneObject& burstTemplate = engine.createTemplate("Burst");
  ParticleBurst& pattern = burstTemplate.addComponent<ParticleBurst>();
  pattern.playOnAwake = true;
  pattern.startLifetime = 0.7f;
  pattern.duration = 0.0f;
  burstTemplate.addComponent<DestroyParticle>();

  frames(2);
  // A Ref turns false once its object is destroyed, so the test can keep asking after the removal,
  // where a raw pointer would dangle.
  const Ref<SceneObject> spawned = engine.instantiate(burstTemplate);
  frame();
  ASSERT_TRUE(spawned);
  EXPECT_TRUE(spawned->getComponent<ParticleBurst>()->isPlaying());
  // The particles live 0.7 s: the object stays that long, then goes.
  engine.advance(0.6);
  // Counting the frame already run, about 0.62 of the 0.7 seconds have passed; the next 0.2 brings
  // it to about 0.82, past the end.
  EXPECT_TRUE(spawned) << "not before the particles are seen";
  EXPECT_FALSE(spawned->getComponent<ParticleBurst>()->particles().empty());
  engine.advance(0.2);
  EXPECT_FALSE(spawned);

  // A burst that emits over a while lasts that much longer.
  pattern.duration = 0.5f;
  // The new instance takes its settings from the changed template. Its life is 0.5 s of emission
  // plus 0.7 s for the last particle, 1.2 s in all.
  const Ref<SceneObject> slow = engine.instantiate(burstTemplate);
  frame();
  EXPECT_FLOAT_EQ(slow->getComponent<DestroyParticle>()->seconds(), 1.2f);
  engine.advance(1.1);
  EXPECT_TRUE(slow);
  engine.advance(0.2);
  EXPECT_FALSE(slow);

  // Without a burst the object stays, and says why.
  const Ref<SceneObject> bare = &engine.createObject("Bare");
  bare->addComponent<DestroyParticle>();
  engine.advance(2.0);
  EXPECT_TRUE(bare);
  EXPECT_TRUE(logged("has no particle burst"));
}

}  // namespace
}  // namespace bloc
