/*
 * Draws small scenes and compares single pixels with colours worked out by hand, covering light,
 * highlights, textures, transparency and the order of cameras. Each test builds its scene with the
 * fixture's helpers, calls renderFrame() and then reads pixels; a later change to a light,
 * material or camera shows only after another renderFrame(). World points are turned into pixels
 * through the camera, so a point need only project onto the face meant, not lie exactly on it.
 */
#include <gtest/gtest.h>

#include "platform/render/renderer.h"
#include "render_fixture.h"

namespace bloc::test {
namespace {

using Shading = RenderTest;

TEST_F(Shading, ALitCubeFacingTheLightShowsItsColourOverTheBackground) {
  const glm::vec4 colour{0.8f, 0.3f, 0.2f, 1.0f};
  Camera& camera = addCamera({0, 0, -4}, {0, 0, 0});
  // Shines straight at the front face, z = -0.5, where ambient 0.3 and diffuse 0.7 add up to the
  // full colour.
  addPlainLight({0, 0, 1});
  addCube({0, 0, 0}, std::make_shared<Material>(colour));
  renderFrame();

  EXPECT_TRUE(colorNear(pixel(kScreenWidth / 2, kScreenHeight / 2), colour));
  EXPECT_TRUE(colorNear(pixelAt(camera, {0.3f, -0.3f, -0.5f}), colour)) << "anywhere on the front face";
  EXPECT_TRUE(colorNear(pixel(2, 2), kBackground, 0));
  EXPECT_TRUE(colorNear(pixel(kScreenWidth - 3, kScreenHeight - 3), kBackground, 0));
}

TEST_F(Shading, FacesTurnedFromTheLightAreDarkerButNeverBlack) {
  const glm::vec4 colour{0.9f, 0.9f, 0.9f, 1.0f};
  Camera& camera = addCamera({0, 0, -4}, {0, 0, 0});
  Light& light = addPlainLight({0, 0, 1});
  // Turned 30 degrees: the face on the left faces the camera and the light more than the right.
  MeshRenderer& cube = addCube({0, 0, 0}, std::make_shared<Material>(colour));
  cube.transform().setEulerAngles({0, 30, 0});
  renderFrame();
  const glm::u8vec4 front = pixelAt(camera, {-0.25f, 0, -0.6f});
  const glm::u8vec4 side = pixelAt(camera, {0.5f, 0, -0.1f});
  const int frontLevel = front.r;
  const int sideLevel = side.r;
  // The front face's normal is 30 degrees off the light, which gives 0.3 + 0.7 x 0.866 = 0.906 and
  // a level near 208. The side is 60 degrees off, which gives 0.65 and about 149.
  EXPECT_NEAR(frontLevel, 255 * 0.9f * (0.3f + 0.7f * std::cos(glm::radians(30.0f))), 4);
  EXPECT_NEAR(sideLevel, 255 * 0.9f * (0.3f + 0.7f * std::cos(glm::radians(60.0f))), 4);

  // The light's own colour tints every lit face; the ambient term alone keeps faces visible.
  light.color = {1, 0, 0};
  renderFrame();
  const glm::u8vec4 tinted = pixelAt(camera, {-0.25f, 0, -0.6f});
  EXPECT_GT(tinted.r, 200);
  // Green gets nothing from a red light, so only the ambient share is left, about 69: the light's
  // colour does not tint the ambient term.
  EXPECT_NEAR(tinted.g, 255 * 0.9f * 0.3f, 4);
}

TEST_F(Shading, ASoftHighlightBrightensFacesThatMirrorTheLightAtTheCamera) {
  Camera& camera = addCamera({0, 0, -4}, {0, 0, 0});
  Light& light = addPlainLight({0, 0, 1});
  addCube({0, 0, 0}, std::make_shared<Material>(glm::vec4(0.5f, 0.5f, 0.5f, 1.0f)));
  renderFrame();
  const int plain = pixelAt(camera, {0, 0, -0.5f}).r;
  light.specularIntensity = 0.2f;
  renderFrame();
  // Straight back at the camera: the full highlight, in the light's colour and strength.
  const int highlighted = pixelAt(camera, {0, 0, -0.5f}).r;
  // 0.2 x 0.7 x 255 is about 36 levels, added on top of the material's colour and not multiplied
  // by it.
  EXPECT_NEAR(highlighted - plain, 0.2f * light.intensity * 255, 3);
  // With the light off to the side, the highlight there is weaker but still shows.
  light.transform().lookAt({0.5f, 0, 1});
  renderFrame();
  // The light is now atan(0.5), about 26.6 degrees, off the face's normal, so diffuse light falls
  // too. That loss is worked out here, about 118 in place of 127.5, so that what remains of the
  // pixel is the highlight alone.
  const float diffuseOnly = 0.5f * 255 * (0.3f + 0.7f * std::cos(std::atan(0.5f)));
  const float tiltedHighlight = pixelAt(camera, {0, 0, -0.5f}).r - diffuseOnly;
  EXPECT_GT(tiltedHighlight, 3);
  EXPECT_LT(tiltedHighlight, highlighted - plain - 3);
}

TEST_F(Shading, UnlitMaterialsIgnoreTheLightAndLitOnesWithoutALightShowTheirColour) {
  const glm::vec4 colour{0.2f, 0.7f, 0.4f, 1.0f};
  Camera& camera = addCamera({0, 0, -4}, {0, 0, 0});
  MeshRenderer& cube = addCube({0, 0, 0}, std::make_shared<Material>(colour, false));
  cube.transform().setEulerAngles({20, 40, 0});
  renderFrame();
  EXPECT_TRUE(colorNear(pixelAt(camera, {0, 0, 0}), colour));

  Light& light = addPlainLight({1, -1, 1});
  // With ambient at 0.3, a lit face reaches at most 0.4 of its colour. Green would drop from about
  // 178 to 71 or less, far beyond the tolerance of 20 used below.
  light.intensity = 0.1f;
  renderFrame();
  EXPECT_TRUE(colorNear(pixelAt(camera, {0, 0, 0}), colour)) << "unlit";
  // Changes the material the cube already uses, so the next frame shows it lit.
  cube.sharedMaterial->lit = true;
  renderFrame();
  EXPECT_FALSE(colorNear(pixelAt(camera, {0, 0, 0}), colour, 20)) << "lit by a dim light";
  // The reference light is invalid from here on. With no light left, a lit material shows its
  // plain colour.
  engine.destroyNow(light.object());
  renderFrame();
  EXPECT_TRUE(colorNear(pixelAt(camera, {0, 0, 0}), colour)) << "lit, with no light in the scene";
}

TEST_F(Shading, TexturesMultiplyTheColourTheRightWayUp) {
  // A 2 x 2 texture, bottom row first: red, green / blue, white.
  Picture picture(2, 2, 3);
  picture.setPixel(0, 0, {255, 0, 0, 255});
  picture.setPixel(1, 0, {0, 255, 0, 255});
  picture.setPixel(0, 1, {0, 0, 255, 255});
  picture.setPixel(1, 1, {255, 255, 255, 255});
  // The blue of 0.5 shows that colour and texture multiply: the blue texel comes out at half
  // strength and white turns yellowish.
  auto material = std::make_shared<Material>(glm::vec4(1, 1, 0.5f, 1), false);
  material->texture = std::make_shared<Texture>(std::move(picture));
  Camera& camera = addPixelCamera();
  SceneObject& quad = engine.createObject("Quad");
  quad.transform().setPosition({80, 120, 0});
  // The quad covers x 30 to 130 and y 70 to 170, so the points sampled below lie a tenth in from
  // its edges, well away from the middle where the texels meet.
  quad.transform().setLocalScale({100, 100, 1});
  quad.addComponent<MeshRenderer>(Mesh::quad(), material);
  renderFrame();

  const struct {
    glm::vec3 world;
    glm::vec4 expected;
  } corners[] = {{{40, 80, 0}, {1, 0, 0, 1}},
                 {{120, 80, 0}, {0, 1, 0, 1}},
                 {{40, 160, 0}, {0, 0, 0.5f, 1}},
                 {{120, 160, 0}, {1, 1, 0.5f, 1}}};
  for (const auto& corner : corners) {
    EXPECT_TRUE(colorNear(pixelAt(camera, corner.world), corner.expected, 4))
        << "at " << corner.world.x << ", " << corner.world.y;
  }
}

TEST_F(Shading, GreyTexturesAreGreyAndTextureAlphaBlends) {
  Camera& camera = addPixelCamera({0, 0, 0, 1});
  const struct {
    int channels;
    glm::u8vec4 texel;
    glm::vec4 expected;  // over black
  } cases[] = {{1, {102, 0, 0, 0}, {0.4f, 0.4f, 0.4f, 1}},
               {2, {102, 0, 0, 128}, {0.2f, 0.2f, 0.2f, 1}},
               {3, {51, 102, 204, 0}, {0.2f, 0.4f, 0.8f, 1}},
               {4, {51, 102, 204, 128}, {0.1f, 0.2f, 0.4f, 1}}};
  for (const auto& c : cases) {
    // A single texel, so the whole quad has one colour.
    Picture picture(1, 1, c.channels);
    // 102 / 255 is 0.4, and an alpha of 128 lets about half of it through over black, giving 0.2.
    // For one and three channels the zero alpha given here is not stored, and the quad stays
    // opaque.
    picture.setPixel(0, 0, c.texel);
    auto material = std::make_shared<Material>(glm::vec4(1), false);
    material->texture = std::make_shared<Texture>(std::move(picture));
    MeshRenderer& quad = addCube({80, 120, 0}, material, {50, 50, 1});
    quad.mesh = Mesh::quad();
    renderFrame();
    EXPECT_TRUE(colorNear(pixelAt(camera, {80, 120, 0}), c.expected, 3)) << c.channels << " channels";
    // Each case draws at the same place, so the last quad has to go or it would show through the
    // next.
    engine.destroyNow(quad.object());
  }
}

TEST_F(Shading, CamerasDrawInDepthOrderAndADepthOnlyCameraDrawsOver) {
  Camera& back = addCamera({0, 0, -4}, {0, 0, 0}, {0.9f, 0.9f, 0.1f, 1});
  back.cullingMask = 1u << 0;
  Camera& overlay = addCamera({0, 0, -4}, {0, 0, 0}, {1, 0, 1, 1});
  overlay.cullingMask = 1u << 5;
  // Clears depth but keeps the colours already drawn, so the magenta background of this camera
  // must not appear.
  overlay.clearFlags = CameraClear::Depth;
  // Enabled first, drawn last: depth orders cameras, not the order they came in.
  overlay.depth = 1;
  back.depth = 0;
  const glm::vec4 red{1, 0, 0, 1};
  const glm::vec4 green{0, 1, 0, 1};
  addCube({0, 0, 0}, std::make_shared<Material>(red, false));
  MeshRenderer& small = addCube({0, 0, 1}, std::make_shared<Material>(green, false), glm::vec3(0.5f));
  // Puts the small cube in the overlay's mask, 1 << 5, and out of the back camera's, 1 << 0.
  small.object().layer = 5;
  renderFrame();
  // The overlay's cube is behind the other, but its camera cleared depth and drew later.
  EXPECT_TRUE(colorNear(pixel(kScreenWidth / 2, kScreenHeight / 2), green));
  // Near the corner of the big cube, outside the small one's outline, the first camera's picture
  // is still there.
  EXPECT_TRUE(colorNear(pixelAt(back, {0.45f, 0.45f, -0.5f}), red));
  EXPECT_TRUE(colorNear(pixel(2, 2), {0.9f, 0.9f, 0.1f, 1}, 0));

  // The overlay now draws first, and the back camera then clears the colours and paints over it.
  overlay.depth = -1;
  renderFrame();
  EXPECT_TRUE(colorNear(pixel(kScreenWidth / 2, kScreenHeight / 2), red));
}

TEST_F(Shading, NoCameraLeavesTheScreenBlack) {
  addCube({0, 0, 0}, std::make_shared<Material>(glm::vec4(1)));
  renderFrame();
  // The display is shared with the other tests, so exact black also means that no earlier picture
  // is left standing.
  EXPECT_TRUE(colorNear(pixel(kScreenWidth / 2, kScreenHeight / 2), {0, 0, 0, 1}, 0));
  EXPECT_EQ(renderer().stats().drawCalls, 0);
}

}  // namespace
}  // namespace bloc::test
