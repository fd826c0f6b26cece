// Lines along the edges of a mesh's box: thin and dark at any distance, and off by default.

#include <gtest/gtest.h>

#include "platform/render/renderer.h"
#include "render_fixture.h"

namespace bloc::test {
namespace {

using EdgeLines = RenderTest;

TEST_F(EdgeLines, TwoBlocksSideBySideInOneColourShowTheSeamBetweenThem) {
  const glm::vec4 colour{0.8f, 0.7f, 0.5f, 1.0f};
  Camera& camera = addPixelCamera();
  auto material = std::make_shared<Material>(colour, false);
  // Two 40-pixel blocks touching at x = 80.
  addCube({60, 120, 30}, material, glm::vec3(40));
  addCube({100, 120, 30}, material, glm::vec3(40));
  renderFrame();
  const glm::u8vec4 plainSeam = pixelAt(camera, {80, 120, 10});
  EXPECT_TRUE(colorNear(plainSeam, colour)) << "off by default";

  material->edgeLines = 0.5f;
  renderFrame();
  const glm::u8vec4 seam = pixelAt(camera, {80, 120, 10});
  const glm::u8vec4 inside = pixelAt(camera, {70, 120, 10});
  const glm::u8vec4 nearSeam = pixelAt(camera, {77, 120, 10});
  EXPECT_TRUE(colorNear(inside, colour)) << "the face itself keeps its colour";
  EXPECT_TRUE(colorNear(nearSeam, colour)) << "the line is thin: three pixels away it is gone";
  EXPECT_LT(seam.r, 0.8f * 255 * 0.8f) << "the seam reads darker";
  // The top edge of the blocks too, at the same strength whatever the size on screen.
  const glm::u8vec4 top = pixelAt(camera, {60, 139.5f, 10});
  EXPECT_LT(top.r, 0.8f * 255 * 0.8f);
}

}  // namespace
}  // namespace bloc::test
