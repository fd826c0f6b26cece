// Pictures that cameras draw for other cameras: a target texture shown by a material, cameras
// drawn on request while the frame is drawn, mirrored views, oblique near planes, and the
// ambient from sky and ground.

#include <gtest/gtest.h>

#include <glm/gtc/matrix_transform.hpp>

#include "platform/render/render_watcher.h"
#include "platform/render/renderer.h"
#include "render_fixture.h"

namespace bloc::test {
namespace {

using RenderTexture = RenderTest;

constexpr glm::vec4 kRed{0.9f, 0.1f, 0.1f, 1.0f};
constexpr glm::vec4 kGreen{0.1f, 0.8f, 0.2f, 1.0f};

// A camera that draws only layer 3 into a small target of its own, with `background`.
Camera& addTargetCamera(Engine& engine, glm::vec4 background, float depth = -1.0f) {
  SceneObject& object = engine.createObject("Target Camera");
  object.transform().setPosition({0, 0, -4});
  Camera& camera = object.addComponent<Camera>();
  camera.backgroundColor = background;
  camera.cullingMask = 1u << 3;
  camera.depth = depth;
  camera.targetTexture = std::make_shared<RenderTarget>(32, 32);
  return camera;
}

TEST_F(RenderTexture, AMaterialShowsWhatACameraDrewIntoItsTargetTheSameFrame) {
  Camera& shown = addTargetCamera(engine, kRed);
  Camera& view = addCamera({0, 0, -4}, {0, 0, 0});
  view.cullingMask = ~(1u << 3);
  auto screen = std::make_shared<Material>(glm::vec4(1.0f), false);
  screen->renderTexture = shown.targetTexture;
  addCube({0, 0, 0}, screen, glm::vec3(2.0f));
  renderFrame();
  EXPECT_TRUE(colorNear(pixelAt(view, {0, 0, -1}), kRed, 4));
  EXPECT_TRUE(colorNear(pixel(2, 2), kBackground, 0));

  // Changed between frames, the picture follows at once, not a frame late.
  shown.backgroundColor = kGreen;
  renderFrame();
  EXPECT_TRUE(colorNear(pixelAt(view, {0, 0, -1}), kGreen, 4));
}

TEST_F(RenderTexture, AScreenSpaceTextureIsLookedUpWhereTheFragmentIsOnTheScreen) {
  // The target's left half green, its right half red: a cube on layer 3 covering its left.
  Camera& shown = addTargetCamera(engine, kRed);
  shown.orthographic = true;
  shown.orthographicSize = 1.0f;
  MeshRenderer& half = addCube({-0.5f, 0, 0}, std::make_shared<Material>(kGreen, false), {1.0f, 2.0f, 1.0f});
  half.object().layer = 3;
  Camera& view = addCamera({0, 0, -4}, {0, 0, 0});
  view.cullingMask = ~(1u << 3);
  auto mirror = std::make_shared<Material>(glm::vec4(1.0f), false);
  mirror->renderTexture = shown.targetTexture;
  mirror->screenSpaceTexture = true;
  // A small quad in the screen's left third and another in its right third.
  for (const float x : {-0.9f, 0.9f}) {
    SceneObject& quad = engine.createObject("Quad");
    quad.transform().setPosition({x, 0, 0});
    quad.transform().setLocalScale(glm::vec3(0.4f));
    quad.addComponent<MeshRenderer>(Mesh::quad(), mirror);
  }
  renderFrame();
  EXPECT_TRUE(colorNear(pixelAt(view, {-0.9f, 0, 0}), kGreen, 4)) << "the left of the target, not its whole";
  EXPECT_TRUE(colorNear(pixelAt(view, {0.9f, 0, 0}), kRed, 4));
}

// Draws its own camera each time its object is about to be drawn, and counts the requests.
class Watcher final : public RenderWatcher {
 public:
  Camera* own = nullptr;
  int told = 0;
  bool rendered = false;
  void onWillRenderObject(const Camera& camera) override {
    ++told;
    if (&camera != own) rendered = own->render();
  }
};

TEST_F(RenderTexture, WatchersAreToldBeforeTheirObjectIsDrawnAndMayDrawACameraThen) {
  Camera& view = addCamera({0, 0, -4}, {0, 0, 0});
  view.cullingMask = ~(1u << 3);
  Camera& own = addTargetCamera(engine, kGreen);
  own.setEnabled(false);  // it draws only when asked
  auto shows = std::make_shared<Material>(glm::vec4(1.0f), false);
  shows->renderTexture = own.targetTexture;
  MeshRenderer& screen = addCube({0, 0, 0}, shows);
  Watcher& watcher = screen.object().addComponent<Watcher>();
  watcher.own = &own;
  renderFrame();
  EXPECT_EQ(watcher.told, 1);
  EXPECT_TRUE(watcher.rendered);
  EXPECT_TRUE(colorNear(pixelAt(view, {0, 0, -0.5f}), kGreen, 4));

  // Out of view, hidden from the camera's layers, or with its renderer off: not told.
  screen.transform().setPosition({0, 50, 0});
  renderFrame();
  screen.transform().setPosition({0, 0, 0});
  screen.object().layer = 3;
  renderFrame();
  screen.object().layer = 0;
  screen.setEnabled(false);
  renderFrame();
  EXPECT_EQ(watcher.told, 1);

  // Outside the drawing of a frame a camera draws nothing.
  EXPECT_FALSE(own.render());
}

TEST_F(RenderTexture, AMirroredViewStillShowsFrontFaces) {
  Camera& view = addCamera({0, 0, -4}, {0, 0, 0});
  // A quad faces the camera; the view mirrored left to right must still show it, on the
  // other side.
  SceneObject& quad = engine.createObject("Quad");
  quad.transform().setPosition({0.8f, 0, 0});
  quad.addComponent<MeshRenderer>(Mesh::quad(), std::make_shared<Material>(kRed, false));
  renderFrame();
  const glm::vec3 right = view.worldToScreenPoint({0.8f, 0, 0});
  const glm::vec3 left = view.worldToScreenPoint({-0.8f, 0, 0});
  EXPECT_TRUE(colorNear(pixel(int(right.x), int(right.y)), kRed, 3));
  EXPECT_TRUE(colorNear(pixel(int(left.x), int(left.y)), kBackground, 0));

  const glm::mat4 flipX = glm::scale(glm::mat4(1.0f), {-1.0f, 1.0f, 1.0f});
  view.setWorldToCameraMatrix(view.worldToCameraMatrix() * flipX);
  renderFrame();
  EXPECT_TRUE(colorNear(pixel(int(left.x), int(left.y)), kRed, 3)) << "drawn, not culled as a back face";
  EXPECT_TRUE(colorNear(pixel(int(right.x), int(right.y)), kBackground, 0));
  view.resetWorldToCameraMatrix();
  renderFrame();
  EXPECT_TRUE(colorNear(pixel(int(right.x), int(right.y)), kRed, 3));
}

TEST_F(RenderTexture, AnObliqueNearPlaneCutsAwayWhatLiesOnItsHiddenSide) {
  Camera& view = addCamera({0, 0, -6}, {0, 0, 0});
  addCube({-1.0f, 0, -1.0f}, std::make_shared<Material>(kRed, false), glm::vec3(0.8f));
  addCube({1.0f, 0, 1.0f}, std::make_shared<Material>(kGreen, false), glm::vec3(0.8f));
  // The plane z = 0 in world space is z = 6 in the camera's: keep what lies beyond it.
  const glm::mat4 plain = view.projectionMatrix();
  view.setProjectionMatrix(view.calculateObliqueMatrix({0.0f, 0.0f, 1.0f, -6.0f}));
  renderFrame();
  EXPECT_TRUE(colorNear(pixelAt(view, {-1.0f, 0, -1.4f}), kBackground, 0)) << "in front of the plane: cut";
  EXPECT_TRUE(colorNear(pixelAt(view, {1.0f, 0, 0.6f}), kGreen, 3)) << "beyond it: drawn";
  // Points on the plane land on the near plane (depth -1); the projection keeps x and y.
  const glm::vec4 onPlane = view.projectionMatrix() * glm::vec4(0.5f, 0.3f, 6.0f, 1.0f);
  EXPECT_NEAR(onPlane.z / onPlane.w, -1.0f, 1e-4f);
  const glm::vec4 before = plain * glm::vec4(0.5f, 0.3f, 6.0f, 1.0f);
  EXPECT_NEAR(onPlane.x / onPlane.w, before.x / before.w, 1e-5f);
  EXPECT_NEAR(onPlane.y / onPlane.w, before.y / before.w, 1e-5f);
}

TEST_F(RenderTexture, SkyAndGroundAmbientLightTopsAndUndersidesDifferently) {
  Camera& view = addCamera({0, 0, -5}, {0, 0, 0});
  Light& light = addPlainLight({0, 0, 1});
  light.intensity = 0.0f;
  light.ambientIntensity = 1.0f;
  light.ambientColor = {0.9f, 0.9f, 1.0f};
  light.ambientGroundColor = glm::vec3(0.3f, 0.25f, 0.2f);
  const glm::vec4 white(1.0f);
  // Turned so that the camera sees its top, front and bottom faces across the picture.
  MeshRenderer& cube = addCube({0, 0, 0}, std::make_shared<Material>(white), glm::vec3(2.0f));
  cube.transform().setEulerAngles({45, 0, 0});
  renderFrame();
  const glm::u8vec4 upper = pixelAt(view, {0, 0.7f, -0.7f});
  const glm::u8vec4 lower = pixelAt(view, {0, -0.7f, -0.7f});
  // Faces at 45 degrees up and down: three quarters and one quarter of the sky's share.
  EXPECT_TRUE(colorNear(
      upper, glm::vec4(glm::mix(glm::vec3(0.3f, 0.25f, 0.2f), glm::vec3(0.9f, 0.9f, 1.0f), 0.8536f), 1), 4));
  EXPECT_TRUE(colorNear(
      lower, glm::vec4(glm::mix(glm::vec3(0.3f, 0.25f, 0.2f), glm::vec3(0.9f, 0.9f, 1.0f), 0.1464f), 1), 4));
  // Without a ground colour the ambient is one colour all round, as before.
  light.ambientGroundColor.reset();
  renderFrame();
  EXPECT_EQ(pixelAt(view, {0, 0.7f, -0.7f}), pixelAt(view, {0, -0.7f, -0.7f}));
}

TEST_F(RenderTexture, WithoutPixelLightsTheHighlightGoes) {
  Camera& view = addCamera({0, 0, -4}, {0, 0, 0});
  Light& light = addPlainLight({0, 0, 1});
  light.specularIntensity = 0.3f;
  addCube({0, 0, 0}, std::make_shared<Material>(glm::vec4(0.5f, 0.5f, 0.5f, 1.0f)));
  renderFrame();
  const int highlighted = pixelAt(view, {0, 0, -0.5f}).r;
  Light::pixelLightCount = 0;
  renderFrame();
  Light::pixelLightCount = 1;
  EXPECT_NEAR(pixelAt(view, {0, 0, -0.5f}).r, 0.5f * 255, 3);
  EXPECT_GT(highlighted, 0.5f * 255 + 30);
}

}  // namespace
}  // namespace bloc::test
