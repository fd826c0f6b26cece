// Still parts drawn as merged meshes: the same pixels in fewer draws, and every part alone again
// the moment something under the merge moves or changes.

#include "platform/render/merged_meshes.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <glm/gtc/quaternion.hpp>

#include "platform/core/scene_object.h"
#include "platform/render/renderer.h"
#include "render_fixture.h"

namespace bloc::test {
namespace {

// Sets up one wall, camera and light for tests that draw the parts alone and merged and compare
// the two pictures. The component is added only when a test calls merge(), so a frame drawn before
// that can serve as the reference. The renderers lie in parts row by row, at x + 4 * row: parts[1]
// is the second cube of the lower row.
class Merged : public RenderTest {
 protected:
  void SetUp() override {
    RenderTest::SetUp();
    // A fatal failure inside RenderTest::SetUp only ends that function; without this check the
    // lines below would run on a half-made fixture.
    if (HasFatalFailure()) return;
    camera = &addCamera({4, 5, -9}, {1.5f, 0.5f, 0.5f});
    addPlainLight({0.3f, -1.0f, 0.6f});
    buildWall();
  }

  // Kept apart from SetUp so that a test can destroy root and build again without adding a second
  // camera or light.
  void buildWall() {
    // On a rebuild the old pointers refer to renderers that are gone with their root.
    parts.clear();
    red = std::make_shared<Material>(glm::vec4(0.8f, 0.2f, 0.2f, 1.0f));
    blue = std::make_shared<Material>(glm::vec4(0.2f, 0.3f, 0.8f, 1.0f));
    red->name = "red";
    blue->name = "blue";
    // A wall of two rows of four cubes on a turned, scaled root, in two colours, with edge lines.
    root = &engine.createObject("Root");
    root->transform().setPosition({0.2f, 0, 0.1f});
    root->transform().setEulerAngles({0, 20, 0});
    root->transform().setLocalScale(glm::vec3(0.9f));
    for (int row = 0; row < 2; ++row) {
      SceneObject& group = root->createChild("Row " + std::to_string(row));
      group.transform().setLocalPosition({0, static_cast<float>(row), 0});
      for (int x = 0; x < 4; ++x) {
        SceneObject& part = group.createChild(std::to_string(x));
        part.transform().setLocalPosition({static_cast<float>(x), 0, 0});
        // The colours alternate like a chessboard, blue first in the lower row and red first in
        // the upper. Touching cubes therefore differ in colour, and the faces between them are
        // found only by looking across materials.
        parts.push_back(&part.addComponent<MeshRenderer>(cube, (x + row) % 2 ? red : blue));
      }
    }
    red->edgeLines = 0.3f;
    blue->edgeLines = 0.3f;
  }

  MergedMeshes& merge() {
    auto& merged = root->addComponent<MergedMeshes>();
    merged.settleFrames = 3;
    return merged;
  }
  Picture frame() {
    renderFrame();
    return renderer().readPixels({0, 0, kScreenWidth, kScreenHeight});
  }
  // Pixels that differ by more than `tolerance` in any channel.
  static int differing(const Picture& a, const Picture& b, int tolerance = 8) {
    int count = 0;
    for (int y = 0; y < a.height(); ++y) {
      for (int x = 0; x < a.width(); ++x) {
        // Widened to int before subtracting: in unsigned bytes 10 - 12 would wrap to 254 instead
        // of giving 2 after abs. Alpha is not compared below.
        const glm::ivec4 d = glm::abs(glm::ivec4(a.pixel(x, y)) - glm::ivec4(b.pixel(x, y)));
        if (d.r > tolerance || d.g > tolerance || d.b > tolerance) ++count;
      }
    }
    return count;
  }
  // With false this asks that no part is merged, which is stronger than allMerged(true) failing.
  bool allMerged(bool merged) const {
    return std::ranges::all_of(parts, [&](const MeshRenderer* r) { return r->merged() == merged; });
  }

