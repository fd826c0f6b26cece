// The finished model in the completion view draws as merged meshes once it is still: the shipped
// model 49 on real pixels looks as it does part by part, and play draws every part alone.

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>

#include "level/global_values.h"
#include "platform/render/headless.h"
#include "platform/render/merged_meshes.h"
#include "platform/render/mesh_renderer.h"
#include "play/shapes.h"
#include "scenes/main_scene_fixture.h"

namespace bloc {
namespace {

namespace fs = std::filesystem;

// Checks when the part renderers under `game->character` are replaced by the merged mesh of its
// MergedMeshes component, and when they draw alone again. Each test writes the level and the saved
// progress first, since `open()` starts from them, then finishes the model by loading it finished,
// by dragging the last part or by calling `done()`. `engine.advance` lets the model come to rest
// before `merged()` is asked. SetUp attaches the headless renderer, so `frame()` can compare real
// pixels and draw counts.
class MergedModel : public test::RenderedMainScene {
 protected:
  void SetUp() override {
    RenderedMainScene::SetUp();
    // A fatal failure in the base SetUp only returns from that function, so without this check the
    // next line could use a renderer that was never made.
    if (HasFatalFailure()) return;
    headless->attach(engine);
  }
  void TearDown() override { RenderedMainScene::TearDown(); }
  void useShippedModel49() {
    Resources::clearCache();
    registerShapeResources();
    fs::create_directories(levelFile().parent_path());
    fs::copy_file(fs::path(BLOC_SHIPPED_DIR) / "Json Files" / "0" / "49.json", levelFile(),
                  fs::copy_options::overwrite_existing);
  }

