/*
 * Checks which renderers get drawn and how they are gathered into draw calls. A test builds a
 * scene with the fixture, renders a frame, then reads renderer().stats(), and pixels where the
 * look matters. Parts sharing mesh and material go into one draw per camera, with mirrored ones
 * apart. The counts describe the latest frame summed over its cameras, so they have to be read
 * before the next renderFrame().
 */
#include <gtest/gtest.h>

#include <optional>
#include <vector>

#include "platform/render/renderer.h"
#include "render_fixture.h"

namespace bloc::test {
namespace {

using Batching = RenderTest;

// Makes separate material objects, which is what keeps batches apart. Red climbs and blue falls by
// 0.1 a step, so the tenth is (0.9, 0.5, 0.1); beyond eleven the colours would leave the range 0
// to 1.
std::vector<std::shared_ptr<Material>> palette(int colours) {
  std::vector<std::shared_ptr<Material>> materials;
  for (int i = 0; i < colours; ++i) {
    materials.push_back(std::make_shared<Material>(glm::vec4(0.1f * i, 0.5f, 1.0f - 0.1f * i, 1.0f)));
  }
  return materials;
}

TEST_F(Batching, OneDrawPerMeshAndMaterial) {
  // A thousand cubes share one mesh, so the draws equal the number of materials: 1 or 10. With
  // batching off each cube costs its own draw, while instances, vertices and indices stay the
  // same.
  const struct {
    int materials;
    bool batching;
    int drawCalls;
  } cases[] = {{1, true, 1}, {10, true, 10}, {10, false, 1000}};
  // Far enough back to see every part.
  addCamera({0, 0, -80}, {0, 0, 0});
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << c.materials << " materials, batching " << c.batching);
    SceneObject& group = engine.createObject("Parts");
    const auto materials = palette(c.materials);
    for (int i = 0; i < 1000; ++i) {
      SceneObject& part = engine.createObject("Part", &group);
      // Integer division lays out 40 columns and 25 rows: part 999 has column 39 and row 24, so it
      // sits at (19, 12).
      part.transform().setLocalPosition({i % 40 - 20, i / 40 - 12, 0});
      part.transform().setLocalScale(glm::vec3(0.5f));
      // Neighbouring parts get different materials, so batching has to gather parts that were not
      // created one after another.
      part.addComponent<MeshRenderer>(cube, materials[static_cast<std::size_t>(i % c.materials)]);
    }
    renderer().setBatching(c.batching);
    renderFrame();
    EXPECT_EQ(renderer().stats().drawCalls, c.drawCalls);
    EXPECT_EQ(renderer().stats().instances, 1000);
    EXPECT_EQ(renderer().stats().vertices, 1000 * 24) << "a cube has 24 vertices";
    EXPECT_EQ(renderer().stats().indices, 1000 * 36) << "and 12 triangles";
    // Takes the parts away with their group; otherwise the next case would count 2000 instances.
    engine.destroyNow(group);
  }
  // The last case leaves batching off, so it is put back on for whatever uses this renderer next.
  renderer().setBatching(true);
}

TEST_F(Batching, EveryCameraDrawsItsOwnBatches) {
  addCamera({2, 2.5f, -20}, {2, 2.5f, 0});
  addCamera({2, 30, -1}, {2, 2.5f, 0}).depth = 1;
  const auto materials = palette(3);
  for (int i = 0; i < 30; ++i) addCube({i % 5, i / 5, 0}, materials[static_cast<std::size_t>(i % 3)]);
  renderFrame();
  // Three materials seen by two cameras make 3 x 2 = 6 draws, and 30 cubes make 30 x 2 = 60
  // instances.
  EXPECT_EQ(renderer().stats().drawCalls, 6);
  EXPECT_EQ(renderer().stats().instances, 60);
}