  Camera* camera = nullptr;
  SceneObject* root = nullptr;
  std::vector<MeshRenderer*> parts;
  std::shared_ptr<Material> red;
  std::shared_ptr<Material> blue;
};

TEST_F(Merged, StillPartsMergeAfterSettlingAndLookTheSameInOneDrawAMaterial) {
  const Picture alone = frame();
  const int aloneDraws = renderer().stats().drawCalls;
  MergedMeshes& merged = merge();
  // Two still frames fall short of settleFrames = 3; after two more the merge must be there.
  frame();
  frame();
  EXPECT_FALSE(merged.isMerged()) << "not before it settled";
  frame();
  frame();
  ASSERT_TRUE(merged.isMerged());
  EXPECT_TRUE(allMerged(true));
  EXPECT_EQ(merged.pieces().size(), 2u);
  EXPECT_EQ(merged.mergedRenderers(), 8u);
  // Between neighbours in a row 3 x 2 faces each way, between the rows 4 x 2, two triangles each.
  EXPECT_EQ(merged.hiddenTriangles(), (3u * 2u * 2u + 4u * 2u) * 2u);

  const Picture together = frame();
  EXPECT_EQ(renderer().stats().drawCalls, 2);
  EXPECT_EQ(aloneDraws, 2) << "the parts alone were two instanced draws as well";
  // Eight cubes of 12 triangles make 96; less the 40 hidden ones, 56 are drawn with 3 indices
  // each: 168.
  EXPECT_EQ(renderer().stats().indices, static_cast<std::int64_t>((8 * 12 - 40) * 3));
  // Edge lines, light and colours as before; only rounding may move a pixel on an edge.
  EXPECT_LE(differing(alone, together), 3);
}

TEST_F(Merged, TurningOrMovingTheWholeRootKeepsTheMerge) {
  MergedMeshes& merged = merge();
  for (int i = 0; i < 5; ++i) frame();
  ASSERT_TRUE(merged.isMerged());
  root->transform().rotate({0, 15, 0});
  root->transform().translate({0.3f, 0, 0});
  const Picture turned = frame();
  EXPECT_TRUE(merged.isMerged());
  // Switching the component off gives the parts back at the root's new pose, which yields the
  // reference for the merged picture.
  merged.setEnabled(false);
  const Picture alone = frame();
  EXPECT_TRUE(allMerged(false));
  EXPECT_LE(differing(alone, turned), 3);
}

TEST_F(Merged, AnyChangeUnderTheRootDrawsThePartsAloneInThatSameFrame) {
  const auto otherMaterial = std::make_shared<Material>(glm::vec4(0.1f, 0.8f, 0.1f, 1.0f));
  struct Case {
    const char* what;
    std::function<void()> change;
  };
  // The changes look up parts, root and red when called, not when the table is made, so each acts
  // on the wall built last.
  const std::vector<Case> cases{
      {"a part moves",
       [&] {
         parts[1]->transform().translate({0, 0, -0.5f});
       }},
      {"a part turns",
       [&] {
         parts[1]->transform().rotate({0, 30, 0});
       }},
      {"a row moves",
       [&] {
         // Moves the group between root and parts: no part's own local position changes, yet four
         // of them move relative to the root.
         root->child(1)->transform().translate({0, 0.5f, 0});
       }},
      {"a row shrinks", [&] { root->child(1)->transform().setLocalScale(glm::vec3(0.5f)); }},
      {"a part is hidden", [&] { parts[1]->object().setActive(false); }},
      {"a renderer is disabled", [&] { parts[1]->setEnabled(false); }},
      {"a part is destroyed", [&] { engine.destroyNow(parts[1]->object()); }},
      {"a part leaves the root", [&] { parts[1]->object().setParent(nullptr); }},
      {"a part gets another material", [&] { parts[1]->sharedMaterial = otherMaterial; }},
      {"a part gets its own copy", [&] { parts[1]->material().color = glm::vec4(0.1f, 0.8f, 0.1f, 1.0f); }},
      {"a colour changes", [&] { red->color = glm::vec4(0.9f, 0.9f, 0.1f, 1.0f); }},
      {"a colour fades", [&] { red->color.a = 0.5f; }},
      {"a part gets another mesh", [&] { parts[1]->mesh = Mesh::quad(); }},
      {"a part's layer changes", [&] { parts[1]->object().layer = 5; }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const auto rebuild = [&] {
      engine.destroyNow(*root);
      buildWall();
    };
    rebuild();
    // The truth: the change with no merge at all.
    c.change();
    const Picture expected = frame();
    rebuild();

    MergedMeshes& merged = merge();
    for (int i = 0; i < 5; ++i) frame();
    ASSERT_TRUE(merged.isMerged());
    c.change();
    // This is the first frame after the change: a merge left standing even this long would show
    // the old wall.
    const Picture changed = frame();
    EXPECT_FALSE(merged.isMerged());
    EXPECT_LE(differing(expected, changed), 3);
    // Still again: merged again, looking the same.
    for (int i = 0; i < 4; ++i) frame();
    EXPECT_TRUE(merged.isMerged());
    EXPECT_LE(differing(expected, frame()), 3);
  }
}

TEST_F(Merged, APartThatKeepsMovingKeepsEverythingAlone) {
  MergedMeshes& merged = merge();
  for (int i = 0; i < 20; ++i) {
    // Each step starts the wait for stillness again, so no merge comes in 20 frames although
    // settleFrames is 3.
    parts[0]->transform().translate({0, 0, 0.01f});
    frame();
    ASSERT_FALSE(merged.isMerged()) << "frame " << i;
  }
  frame();
  frame();
  frame();
  EXPECT_TRUE(merged.isMerged());
}

TEST_F(Merged, BlendedAndClippedPartsDrawAloneAndHideNothing) {
  const auto glass = std::make_shared<Material>(glm::vec4(0.9f, 0.9f, 0.9f, 0.4f));
  parts[1]->sharedMaterial = glass;
  // The clip covers the whole screen and cuts nothing away; merely having one keeps the part out
  // of the merge.
  parts[2]->clipRect = RectInt{0, 0, kScreenWidth, kScreenHeight};
  const Picture alone = frame();
  MergedMeshes& merged = merge();
  for (int i = 0; i < 5; ++i) frame();
  ASSERT_TRUE(merged.isMerged());
  EXPECT_FALSE(parts[1]->merged());
  EXPECT_FALSE(parts[2]->merged());
  EXPECT_EQ(merged.mergedRenderers(), 6u);
  // Seen through the glass part, its neighbours keep the faces that touch it.
  EXPECT_LE(differing(alone, frame()), 3);
}

TEST_F(Merged, APartAddedLaterJoinsTheNextMerge) {
  MergedMeshes& merged = merge();
  for (int i = 0; i < 5; ++i) frame();
  ASSERT_EQ(merged.mergedRenderers(), 8u);
  SceneObject& extra = root->child(0)->createChild("4");
  extra.transform().setLocalPosition({4, 0, 0});
  MeshRenderer& added = extra.addComponent<MeshRenderer>(cube, red);
  // The new part is not merged yet, so this picture is the reference for the one drawn after it
  // has joined.
  const Picture joined = frame();
  EXPECT_FALSE(added.merged());
  for (int i = 0; i < 4; ++i) frame();
  EXPECT_TRUE(added.merged());
  EXPECT_EQ(merged.mergedRenderers(), 9u);
  EXPECT_LE(differing(joined, frame()), 3);
}

TEST_F(Merged, RemovingTheComponentGivesEveryPartBack) {
  MergedMeshes& merged = merge();
  for (int i = 0; i < 5; ++i) frame();
  ASSERT_TRUE(allMerged(true));
  engine.destroyNow(merged);
  frame();
  EXPECT_TRUE(allMerged(false));
  // The merged wall was two pieces; 8 instances mean that each cube is drawn by its own renderer
  // again.
  EXPECT_EQ(renderer().stats().instances, 8);
}

}  // namespace
}  // namespace bloc::test
