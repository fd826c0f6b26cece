/*
 * Checks the camera's conversions between world points, screen points and rays, and which camera
 * counts as the main one. Screen points have their origin at the bottom left, in pixels, with the
 * distance along the view direction as z. The expected values come from geometry, from going there
 * and back, and in one test from the pixels the renderer really draws, so the maths and the
 * drawing cannot drift apart unnoticed.
 */
#include "platform/render/camera.h"

#include <gtest/gtest.h>

#include <glm/geometric.hpp>

#include "render_fixture.h"

namespace bloc::test {
namespace {

void expectNear(glm::vec3 actual, glm::vec3 expected, float tolerance) {
  EXPECT_NEAR(actual.x, expected.x, tolerance);
  EXPECT_NEAR(actual.y, expected.y, tolerance);
  EXPECT_NEAR(actual.z, expected.z, tolerance);
}

using CameraMaths = RenderTest;

TEST_F(CameraMaths, ScreenPointsFollowTheLeftHandedViewAlongPlusZ) {
  Camera& camera = addCamera({0, 0, 0}, {0, 0, 1});
  // At 90 degrees from bottom to top, half the view height at distance d is d itself, and half the
  // width is d * w / h. So x = 2 * w / h at distance 2 falls exactly on the right edge.
  camera.fieldOfView = 90.0f;
  // Kept as floats because 160 / 240 in whole numbers would be 0.
  const float w = kScreenWidth;
  const float h = kScreenHeight;
  const struct {
    glm::vec3 world;
    glm::vec3 screen;
  } cases[] = {
      {{0, 0, 5}, {w / 2, h / 2, 5}},      // straight ahead: the middle
      {{0, 5, 5}, {w / 2, h, 5}},          // 45 degrees up: the top edge
      {{0, -2, 2}, {w / 2, 0, 2}},         // 45 degrees down: the bottom edge
      {{2 * w / h, 0, 2}, {w, h / 2, 2}},  // right is +x
      {{-w / h, 0, 1}, {0, h / 2, 1}},     // left edge
  };
  for (const auto& c : cases) expectNear(camera.worldToScreenPoint(c.world), c.screen, 1e-3f);
}

TEST_F(CameraMaths, WorldToScreenToWorldRoundTrips) {
  const struct {
    glm::vec3 position;
    glm::vec3 target;
    bool orthographic;
  } cameras[] = {
      {{0, 0, -10}, {0, 0, 0}, false}, {{3, 4, -6}, {0, 1, 0}, false}, {{-5, 8, 5}, {1, 0, -1}, false},
      {{0, 0, -10}, {0, 0, 0}, true},  {{6, -2, 3}, {0, 0, 0}, true},
  };
  const glm::vec3 points[] = {{0, 0, 0}, {1, 2, 3}, {-2.5f, 0.5f, 1}, {0.1f, -3, -2}, {4, 4, 4}};
  for (const auto& setup : cameras) {
    Camera& camera = addCamera(setup.position, setup.target);
    camera.orthographic = setup.orthographic;
    for (const glm::vec3& world : points) {
      const glm::vec3 screen = camera.worldToScreenPoint(world);
      // Works because screen.z still holds the depth; x and y alone would fit a whole line of
      // points.
      const glm::vec3 back = camera.screenToWorldPoint(screen);
      SCOPED_TRACE(testing::Message() << "camera at " << setup.position.x << "," << setup.position.y << ","
                                      << setup.position.z << (setup.orthographic ? " ortho" : "")
                                      << ", point " << world.x << "," << world.y << "," << world.z);
      expectNear(back, world, 1e-3f);
      // z is the distance along the view direction.
      EXPECT_NEAR(screen.z, glm::dot(world - setup.position, camera.transform().forward()), 1e-3f);
      // The ray through the point's pixel passes through the point.
      const Ray ray = camera.screenPointToRay(screen);
      // The dot product is the distance along the ray only if the direction has length 1, so a
      // direction that is not normalised fails here too.
      const glm::vec3 along = ray.origin + ray.direction * glm::dot(world - ray.origin, ray.direction);
      expectNear(along, world, 1e-3f);
    }
    engine.destroyNow(camera.object());
  }
}

TEST_F(CameraMaths, WhereTheMathsPutsAPointIsWhereTheRendererDrawsIt) {
  Camera& camera = addCamera({2, 3, -6}, {0, 0, 0});
  const glm::vec4 red{1, 0, 0, 1};
  const glm::vec3 places[] = {{0, 0, 0}, {-2, 1, 1}, {1.5f, -1, 2}, {0, 2.5f, -1}};
  for (const glm::vec3& place : places) {
    // The marker is small, so a projection that is off by more than a little samples the
    // background. It is unlit, so its colour does not depend on the side seen.
    MeshRenderer& marker = addCube(place, std::make_shared<Material>(red, false), glm::vec3(0.2f));
    renderFrame();
    EXPECT_TRUE(colorNear(pixelAt(camera, place), red)) << place.x << "," << place.y << "," << place.z;
    // Removed before the next place, so an earlier marker cannot be hit in its stead.
    engine.destroyNow(marker.object());
  }
}

TEST_F(CameraMaths, OrthographicSizeIsHalfTheViewHeight) {
  Camera& camera = addCamera({0, 0, -5}, {0, 0, 0});
  camera.orthographic = true;
  camera.orthographicSize = 2.0f;
  // With a size of 2 the view reaches from y = -2 to y = 2. The two points lie 5 and 15 away yet
  // land exactly on the edges, as distance does not shrink things here.
  expectNear(camera.worldToScreenPoint({0, 2, 0}), {kScreenWidth / 2.0f, kScreenHeight, 5}, 1e-3f);
  expectNear(camera.worldToScreenPoint({0, -2, 10}), {kScreenWidth / 2.0f, 0, 15}, 1e-3f);
  // A pixel well off the centre, where a perspective ray would slant.
  const Ray ray = camera.screenPointToRay({10, 20, 0});
  expectNear(ray.direction, {0, 0, 1}, 1e-5f);
}

TEST_F(CameraMaths, MainIsTheFirstEnabledCameraOnAnActiveObjectTaggedMainCamera) {
  EXPECT_EQ(Camera::main(), nullptr);
  Camera& untagged = addCamera({0, 0, 0}, {0, 0, 1});
  // The fixture's cameras can become main as they come, so the tag is taken off here. Being the
  // oldest, this camera would win over the later ones if the tag were ignored.
  untagged.object().tag = "Untagged";
  EXPECT_EQ(Camera::main(), nullptr);
  Camera& first = addCamera({0, 0, 0}, {0, 0, 1});
  Camera& second = addCamera({0, 0, 0}, {0, 0, 1});
  EXPECT_EQ(Camera::main(), &first);
  first.setEnabled(false);
  EXPECT_EQ(Camera::main(), &second);
  // Switches off the object instead of the camera; either must take it out of the running.
  second.object().setActive(false);
  EXPECT_EQ(Camera::main(), nullptr);
  first.setEnabled(true);
  EXPECT_EQ(Camera::main(), &first);
  // A destroyed camera must drop out at once, or main() would return a dangling pointer.
  engine.destroyNow(first.object());
  second.object().setActive(true);
  EXPECT_EQ(Camera::main(), &second);
}

TEST_F(CameraMaths, ACameraWithATargetMeasuresTheTarget) {
  Camera& camera = addCamera({0, 0, -5}, {0, 0, 0});
  EXPECT_EQ(camera.pixelWidth(), kScreenWidth);
  camera.targetTexture = std::make_shared<RenderTarget>(64, 32);
  EXPECT_EQ(camera.pixelWidth(), 64);
  EXPECT_EQ(camera.pixelHeight(), 32);
  // The middle of a 64 x 32 target is (32, 16), whatever the screen's size; the depth of 5 is
  // unaffected.
  expectNear(camera.worldToScreenPoint({0, 0, 0}), {32, 16, 5}, 1e-3f);
}

}  // namespace
}  // namespace bloc::test