TEST_F(Batching, InactiveDisabledAndUnseenRenderersAreNotDrawn) {
  Camera& camera = addCamera({0, 0, -5}, {0, 0, 0});
  // Clears bit 8 alone: layer 8 is hidden from this camera while layer 0 stays visible.
  camera.cullingMask = ~(1u << 8);
  const glm::vec4 red{1, 0, 0, 1};
  // This local name hides the fixture's cube mesh for the rest of the test. The material is unlit,
  // so the pixel can be compared with plain red.
  MeshRenderer& cube = addCube({0, 0, 0}, std::make_shared<Material>(red, false));
  renderFrame();
  // The cube must be visible to begin with, or the checks that it vanishes would pass for the
  // wrong reason.
  ASSERT_TRUE(colorNear(pixel(kScreenWidth / 2, kScreenHeight / 2), red));

  const struct {
    const char* how;
    void (*hide)(MeshRenderer&);
    void (*show)(MeshRenderer&);
  } cases[] = {
      {"inactive object", [](MeshRenderer& r) { r.object().setActive(false); },
       [](MeshRenderer& r) { r.object().setActive(true); }},
      {"inactive parent",
       [](MeshRenderer& r) {
         // The new parent stays for the later cases. Showing the cube again means switching the
         // parent back on, as the cube's own flag was never cleared.
         SceneObject& parent = r.engine().createObject("Parent");
         r.object().setParent(&parent);
         parent.setActive(false);
       },
       [](MeshRenderer& r) { r.object().parent()->setActive(true); }},
      {"disabled renderer", [](MeshRenderer& r) { r.setEnabled(false); },
       [](MeshRenderer& r) { r.setEnabled(true); }},
      {"layer outside the culling mask", [](MeshRenderer& r) { r.object().layer = 8; },
       [](MeshRenderer& r) { r.object().layer = 0; }},
      {"no mesh", [](MeshRenderer& r) { r.mesh.reset(); }, [](MeshRenderer& r) { r.mesh = Mesh::cube(); }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.how);
    c.hide(cube);
    renderFrame();
    EXPECT_EQ(renderer().stats().instances, 0);
    EXPECT_TRUE(colorNear(pixel(kScreenWidth / 2, kScreenHeight / 2), kBackground, 0));
    // Each case undoes its own hiding, so the next one tests a single cause.
    c.show(cube);
    renderFrame();
    EXPECT_EQ(renderer().stats().instances, 1);
    EXPECT_TRUE(colorNear(pixel(kScreenWidth / 2, kScreenHeight / 2), red));
  }
}

TEST_F(Batching, PartsThatCannotShowAreNotDrawn) {
  // The camera looks along +z from z = -10; the view is 160 x 240 pixels.
  addCamera({0, 0, -10}, {0, 0, 0});
  MeshRenderer& cube = addCube({0, 0, 0}, std::make_shared<Material>(glm::vec4(1, 0, 0, 1)));
  // Clip rectangles are in pixels around a view centre of (80, 120). The overlapping one ends at
  // (82, 122), two pixels past the centre, so it still touches the cube. The empty one starts
  // right at the centre, so its zero size is what rules the cube out. A part around the camera
  // counts as drawn even with a clip rectangle in the far corner.
  const struct {
    const char* where;
    glm::vec3 position;
    std::optional<RectInt> clip;
    int drawn;
  } cases[] = {
      {"in the middle", {0, 0, 0}, std::nullopt, 1},
      {"behind the camera", {0, 0, -20}, std::nullopt, 0},
      {"far off to the left", {-40, 0, 0}, std::nullopt, 0},
      {"far above", {0, 40, 0}, std::nullopt, 0},
      {"across the left edge", {-4.0f, 0, 0}, std::nullopt, 1},
      {"through the camera", {0, 0, -10}, std::nullopt, 1},
      {"beyond the far plane", {0, 0, 2000}, std::nullopt, 0},
      {"inside its clip rectangle", {0, 0, 0}, RectInt{40, 80, 80, 80}, 1},
      {"overlapping its clip rectangle", {0, 0, 0}, RectInt{0, 0, 82, 122}, 1},
      {"outside its clip rectangle", {0, 0, 0}, RectInt{0, 0, 40, 40}, 0},
      {"with an empty clip rectangle", {0, 0, 0}, RectInt{80, 120, 0, 0}, 0},
      {"clipped but through the camera", {0, 0, -10}, RectInt{0, 0, 10, 10}, 1},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.where);
    cube.transform().setPosition(c.position);
    // Cases without a rectangle assign nullopt, which also clears the one left by the case before.
    cube.clipRect = c.clip;
    renderFrame();
    EXPECT_EQ(renderer().stats().instances, c.drawn);
  }
}

