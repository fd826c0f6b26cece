// The view effects that move or recolour parts of a model drawn as merged meshes: the model
// explodes, shakes and changes colour part by part, and merges again once it is still.

#include <gtest/gtest.h>

#include "camera/explode_part.h"
#include "camera/explode_part_manager.h"
#include "camera/object_shake.h"
#include "camera/render_color.h"
#include "platform/core/engine.h"
#include "platform/core/random.h"
#include "platform/core/scene_object.h"
#include "platform/render/camera.h"
#include "platform/render/headless.h"
#include "platform/render/light.h"
#include "platform/render/merged_meshes.h"
#include "platform/render/mesh_renderer.h"

namespace bloc {
namespace {

constexpr int kWidth = 160;
constexpr int kHeight = 240;

// Builds six unit cubes under one root, stone in groups 0 and 2 and sand in group 1, and lets them
// merge before a test starts. A test then disturbs parts, sees isMerged turn false, and calls
// settle to run enough still frames for merging again. Pictures taken before and after show
// whether merging changed the look.
class MergedEffects : public ::testing::Test {
 protected:
  void SetUp() override {
    auto opened = HeadlessRenderer::open(kWidth, kHeight);
    // A fatal failure in SetUp keeps the test body from running, so the tests can use headless
    // without checking it.
    ASSERT_TRUE(opened) << opened.error();
    headless = std::move(*opened);
    headless->attach(engine);
    SceneObject& eye = engine.createObject("Camera");
    eye.transform().setPosition({1, 3, -7});
    eye.transform().lookAt({1, 0.5f, 0});
    eye.addComponent<Camera>();
    engine.createObject("Light").addComponent<Light>().transform().lookAt({0.3f, -1, 0.5f});
    // Three groups of two touching blocks, the groups stacked on each other.
    root = &engine.createObject("Model");
    for (int g = 0; g < 3; ++g) {
      SceneObject& group = root->createChild("Group " + std::to_string(g));
      group.transform().setLocalPosition({0, static_cast<float>(g), 0});
      for (int p = 0; p < 2; ++p) {
        SceneObject& part = group.createChild(std::to_string(p));
        part.transform().setLocalPosition({static_cast<float>(p), 0, 0});
        part.addComponent<MeshRenderer>(cube, g % 2 ? sand : stone);
      }
    }
    merged = &root->addComponent<MergedMeshes>();
    merged->settleFrames = 3;
    settle();
  }
  void TearDown() override { engine.setRenderStage({}); }

  void frame() { engine.frame(engine.fixedStep()); }
  void settle() {
    // One frame more than the still frames the merge waits for: four with the setting of 3.
    for (int i = 0; i < merged->settleFrames + 1; ++i) frame();
  }
  Picture picture() const { return headless->renderer().readPixels({0, 0, kWidth, kHeight}); }
  static int differing(const Picture& a, const Picture& b) {
    int count = 0;
    for (int y = 0; y < a.height(); ++y) {
      for (int x = 0; x < a.width(); ++x) {
        // Widened to int first, since the difference of two bytes could wrap around. Up to 8 of
        // 255 per channel is taken as equal, and alpha is left out.
        const glm::ivec4 d = glm::abs(glm::ivec4(a.pixel(x, y)) - glm::ivec4(b.pixel(x, y)));
        if (d.r > 8 || d.g > 8 || d.b > 8) ++count;
      }
    }
    return count;
  }

