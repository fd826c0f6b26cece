/*
 * Draws small scenes and reads pixels back to show when renderers share a material and when one
 * has its own, then checks meshes by validation and shape. A renderer points at its material
 * through sharedMaterial; material() puts a copy there the first time and hands back the same copy
 * afterwards. The drawing tests change something, call renderFrame and only then read pixels or
 * draw counts, since both describe the last frame. The mesh tests at the end draw nothing.
 */
#include <gtest/gtest.h>

#include "platform/core/log.h"
#include "platform/render/renderer.h"
#include "render_fixture.h"

namespace bloc::test {
namespace {

using Materials = RenderTest;

TEST_F(Materials, OwnMaterialRecoloursOneRendererAndSharedMaterialRecoloursAll) {
  Camera& camera = addCamera({0, 0, -6}, {0, 0, 0});
  const glm::vec4 red{1, 0, 0, 1};
  const glm::vec4 green{0, 1, 0, 1};
  const glm::vec4 blue{0, 0, 1, 1};
  auto palette = std::make_shared<Material>(red, false);
  MeshRenderer& left = addCube({-1.5f, 0, 0}, palette);
  MeshRenderer& middle = addCube({0, 0, 0}, palette);
  MeshRenderer& right = addCube({1.5f, 0, 0}, palette);
  // Samples the middle of the face towards the camera: the cubes are one unit wide, so that face
  // lies at z = -0.5.
  auto colourOf = [&](const MeshRenderer& r) {
    return pixelAt(camera, r.transform().position() - glm::vec3(0, 0, 0.5f));
  };

  left.material().color = green;
  renderFrame();
  EXPECT_TRUE(colorNear(colourOf(left), green));
  EXPECT_TRUE(colorNear(colourOf(middle), red));
  EXPECT_TRUE(colorNear(colourOf(right), red));
  EXPECT_EQ(palette->color, red) << "the palette itself is untouched";
  // Left is drawn with its own material, while middle and right still share the palette and one
  // draw.
  EXPECT_EQ(renderer().stats().drawCalls, 2);

  // The same renderer keeps its one copy.
  Material* own = &left.material();
  EXPECT_EQ(&left.material(), own);
  EXPECT_EQ(left.sharedMaterial.get(), own);

  palette->color = blue;
  renderFrame();
  EXPECT_TRUE(colorNear(colourOf(left), green)) << "its own copy no longer follows the palette";
  EXPECT_TRUE(colorNear(colourOf(middle), blue));
  EXPECT_TRUE(colorNear(colourOf(right), blue));

  // Handing it a shared material again: material() copies that one next time.
  left.sharedMaterial = palette;
  // If the renderer still took itself to own its material, this would write red into the palette
  // and turn middle red too.
  left.material().color = red;
  renderFrame();
  EXPECT_TRUE(colorNear(colourOf(left), red));
  EXPECT_TRUE(colorNear(colourOf(middle), blue));
}

TEST_F(Materials, ACopiedRendererSharesTheMaterialUntilItAsksForItsOwn) {
  Camera& camera = addCamera({0, 0, -6}, {0, 0, 0});
  SceneObject& original = engine.createObject("Part");
  MeshRenderer& first =
      original.addComponent<MeshRenderer>(cube, std::make_shared<Material>(glm::vec4(1, 0, 0, 1), false));
  first.material().color = {0, 1, 0, 1};
  SceneObject& copy = engine.instantiate(original);
  copy.transform().setPosition({1.5f, 0, 0});
  MeshRenderer& second = *copy.getComponent<MeshRenderer>();
  EXPECT_EQ(second.sharedMaterial, first.sharedMaterial);
  // First had its own material before the copying, but now two renderers hold it. Second has to
  // copy it here, or the first cube would turn blue as well.
  second.material().color = {0, 0, 1, 1};
  renderFrame();
  EXPECT_TRUE(colorNear(pixelAt(camera, {0, 0, -0.5f}), {0, 1, 0, 1}));
  EXPECT_TRUE(colorNear(pixelAt(camera, {1.5f, 0, -0.5f}), {0, 0, 1, 1}));
}

TEST_F(Materials, ABrokenMeshIsSkippedAndTheRestIsDrawn) {
  Camera& camera = addCamera({0, 0, -6}, {0, 0, 0});
  auto broken = std::make_shared<Mesh>("Broken");
  broken->setVertices({{0, 0, 0}, {1, 0, 0}, {0, 1, 0}});
  broken->setNormals({{0, 0, -1}, {0, 0, -1}, {0, 0, -1}});
  // Three indices and three normals pass the count checks; only index 7, past the last vertex 2,
  // makes the mesh unfit.
  broken->setIndices({0, 1, 7});
  auto material = std::make_shared<Material>(glm::vec4(1, 1, 0, 1), false);
  addCube({1.5f, 0, 0}, material);
  SceneObject& bad = engine.createObject("Bad");
  bad.addComponent<MeshRenderer>(broken, material);
  renderFrame();
  EXPECT_TRUE(Log::contains("Mesh \"Broken\" names vertex 7 of 3; it is not drawn", LogLevel::Error));
  EXPECT_TRUE(colorNear(pixelAt(camera, {1.5f, 0, -0.5f}), {1, 1, 0, 1}));
  EXPECT_EQ(renderer().stats().drawCalls, 1);

  // Mended, it is drawn.
  broken->setIndices({0, 2, 1});
  renderFrame();
  EXPECT_EQ(renderer().stats().drawCalls, 2);
  // Since 0.2 + 0.2 is less than 1, the point lies inside the triangle.
  EXPECT_TRUE(colorNear(pixelAt(camera, {0.2f, 0.2f, 0}), {1, 1, 0, 1}));
}

TEST(MeshValidation, AttributesMustMatchTheVertices) {
  const struct {
    const char* what;
    void (*spoil)(Mesh&);
    const char* message;
  } cases[] = {
      {"normals", [](Mesh& m) { m.setNormals({}); }, "has 0 normals for 24 vertices"},
      {"colours",
       [](Mesh& m) {
         m.setColors({{1, 1, 1, 1}});
       },
       "has 1 colours for 24 vertices"},
      {"uvs",
       [](Mesh& m) {
         m.setUvs({{0, 0}, {1, 1}});
       },
       "has 2 texture coordinates for 24 vertices"},
      {"indices",
       [](Mesh& m) {
         m.setIndices({0, 1});
       },
       "has 2 indices, not a multiple of 3"},
  };
  for (const auto& c : cases) {
    auto mesh = Mesh::cube();
    ASSERT_TRUE(mesh->validate());
    const auto before = mesh->version();
    c.spoil(*mesh);
    // The version has to change for bad data too, or code comparing versions would miss the new
    // contents.
    EXPECT_NE(mesh->version(), before) << c.what;
    Status valid = mesh->validate();
    ASSERT_FALSE(valid) << c.what;
    EXPECT_NE(valid.error().find(c.message), std::string::npos) << valid.error();
  }
}

TEST(MeshShapes, CubeAndQuadAreUnitSizedWithOutwardFlatNormals) {
  auto cube = Mesh::cube();
  // A vertex carries one normal, so each of the 8 corners appears once for each of its 3 faces: 8
  // x 3 = 24. Six faces of two triangles make 12.
  EXPECT_EQ(cube->vertexCount(), 24u);
  EXPECT_EQ(cube->triangleCount(), 12u);
  auto quad = Mesh::quad();
  EXPECT_EQ(quad->vertexCount(), 4u);
  EXPECT_EQ(quad->triangleCount(), 2u);
  for (const auto& mesh : {cube, quad}) {
    const auto& v = mesh->vertices();
    const auto& n = mesh->normals();
    const auto& index = mesh->indices();
    for (std::size_t t = 0; t < index.size(); t += 3) {
      const glm::vec3 a = v[index[t]], b = v[index[t + 1]], c = v[index[t + 2]];
      // Clockwise from outside in left-handed space: the cross product points out.
      const glm::vec3 facing = glm::normalize(glm::cross(b - a, c - a));
      EXPECT_NEAR(glm::dot(facing, n[index[t]]), 1.0f, 1e-6f) << mesh->name << " triangle " << t / 3;
      EXPECT_EQ(n[index[t]], n[index[t + 1]]);
      EXPECT_EQ(n[index[t]], n[index[t + 2]]);
    }
    for (const glm::vec3& p : v) {
      EXPECT_LE(glm::abs(p.x), 0.5f);
      EXPECT_LE(glm::abs(p.y), 0.5f);
      EXPECT_LE(glm::abs(p.z), 0.5f);
    }
  }
  EXPECT_EQ(quad->normals()[0], glm::vec3(0, 0, -1));
}

}  // namespace
}  // namespace bloc::test
