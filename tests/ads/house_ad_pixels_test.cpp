// The house ads as Mesa draws them: over everything the scene draws, and gone once closed.

#include "ads_fixture.h"
#include "platform/render/headless.h"

namespace bloc::test {
namespace {

constexpr int kWidth = 540;
constexpr int kHeight = 960;

class HouseAdPixels : public AdsTest {
 protected:
  void SetUp() override {
    auto opened = HeadlessRenderer::open(kWidth, kHeight);
    ASSERT_TRUE(opened) << opened.error();
    headless = std::move(*opened);
    headless->attach(engine);
    Input::setScreenSize(kWidth, kHeight);
  }
  void TearDown() override { engine.setRenderStage({}); }

  glm::u8vec4 pixelAt(glm::vec2 screen) const {
    const Picture picture = headless->renderer().readPixels({int(screen.x), int(screen.y), 1, 1});
    return picture.empty() ? glm::u8vec4(0) : picture.pixel(0, 0);
  }
  static bool near(glm::u8vec4 pixel, glm::vec3 colour, int tolerance = 12) {
    for (int c = 0; c < 3; ++c) {
      if (std::abs(int(pixel[c]) - int(std::lround(colour[c] * 255.0f))) > tolerance) return false;
    }
    return true;
  }

  std::unique_ptr<HeadlessRenderer> headless;
};

TEST_F(HouseAdPixels, TheInterstitialCoversTheSceneAndTheBannerSitsAtTheBottom) {
  openHome({.banner = {.delayMilliseconds = 100}});
  run(1.5);
  ASSERT_TRUE(AdNetwork::instance().bannerShowing());
  // The banner strip: white paper along the bottom edge, in the middle of the screen's width.
  const float bannerTop = AdsDemoScript::kBannerReserve * kWidth / 1080.0f;
  EXPECT_TRUE(near(pixelAt({kWidth * 0.75f, bannerTop * 0.5f}), {1, 1, 1}));
  const glm::u8vec4 besideTheAd = pixelAt({20, kHeight * 0.5f});

  scheduler().Show_Interstitial_Ads();
  run(0.1);
  ASSERT_NE(houseAd(), nullptr);
  SceneObject& close = *houseAd()->findChild("Close");
  const glm::vec2 button = centreOf(close) + glm::vec2(0, 25);
  EXPECT_TRUE(near(pixelAt(button), {0.98f, 0.55f, 0.25f})) << "the close button is drawn on top";
  const glm::u8vec4 shaded = pixelAt({20, kHeight * 0.5f});
  EXPECT_TRUE(near(shaded, {0.05f, 0.06f, 0.09f}, 30)) << "the shade hides the scene";
  // Over the banner too.
  EXPECT_FALSE(near(pixelAt({kWidth * 0.75f, bannerTop * 0.5f}), {1, 1, 1}));

  closeHouseAd();
  run(0.1);
  // The home screen's background drifts slowly in colour, so the scene is back within a little.
  EXPECT_TRUE(near(pixelAt({20, kHeight * 0.5f}), glm::vec3(besideTheAd) / 255.0f, 8));
}

}  // namespace
}  // namespace bloc::test
