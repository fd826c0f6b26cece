// The catalogue drawn for real (Mesa, headless): a finished model's stored picture shows in its
// tile, a locked model wears the lock, and an open panel hides the grid.

#include <filesystem>

#include "gallery_fixture.h"
#include "platform/render/headless.h"
#include "platform/render/picture.h"
#include "platform/render/screen_capture.h"

namespace bloc {
namespace {

class GalleryPixels : public test::Gallery {
 protected:
  GalleryPixels() {
    Result<std::unique_ptr<HeadlessRenderer>> opened = HeadlessRenderer::open(1080, 1920);
    EXPECT_TRUE(opened) << opened.error();
    if (opened) {
      headless = std::move(*opened);
      headless->attach(engine);
    }
  }
  glm::u8vec4 shownAt(glm::vec2 point) {
    engine.frame(kStep);
    return ScreenCapture::readPixels({static_cast<int>(point.x), static_cast<int>(point.y), 1, 1})
        .pixel(0, 0);
  }
  static bool near(glm::u8vec4 a, glm::u8vec4 b) {
    const glm::ivec4 d = glm::abs(glm::ivec4(a) - glm::ivec4(b));
    return d.r <= 12 && d.g <= 12 && d.b <= 12;
  }
  glm::vec2 pictureCentre(const SceneObject& tile) { return centreOf(*tile.child(0)); }

  std::unique_ptr<HeadlessRenderer> headless;
};

TEST_F(GalleryPixels, AFinishedModelShowsItsStoredPictureAndALockedOneItsLock) {
  ASSERT_TRUE(headless);
  Picture stored(8, 8, 3);
  for (int y = 0; y < 8; ++y)
    for (int x = 0; x < 8; ++x) stored.setPixel(x, y, {230, 30, 40, 255});
  std::filesystem::create_directories(data / "List/0");
  ASSERT_TRUE(stored.savePng(data / "List/0/1.jpg"));
  ASSERT_TRUE(Prefs::setFloat("P0-1", 100.0f));
  open();

  EXPECT_TRUE(near(shownAt(pictureCentre(*modelTile(1))), {230, 30, 40, 255}));
  EXPECT_FALSE(near(shownAt(pictureCentre(*modelTile(0))), {230, 30, 40, 255})) << "model 0 is not finished";
  const glm::u8vec4 lock = shownAt(centreOf(*modelTile(2)->child(1)) + glm::vec2(0, -30));
  EXPECT_GT(lock.r, 200) << "the orange lock badge";
  EXPECT_LT(lock.b, 120);

  // The unlock panel covers the grid: the finished picture no longer shows there.
  tap(*modelTile(2));
  engine.advance(0.5);
  EXPECT_FALSE(near(shownAt(pictureCentre(*modelTile(1))), {230, 30, 40, 255}));
}

}  // namespace
}  // namespace bloc