  std::unique_ptr<HeadlessRenderer> headless;
  Engine engine;
  std::shared_ptr<Mesh> cube = Mesh::cube();
  std::shared_ptr<Material> stone = std::make_shared<Material>(glm::vec4(0.6f, 0.6f, 0.62f, 1.0f));
  std::shared_ptr<Material> sand = std::make_shared<Material>(glm::vec4(0.85f, 0.75f, 0.5f, 1.0f));
  SceneObject* root = nullptr;
  MergedMeshes* merged = nullptr;
};

TEST_F(MergedEffects, AnExplodedModelDrawsPartByPartUntilItRestsAndLooksAsBeforeWhenCollapsed) {
  ASSERT_TRUE(merged->isMerged());
  const Picture assembled = picture();
  for (std::size_t g = 0; g < root->childCount(); ++g) {
    SceneObject& group = *root->child(g);
    auto& piece = group.addComponent<ExplodePart>();
    const glm::vec3 at = group.transform().localPosition();
    piece.setInitialTransform({at, glm::quat(1, 0, 0, 0), glm::vec3(1)});
    // Group heights 0, 1 and 2 become 0.5, 2.5 and 4.5, leaving a gap of one unit between blocks
    // one unit tall, so the groups stop touching.
    piece.setFinalTransform({at * 2.0f + glm::vec3(0, 0.5f, 0), glm::quat(1, 0, 0, 0), glm::vec3(1)});
  }
  auto& explode = root->addComponent<ExplodePartManager>();
  explode.m_animationTime = 0.2f;
  explode.m_currentDirection = AnimationDirection::Forward;
  explode.startRoutine(explode.PlayExplodeAnimation());
  for (int i = 0; i < 12; ++i) {
    frame();
    EXPECT_FALSE(merged->isMerged()) << "frame " << i;
  }
  settle();
  EXPECT_TRUE(merged->isMerged()) << "exploded and resting";
  // Three contacts, one in each group, each hide two faces of two triangles: 3 x 2 x 2 = 12.
  EXPECT_EQ(merged->hiddenTriangles(), 3u * 2u * 2u) << "only the faces inside each group still touch";

  explode.m_currentDirection = AnimationDirection::Reverse;
  explode.startRoutine(explode.PlayExplodeAnimation());
  frame();
  EXPECT_FALSE(merged->isMerged());
  for (int i = 0; i < 20; ++i) frame();
  settle();
  EXPECT_TRUE(merged->isMerged());
  // Collapsed, the two seams between groups add two block pairs each, with two faces a pair: (6 +
  // 8) x 2 = 28 triangles.
  EXPECT_EQ(merged->hiddenTriangles(), (3u * 2u + 2u * 2u * 2u) * 2u);
  EXPECT_LE(differing(assembled, picture()), 3);
}

TEST_F(MergedEffects, ShakingTheWholeModelKeepsItMergedAndShakingOneGroupDoesNot) {
  // A fixed seed gives the same shake on each run.
  Random::seed(7);
  auto& whole = root->addComponent<ObjectShake>();
  whole.shake_decay = 0.05f;
  // The root carries the parts along, so their places relative to it stay the same and the merged
  // meshes can move as a whole. One shaking group moves against the others and breaks that.
  whole.Shake();
  for (int i = 0; i < 8; ++i) {
    frame();
    EXPECT_TRUE(merged->isMerged()) << "frame " << i;
  }
  auto& one = root->child(1)->addComponent<ObjectShake>();
  one.shake_decay = 0.05f;
  one.Shake();
  frame();
  EXPECT_FALSE(merged->isMerged());
  for (int i = 0; i < 10; ++i) frame();
  settle();
  EXPECT_TRUE(merged->isMerged()) << "merged again once the shake has died away";
}

TEST_F(MergedEffects, APartRecolouredOnItsOwnDrawsAloneUntilItsNewLookMergesToo) {
  SceneObject& part = *root->child(0)->child(0);
  auto& colour = part.addComponent<RenderColor>();
  // Gives the part a material of its own; the other stone blocks keep theirs. The model then uses
  // three materials, hence three pieces.
  colour.useSharedMaterial = false;
  colour.setColor({0.9f, 0.1f, 0.1f, 1.0f});
  frame();
  EXPECT_FALSE(merged->isMerged());
  const Picture alone = picture();
  settle();
  ASSERT_TRUE(merged->isMerged());
  EXPECT_EQ(merged->pieces().size(), 3u) << "its own material is a piece of its own";
  frame();
  EXPECT_LE(differing(alone, picture()), 3);
  // The shared colour of a whole group changes in the merged meshes too.
  RenderColor& shared = root->child(1)->child(0)->addComponent<RenderColor>();
  // useSharedMaterial is left at its default here, so the change goes to the sand material itself
  // and reaches both blocks of group 1, as the last check shows.
  shared.setColor({0.1f, 0.6f, 0.2f, 1.0f});
  frame();
  EXPECT_FALSE(merged->isMerged());
  settle();
  EXPECT_TRUE(merged->isMerged());
  EXPECT_EQ(sand->color, glm::vec4(0.1f, 0.6f, 0.2f, 1.0f));
}

}  // namespace
}  // namespace bloc