  MergedMeshes* merge() const { return game->character->getComponent<MergedMeshes>(); }
  // A missing component reads as not merged, so the tests can ask at any moment.
  bool merged() const { return merge() && merge()->enabled() && merge()->isMerged(); }
  std::vector<MeshRenderer*> parts() const {
    return game->character->getComponentsInChildren<MeshRenderer>();
  }
  // Reads the picture straight after one step, so renderer stats taken next belong to the same
  // frame.
  Picture frame() {
    engine.frame(engine.fixedStep());
    return headless->renderer().readPixels({0, 0, 540, 960});
  }
  // Counts pixels, not channels, and leaves alpha out. The channels are widened to int before
  // subtracting: as bytes, 10 - 20 would wrap to 246 instead of giving a distance of 10.
  static int differing(const Picture& a, const Picture& b, int tolerance = 24) {
    int count = 0;
    for (int y = 0; y < a.height(); ++y) {
      for (int x = 0; x < a.width(); ++x) {
        const glm::ivec4 d = glm::abs(glm::ivec4(a.pixel(x, y)) - glm::ivec4(b.pixel(x, y)));
        if (d.r > tolerance || d.g > tolerance || d.b > tolerance) ++count;
      }
    }
    return count;
  }
};

TEST_F(MergedModel, TheFinishedShippedModelLooksTheSameMergedInAFewDrawsWithFewerTriangles) {
  useShippedModel49();
  ASSERT_TRUE(Prefs::setString("S0-3", "19,12"));
  open();
  // Sparks would cross the pixels compared.
  game->fireCrackers->setActive(false);
  engine.advance(1.0);
  ASSERT_TRUE(merged());
  const std::size_t partCount = parts().size();
  EXPECT_EQ(merge()->mergedRenderers(), partCount) << "every part of the model is opaque and still";
  EXPECT_GT(merge()->hiddenTriangles(), 0u);
  const Picture together = frame();
  const RenderStats mergedStats = headless->renderer().stats();

  // The same scene is its own reference: switching the component off hands drawing back to the
  // parts, so picture and stats of the merged frame must be taken before this.
  merge()->setEnabled(false);
  const Picture alone = frame();
  const RenderStats aloneStats = headless->renderer().stats();
  EXPECT_TRUE(std::ranges::none_of(parts(), &MeshRenderer::merged));
  EXPECT_LT(mergedStats.indices, aloneStats.indices);
  EXPECT_LE(mergedStats.drawCalls, aloneStats.drawCalls);
  // Colours, light, bevels and edge lines as part by part: a pixel may differ only where
  // rounding moves an edge.
  EXPECT_LE(differing(together, alone), 540 * 960 / 1000);
  // The finer the tolerance, the more pixels may differ: of 518400, at most 518 may be off by more
  // than 24 and 2592 by more than 4.
  EXPECT_LE(differing(together, alone, 4), 540 * 960 / 200);
}

TEST_F(MergedModel, NothingMergesWhileTheGroupsFlyInAndTheLandedModelDoes) {
  ASSERT_TRUE(writeLevelFile(test::levelWithGroups({2, 1}), levelFile()));
  // Group 1 with none of its parts placed: it has a single part, so one drag finishes the model.
  ASSERT_TRUE(Prefs::setString("S0-3", "1,0"));
  open();
  engine.advance(1.5);
  ASSERT_NE(game->hint.get(), nullptr);
  dragFirstButtonTo(game->hint->transform().position());
  // The fly-in: groups leave from above and land one after another until about 2.45 s.
  for (int i = 0; i < 120; ++i) {
    // Asked after every step, so even a merge lasting one frame fails.
    engine.frame(engine.fixedStep());
    ASSERT_FALSE(merged()) << "frame " << i;
  }
  engine.advance(2.0);
  EXPECT_TRUE(GlobalValues::isDone);
  EXPECT_TRUE(merged());
  EXPECT_TRUE(std::ranges::all_of(
      parts(), [](const MeshRenderer* r) { return !r->isActiveAndEnabled() || r->merged(); }));
}

TEST_F(MergedModel, AModelOfMorePartsThanMergeDrawsPartByPartWhenFinished) {
  ASSERT_TRUE(writeLevelFile(test::levelWithGroups({2, 1}), levelFile()));
  ASSERT_TRUE(Prefs::setString("S0-3", "1,0"));
  open();
  // The level has 2 + 1 = 3 parts, one above this limit.
  game->mostPartsMerged = 2;
  engine.advance(1.5);
  ASSERT_NE(game->hint.get(), nullptr);
  dragFirstButtonTo(game->hint->transform().position());
  // Well past the landing, so a model still in motion cannot be why nothing merged.
  engine.advance(4.5);
  EXPECT_TRUE(GlobalValues::isDone);
  EXPECT_FALSE(merged());
  EXPECT_TRUE(std::ranges::none_of(parts(), [](const MeshRenderer* r) { return r->merged(); }));
}

TEST_F(MergedModel, TurningTheFinishedModelKeepsItMergedAndBackAfterDoneDrawsPartsAlone) {
  ASSERT_TRUE(writeLevelFile(test::levelWithGroups({2, 2}), levelFile()));
  ASSERT_TRUE(Prefs::setString("S0-3", "1,1"));
  open();
  engine.advance(1.5);
  game->done();
  engine.advance(2.0);
  ASSERT_TRUE(merged());
  const glm::quat before = game->character->transform().rotation();
  finger(InputEvent::fingerDown(3, {270, 700}));
  // Six moves of 20 pixels, from 290 to 390, end where the finger lifts.
  for (int i = 1; i <= 6; ++i) finger(InputEvent::fingerMove(3, {270.0f + 20.0f * i, 700}));
  finger(InputEvent::fingerUp(3, {390, 700}));
  EXPECT_NE(game->character->transform().rotation(), before) << "the drag turned the model";
  EXPECT_TRUE(merged());

  game->back();
  engine.frame(engine.fixedStep());
  EXPECT_FALSE(GlobalValues::isDone);
  EXPECT_FALSE(merged());
  EXPECT_TRUE(std::ranges::none_of(parts(), &MeshRenderer::merged));
  // Merging waits for stillness, so a check right after `back()` is not enough: a late merge would
  // show only after some time at rest.
  engine.advance(1.0);
  EXPECT_FALSE(merged()) << "play keeps drawing every part alone";
}

}  // namespace
}  // namespace bloc
