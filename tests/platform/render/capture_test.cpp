#include <gtest/gtest.h>
#include <stb/stb_image.h>

#include <fstream>
#include <iterator>

#include "platform/render/renderer.h"
#include "render_fixture.h"
#include "support/temp_dir.h"

namespace bloc::test {
namespace {

constexpr glm::vec4 kRed{1, 0, 0, 1};

// An unlit red block covering pixels x 40..79 and y 60..119 under the pixel camera.
class Capture : public RenderTest {
 protected:
  void SetUp() override {
    RenderTest::SetUp();
    if (HasFatalFailure()) return;
    camera = &addPixelCamera();
    addCube({60, 90, 0}, std::make_shared<Material>(kRed, false), {40, 60, 1});
    renderFrame();
  }
  Camera* camera = nullptr;
};

TEST_F(Capture, ARectangleHasItsSizeAndTheColoursOnScreen) {
  const Picture picture = renderer().readPixels({30, 50, 60, 80});
  ASSERT_EQ(picture.width(), 60);
  ASSERT_EQ(picture.height(), 80);
  EXPECT_EQ(picture.channels(), 3);
  // Bottom-left origin: the block starts 10 pixels in from the left and 10 up from the bottom.
  const struct {
    int x, y;
    glm::vec4 colour;
  } probes[] = {{5, 5, kBackground},  {10, 10, kRed},       {49, 69, kRed}, {50, 70, kBackground},
                {9, 40, kBackground}, {30, 9, kBackground}, {30, 40, kRed}, {59, 79, kBackground}};
  for (const auto& p : probes)
    EXPECT_TRUE(colorNear(picture.pixel(p.x, p.y), p.colour, 0)) << p.x << ", " << p.y;
}

TEST_F(Capture, ARectanglePartlyOffScreenIsClippedAndOneWhollyOffIsEmpty) {
  const struct {
    RectInt asked;
    int width, height;
  } cases[] = {
      {{140, 220, 50, 50}, 20, 20},
      {{-10, -20, 60, 100}, 50, 80},
      {{-5, 100, 500, 10}, kScreenWidth, 10},
      {{kScreenWidth, 0, 10, 10}, 0, 0},
      {{0, -10, 10, 10}, 0, 0},
      {{10, 10, 0, 5}, 0, 0},
  };
  for (const auto& c : cases) {
    const Picture picture = renderer().readPixels(c.asked);
    EXPECT_EQ(picture.width(), c.width) << c.asked.x << "," << c.asked.y;
    EXPECT_EQ(picture.height(), c.height) << c.asked.x << "," << c.asked.y;
    EXPECT_EQ(picture.empty(), c.width == 0);
  }
  // The clipped part starts at the screen's own corner.
  const Picture clipped = renderer().readPixels({-10, -20, 60, 100});
  EXPECT_TRUE(colorNear(clipped.pixel(39, 59), kBackground, 0));
  EXPECT_TRUE(colorNear(clipped.pixel(40, 60), kRed, 0));
}

TEST_F(Capture, TheScreenPngHasTheTopRowFirst) {
  // Read after the render stage presented the frame, as captures at the end of a frame are.
  TempDir dir;
  ASSERT_TRUE(renderer().writeScreenPng(dir / "screen.png"));
  std::ifstream in(dir / "screen.png", std::ios::binary);
  const std::vector<unsigned char> file((std::istreambuf_iterator<char>(in)),
                                        std::istreambuf_iterator<char>());
  int width = 0, height = 0, channels = 0;
  unsigned char* rows =
      stbi_load_from_memory(file.data(), static_cast<int>(file.size()), &width, &height, &channels, 3);
  ASSERT_NE(rows, nullptr);
  EXPECT_EQ(width, kScreenWidth);
  EXPECT_EQ(height, kScreenHeight);
  // Screen pixel (45, 65) is file row height - 1 - 65; screen row 130 is above the block.
  auto fileColour = [&](int x, int screenY) {
    const unsigned char* p = rows + ((height - 1 - screenY) * width + x) * 3;
    return glm::u8vec4(p[0], p[1], p[2], 255);
  };
  EXPECT_TRUE(colorNear(fileColour(45, 65), kRed, 0));
  EXPECT_TRUE(colorNear(fileColour(45, 130), kBackground, 0));
  stbi_image_free(rows);

  Result<Picture> decoded = Picture::load(dir / "screen.png");
  ASSERT_TRUE(decoded) << decoded.error();
  EXPECT_EQ(decoded->bytes(), renderer().readPixels({0, 0, kScreenWidth, kScreenHeight}).bytes());
}

TEST_F(Capture, ARenderTargetHoldsWhatItsCameraSawAndTheScreenDoesNot) {
  auto target = std::make_shared<RenderTarget>(64, 32);
  EXPECT_TRUE(colorNear(target->readPixels({0, 0, 1, 1}).pixel(0, 0), {0, 0, 0, 1}, 0))
      << "never drawn: black";

  SceneObject& thumbnailCamera = engine.createObject("Thumbnail camera");
  thumbnailCamera.transform().setPosition({60, 90, -10});
  Camera& thumbnail = thumbnailCamera.addComponent<Camera>();
  thumbnail.orthographic = true;
  thumbnail.orthographicSize = 16;  // 1 unit per pixel at 32 pixels high
  thumbnail.backgroundColor = {0, 1, 0, 1};
  thumbnail.targetTexture = target;
  renderFrame();

  const Picture picture = target->readPixels({0, 0, 100, 100});
  ASSERT_EQ(picture.width(), 64);
  ASSERT_EQ(picture.height(), 32);
  // The block is 40 wide and taller than the target, centred: x 12..51 red, the rest green.
  EXPECT_TRUE(colorNear(picture.pixel(32, 16), kRed, 0));
  EXPECT_TRUE(colorNear(picture.pixel(11, 16), {0, 1, 0, 1}, 0));
  EXPECT_TRUE(colorNear(picture.pixel(12, 0), kRed, 0));
  EXPECT_TRUE(colorNear(picture.pixel(52, 31), {0, 1, 0, 1}, 0));
  // The screen still shows the main camera's view.
  EXPECT_TRUE(colorNear(pixel(2, 2), kBackground, 0));
  EXPECT_TRUE(colorNear(pixel(45, 65), kRed, 0));

  TempDir dir;
  ASSERT_TRUE(target->savePng(dir / "thumbnail.png"));
  Result<Picture> saved = Picture::load(dir / "thumbnail.png");
  ASSERT_TRUE(saved) << saved.error();
  EXPECT_EQ(saved->bytes(), picture.bytes());

  target->resize(20, 10);
  EXPECT_TRUE(colorNear(target->readPixels({0, 0, 20, 10}).pixel(10, 5), {0, 0, 0, 1}, 0))
      << "resized: black";
  renderFrame();
  EXPECT_TRUE(colorNear(target->readPixels({0, 0, 20, 10}).pixel(10, 5), kRed, 0));
}

}  // namespace
}  // namespace bloc::test
