// The play view's look: the shadow under the shipped model 49 in the completion view, on real
// pixels, the shadow following what of the model shows, and the burst over a finished group.

#include "scenes/model_ground.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <glm/geometric.hpp>

#include "platform/io/shipped_files.h"
#include "platform/render/headless.h"
#include "platform/render/mesh_renderer.h"
#include "platform/render/particle_burst.h"
#include "play/shapes.h"
#include "scenes/main_scene_fixture.h"

namespace bloc {
namespace {

namespace fs = std::filesystem;

class ModelGround : public test::RenderedMainScene {
 protected:
  void SetUp() override {
    RenderedMainScene::SetUp();
    if (HasFatalFailure()) return;
    // The real shapes: the fixture's cubes would make the tiny decoration a giant block.
    Resources::clearCache();
    ShippedFiles::reset();
    registerShapeResources();
    fs::create_directories(levelFile().parent_path());
    fs::copy_file(fs::path(BLOC_SHIPPED_DIR) / "Json Files" / "0" / "49.json", levelFile(),
                  fs::copy_options::overwrite_existing);
  }
  void TearDown() override {
    RenderedMainScene::TearDown();
    ShippedFiles::reset();
  }

  glm::u8vec4 pixelAt(glm::vec3 world) const {
    const glm::vec3 s = camera->worldToScreenPoint(world);
    const Picture p = headless->renderer().readPixels({int(s.x), int(s.y), 1, 1});
    EXPECT_FALSE(p.empty());
    return p.empty() ? glm::u8vec4(0) : p.pixel(0, 0);
  }
  static int brightness(glm::u8vec4 p) { return p.r + p.g + p.b; }
};

TEST_F(ModelGround, TheShadowDarkensTheGroundUnderTheModelAndNowhereElse) {
  // The whole model, finished: 20 groups, the last of 12 parts.
  ASSERT_TRUE(Prefs::setString("S0-3", "19,12"));
  open();
  engine.advance(3.0);
  // Drawn only once the model has flown together.
  headless->attach(engine);
  SceneObject* ground = engine.find("Ground Shadow");
  ASSERT_NE(ground, nullptr);
  const auto* shadow = ground->getComponent<MeshRenderer>();
  ASSERT_TRUE(shadow->enabled());

  // Sparks would cross the pixels compared.
  game->fireCrackers->setActive(false);

  // Points on the ground running out from under the base toward the camera, and the sky far off.
  const Transform& at = ground->transform();
  std::vector<glm::vec3> front;
  for (float f = 0.25f; f <= 0.5f; f += 0.025f) {
    front.push_back(at.position() + at.rotation() * glm::vec3(0, 0, -f * at.localScale().z));
  }
  const std::vector<glm::ivec2> sky{{40, 200}, {500, 200}, {40, 800}, {500, 800}};
  const auto look = [&] {
    engine.frame(engine.fixedStep());
    std::vector<glm::u8vec4> seen;
    for (const glm::vec3 p : front) seen.push_back(pixelAt(p));
    for (const glm::ivec2 p : sky)
      seen.push_back(headless->renderer().readPixels({p.x, p.y, 1, 1}).pixel(0, 0));
    return seen;
  };
  const std::vector<glm::u8vec4> with = look();
  ground->setActive(false);
  const std::vector<glm::u8vec4> without = look();

  int darkest = 0;
  for (std::size_t i = 0; i < front.size(); ++i)
    darkest = std::max(darkest, brightness(without[i]) - brightness(with[i]));
  EXPECT_GT(darkest, 60) << "darker under the model";
  for (std::size_t i = front.size(); i < with.size(); ++i)
    EXPECT_EQ(with[i], without[i]) << "the sky is untouched";
}

TEST_F(ModelGround, TheShadowFollowsWhatShowsAndLeavesWithIt) {
  ASSERT_TRUE(writeLevelFile(test::levelWithGroups({3, 2}), levelFile()));
  open();
  engine.advance(0.5);
  SceneObject* ground = engine.find("Ground Shadow");
  ASSERT_NE(ground, nullptr);
  const glm::vec3 firstScale = ground->transform().localScale();
  EXPECT_GT(firstScale.x, 0.0f);
  // Nothing of the model shows: no shadow.
  game->character->setActive(false);
  engine.frame(engine.fixedStep());
  EXPECT_FALSE(ground->getComponent<MeshRenderer>()->enabled());
  game->character->setActive(true);
  engine.frame(engine.fixedStep());
  const auto* shadow = ground->getComponent<MeshRenderer>();
  EXPECT_TRUE(shadow->enabled());
  // It fades in rather than popping up.
  const ContactShadow& contact = *ground->getComponent<ContactShadow>();
  EXPECT_GT(shadow->sharedMaterial->color.a, 0.0f);
  EXPECT_LT(shadow->sharedMaterial->color.a, contact.strength * 0.2f);
  engine.advance(0.5);
  EXPECT_FLOAT_EQ(shadow->sharedMaterial->color.a, contact.strength);
}

using GroupCheers = test::MainScene;

TEST_F(GroupCheers, AFinishedGroupGetsOneBurstThatRemovesItselfWhenItsSparksAreGone) {
  ASSERT_TRUE(writeLevelFile(test::levelWithGroups({1, 2}), levelFile()));
  open();
  engine.advance(0.5);
  EXPECT_EQ(engine.find("Cheer"), nullptr);
  const glm::vec3 place = game->hint->transform().position();
  dragFirstButtonTo(place);
  SceneObject* cheer = engine.find("Cheer");
  ASSERT_NE(cheer, nullptr) << "spawned as the group's last part landed";
  EXPECT_LT(glm::distance(cheer->transform().position(), place), 1.0f) << "over the group";
  const auto* burst = cheer->getComponent<ParticleBurst>();
  ASSERT_NE(burst, nullptr);
  EXPECT_FALSE(burst->particles().empty());
  for (const Particle& p : burst->particles()) {
    EXPECT_LT(glm::distance(p.position, place), 3.0f) << "no spark starts from anywhere else";
  }
  engine.advance(0.3);
  int cheers = 0;
  for (const SceneObject* root : engine.roots()) cheers += root->name() == "Cheer" ? 1 : 0;
  EXPECT_EQ(cheers, 1) << "one per group";
  engine.advance(1.0);
  EXPECT_EQ(engine.find("Cheer"), nullptr);
}

TEST_F(GroupCheers, AModelOpenedFinishedIsNotCheeredAgain) {
  ASSERT_TRUE(writeLevelFile(test::levelWithGroups({1, 2}), levelFile()));
  ASSERT_TRUE(Prefs::setString("S0-3", "1,2"));
  open();
  engine.advance(1.0);
  EXPECT_EQ(engine.find("Cheer"), nullptr);
}

}  // namespace
}  // namespace bloc
