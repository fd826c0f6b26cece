// What decides how blended meshes come out: the material's blend flag, the renderers' sorting
// order over their distance, and their clip rectangles. The pixel camera makes world (x, y)
// screen pixel (x, y), looking along +z.

#include <gtest/gtest.h>

#include "platform/render/renderer.h"
#include "render_fixture.h"

namespace bloc::test {
namespace {

const glm::vec4 kRed{1, 0, 0, 1};
const glm::vec4 kGreen{0, 1, 0, 1};

class DrawOrder : public RenderTest {
 protected:
  // A screen-filling square at depth z; the fixture's own square unless told otherwise.
  MeshRenderer& addPanel(float z, std::shared_ptr<Material> material, std::shared_ptr<Mesh> mesh = nullptr) {
    SceneObject& object = engine.createObject("Panel");
    object.transform().setPosition({kScreenWidth / 2.0f, kScreenHeight / 2.0f, z});
    object.transform().setLocalScale({kScreenWidth, kScreenHeight, 1});
    return object.addComponent<MeshRenderer>(mesh ? std::move(mesh) : quad, std::move(material));
  }

  std::shared_ptr<Mesh> quad = Mesh::quad();
};

glm::vec4 over(glm::vec4 top, glm::vec4 below) {
  return glm::vec4(glm::vec3(top) * top.a + glm::vec3(below) * (1.0f - top.a), 1.0f);
}

TEST_F(DrawOrder, TheBlendFlagBlendsVertexAlphaOfAnOpaqueMaterial) {
  addPixelCamera();
  auto veil = Mesh::quad();
  veil->setColors(std::vector<glm::vec4>(veil->vertices().size(), glm::vec4(1, 1, 1, 0.5f)));
  const struct {
    bool blend;
    glm::vec4 expected;
  } cases[] = {{false, kRed}, {true, over({1, 0, 0, 0.5f}, kBackground)}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.blend ? "blended" : "opaque");
    auto material = std::make_shared<Material>(kRed, false);
    material->blend = c.blend;
    MeshRenderer& panel = addPanel(0, material, veil);
    renderFrame();
    EXPECT_TRUE(colorNear(pixel(80, 120), c.expected, 3));
    engine.destroyNow(panel.object());
  }
}

TEST_F(DrawOrder, SortingOrderComesBeforeDistanceForBlendedDraws) {
  addPixelCamera();
  const glm::vec4 nearColour{1, 0, 0, 0.5f};
  const glm::vec4 farColour{0, 1, 0, 0.5f};
  const glm::vec4 farFirst = over(nearColour, over(farColour, kBackground));
  const glm::vec4 nearFirst = over(farColour, over(nearColour, kBackground));
  const struct {
    int nearOrder;
    int farOrder;
    glm::vec4 expected;
  } cases[] = {
      {0, 0, farFirst},    // equal orders: the farthest first
      {-1, 0, nearFirst},  // the near one is ordered first, so the far one lies over it
      {5, 2, farFirst},
      {2, 5, nearFirst},
  };
  MeshRenderer& nearPanel = addPanel(1, std::make_shared<Material>(nearColour, false));
  MeshRenderer& farPanel = addPanel(5, std::make_shared<Material>(farColour, false));
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << "near " << c.nearOrder << ", far " << c.farOrder);
    nearPanel.sortingOrder = c.nearOrder;
    farPanel.sortingOrder = c.farOrder;
    renderFrame();
    EXPECT_TRUE(colorNear(pixel(80, 120), c.expected, 3));
  }
}

TEST_F(DrawOrder, SortingOrderLeavesOpaqueDrawsToTheDepthTest) {
  addPixelCamera();
  MeshRenderer& nearPanel = addPanel(1, std::make_shared<Material>(kRed, false));
  addPanel(5, std::make_shared<Material>(kGreen, false)).sortingOrder = -3;
  nearPanel.sortingOrder = 7;
  renderFrame();
  EXPECT_TRUE(colorNear(pixel(80, 120), kRed));
}

TEST_F(DrawOrder, AClipRectangleKeepsARendererInsideIt) {
  addPixelCamera();
  auto material = std::make_shared<Material>(kRed, false);
  MeshRenderer& left = addPanel(1, material);
  MeshRenderer& right = addPanel(2, material);
  left.clipRect = RectInt{10, 20, 30, 40};
  right.clipRect = RectInt{100, 20, 30, 40};
  renderFrame();
  EXPECT_EQ(renderer().stats().drawCalls, 2) << "different clips cannot share a draw";
  // A pixel away from the edges: Mesa's software rasteriser lets half of the pixel below and
  // left of a multisampled scissor through.
  const struct {
    int x, y;
    glm::vec4 expected;
  } probes[] = {{11, 21, kRed},        {38, 58, kRed},         {8, 30, kBackground},  {41, 30, kBackground},
                {20, 18, kBackground}, {20, 61, kBackground},  {101, 21, kRed},       {128, 58, kRed},
                {70, 40, kBackground}, {131, 40, kBackground}, {80, 200, kBackground}};
  for (const auto& p : probes) {
    EXPECT_TRUE(colorNear(pixel(p.x, p.y), p.expected, 0)) << "at " << p.x << ", " << p.y;
  }

  // The same clip shares one draw again; no clip draws everywhere.
  right.clipRect = left.clipRect;
  renderFrame();
  EXPECT_EQ(renderer().stats().drawCalls, 1);
  EXPECT_TRUE(colorNear(pixel(110, 30), kBackground, 0));
  left.clipRect.reset();
  right.clipRect.reset();
  renderFrame();
  EXPECT_TRUE(colorNear(pixel(80, 200), kRed, 0));
}

TEST_F(DrawOrder, AClipDoesNotKeepTheNextCameraFromClearing) {
  addPixelCamera();
  MeshRenderer& panel = addPanel(1, std::make_shared<Material>(kRed, false));
  panel.clipRect = RectInt{0, 0, 10, 10};
  Camera& second = addPixelCamera(kGreen);
  second.depth = 1;
  second.cullingMask = 0;
  renderFrame();
  EXPECT_TRUE(colorNear(pixel(80, 120), kGreen, 0));
  EXPECT_TRUE(colorNear(pixel(5, 5), kGreen, 0)) << "the second camera clears the whole screen";
}

}  // namespace
}  // namespace bloc::test
