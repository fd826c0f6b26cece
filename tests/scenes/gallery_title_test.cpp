// The catalogue's title drawn for real (Mesa, headless): its words stand clear of both ends of the
// picture, so none is cut off and none runs under the back button.

#include <memory>

#include "catalogue/gallery_fixture.h"
#include "platform/render/headless.h"
#include "platform/render/picture.h"
#include "platform/render/screen_capture.h"

namespace bloc {
namespace {

class GalleryTitle : public test::Gallery {
 protected:
  GalleryTitle() {
    Result<std::unique_ptr<HeadlessRenderer>> opened = HeadlessRenderer::open(1080, 1920);
    EXPECT_TRUE(opened) << opened.error();
    if (opened) {
      headless = std::move(*opened);
      headless->attach(engine);
    }
  }

  // Dark ink in the title's columns [from, to) (pixels from its left end), over its whole height.
  int inkIn(const Rect& title, int from, int to) {
    const Picture shown =
        ScreenCapture::readPixels({static_cast<int>(title.x), static_cast<int>(title.y),
                                   static_cast<int>(title.width), static_cast<int>(title.height)});
    int dark = 0;
    for (int y = 0; y < shown.height(); ++y)
      for (int x = from; x < to; ++x) {
        const glm::u8vec4 p = shown.pixel(x, y);
        if (p.r < 110 && p.g < 110 && p.b < 130) ++dark;
      }
    return dark;
  }

  std::unique_ptr<HeadlessRenderer> headless;
};

TEST_F(GalleryTitle, BothTitlesKeepAMarginAtEachEnd) {
  ASSERT_TRUE(headless);
  GlobalValues::categories = {"Classic  House", "My Models"};
  GlobalValues::totalModels = {50, 0};
  GlobalValues::selectedModelsIndex = {0, 0};
  for (const bool categories : {true, false}) {
    SCOPED_TRACE(categories ? "Choose a category" : "Choose a model");
    GlobalValues::isCategoryScene = categories;
    open();
    ASSERT_EQ(GlobalValues::isCategoryScene, categories);
    SceneObject* title = engine.find("Canvas")->findChild("BackgroundPanel/Title");
    ASSERT_NE(title, nullptr);
    engine.frame(kStep);
    const Rect shown = RectTransform::of(*title).screenRect();
    const int width = static_cast<int>(shown.width);
    constexpr int kMargin = 24;
    EXPECT_GT(inkIn(shown, kMargin, width - kMargin), 500) << "the words are drawn";
    EXPECT_EQ(inkIn(shown, 0, kMargin), 0) << "the first letter is whole";
    EXPECT_EQ(inkIn(shown, width - kMargin, width), 0) << "the last letter is whole";
  }
}

}  // namespace
}  // namespace bloc