TEST_F(Batching, TemplatesAreNotDrawnButTheirCopiesAre) {
  addCamera({0, 0, -5}, {0, 0, 0});
  SceneObject& original = engine.createTemplate("Part");
  original.addComponent<MeshRenderer>(cube, std::make_shared<Material>(glm::vec4(1)));
  renderFrame();
  EXPECT_EQ(renderer().stats().instances, 0);
  engine.instantiate(original);
  engine.instantiate(original);
  renderFrame();
  EXPECT_EQ(renderer().stats().instances, 2);
  // Both copies share the template's mesh and material, so they fit in one draw.
  EXPECT_EQ(renderer().stats().drawCalls, 1);
}

TEST_F(Batching, MirroredPartsShowTheirOutsideToo) {
  addCamera({0, 0, -5}, {0, 0, 0});
  // Lit from the camera: a face seen from inside would be the far one, turned from the light.
  addPlainLight({0, 0, 1});
  const glm::vec4 red{1, 0, 0, 1};
  auto material = std::make_shared<Material>(red);
  addCube({-1, 0, 0}, material);
  // A negative x scale mirrors the cube; mesh and material are the same as its neighbour's, so
  // mirroring is the sole reason for a second draw.
  addCube({1, 0, 0}, material, {-1, 1, 1});
  renderFrame();
  // Mirrored triangles wind the other way round, so they go in a draw of their own.
  EXPECT_EQ(renderer().stats().drawCalls, 2);
  EXPECT_TRUE(colorNear(pixelAt(*Camera::main(), {-1, 0, -0.5f}), red));
  EXPECT_TRUE(colorNear(pixelAt(*Camera::main(), {1, 0, -0.5f}), red));
}

TEST_F(Batching, TransparentPartsBlendOverOpaqueOnesWhateverTheOrderTheyCameIn) {
  Camera& camera = addCamera({0, 0, -5}, {0, 0, 0});
  // The transparent parts exist first, nearest first: drawing in that order would hide the far
  // glass behind the near one and the wall behind both.
  auto nearGlass = std::make_shared<Material>(glm::vec4(1, 0, 0, 0.5f), false);
  auto farGlass = std::make_shared<Material>(glm::vec4(0, 1, 0, 0.5f), false);
  addCube({0, 0, -1}, nearGlass, {1, 1, 0.1f});
  addCube({0, 0, 0}, farGlass, {1, 1, 0.1f});
  addCube({0, 0, 1}, std::make_shared<Material>(glm::vec4(0, 0, 1, 1), false), {3, 3, 0.1f});
  // Starting from blue, half green gives (0, 0.5, 0.5) and half red over that (0.5, 0.25, 0.25).
  // Blended the other way round it would be (0.25, 0.5, 0.25), so the expected colour proves the
  // order. The wall reaches x = 1.5 and the glass x = 0.5, which leaves x = 1.2 to the wall alone.
  renderFrame();
  // Wall (0, 0, 1), then green at half over it, then red at half over that.
  EXPECT_TRUE(colorNear(pixelAt(camera, {0, 0, -1}), {0.5f, 0.25f, 0.25f, 1}, 3));
  // Beside the glass only the wall shows.
  EXPECT_TRUE(colorNear(pixelAt(camera, {1.2f, 0, 1}), {0, 0, 1, 1}, 3));
}

}  // namespace
}  // namespace bloc::test
