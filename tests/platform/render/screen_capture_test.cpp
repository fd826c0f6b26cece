/*
 * Checks that reading back a rectangle of the drawn frame matches what the renderer itself reads,
 * is cut to the screen, and gives an empty picture once no renderer is left. Each test draws a
 * frame through the shared render fixture first, since the pixels come from the frame last drawn.
 */
#include "platform/render/screen_capture.h"

#include "render_fixture.h"

namespace bloc {
namespace {

using ScreenCaptureTest = test::RenderTest;

TEST_F(ScreenCaptureTest, ReadsTheFinishedFrameOfTheRendererThatDraws) {
  addPixelCamera(glm::vec4(0.0f, 0.0f, 0.0f, 1.0f));
  addCube({40, 60, 0}, std::make_shared<Material>(glm::vec4(1, 0, 0, 1), false), {20, 20, 1});
  renderFrame();
  ASSERT_TRUE(ScreenCapture::available());
  // The rectangle starts at (30, 50), so its pixel (10, 10) is screen pixel (40, 60), where the
  // cube is centred.
  const Picture picture = ScreenCapture::readPixels({30, 50, 20, 20});
  ASSERT_EQ(picture.width(), 20);
  ASSERT_EQ(picture.height(), 20);
  EXPECT_EQ(picture.channels(), 3);
  EXPECT_EQ(picture.bytes(), renderer().readPixels({30, 50, 20, 20}).bytes());
  EXPECT_TRUE(test::colorNear(picture.pixel(10, 10), {1, 0, 0, 1}));
}

TEST_F(ScreenCaptureTest, ARectangleReachingPastTheScreenIsClippedToIt) {
  addPixelCamera();
  renderFrame();
  struct Case {
    RectInt asked;
    int width, height;
  };
  // Only the overlap with the screen counts: x from -10 to 20 leaves 20 columns, y from -20 to 20
  // leaves 20 rows. With no overlap both sides are 0.
  const Case cases[] = {
      {{-10, -20, 30, 40}, 20, 20},
      {{test::kScreenWidth - 5, test::kScreenHeight - 8, 50, 50}, 5, 8},
      {{-5, 10, test::kScreenWidth + 10, 4}, test::kScreenWidth, 4},
      {{test::kScreenWidth + 1, 0, 10, 10}, 0, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.asked.x << ", " << c.asked.y);
    const Picture picture = ScreenCapture::readPixels(c.asked);
    EXPECT_EQ(picture.width(), c.width);
    EXPECT_EQ(picture.height(), c.height);
  }
}

TEST_F(ScreenCaptureTest, NothingCanBeReadOnceTheRendererIsGone) {
  renderFrame();
  engine.setRenderStage({});
  test::closeSharedHeadless();
  EXPECT_FALSE(ScreenCapture::available());
  EXPECT_TRUE(ScreenCapture::readPixels({0, 0, 10, 10}).empty());
}

}  // namespace
}  // namespace bloc
