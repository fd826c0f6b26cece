#pragma once
// The real play scene with the real ads object, made first by a small start-up scene as the
// game's own start-up scene makes it, and our ad network set through settings.

#include <fstream>

#include "ads/ads_demo_script.h"
#include "ads/ads_script.h"
#include "platform/ads/ad_network.h"
#include "platform/ads/house_ad_view.h"
#include "platform/io/settings.h"
#include "scenes/main_scene_fixture.h"

namespace bloc::test {

class PlayWithAds : public MainScene {
 protected:
  static constexpr const char* kQuickBannerOnly =
      R"({"adNetwork": {"banner": {"delayMilliseconds": 100}, "interstitial": {"fillPercent": 0},)"
      R"( "rewardedVideo": {"fillPercent": 0}}})";
  static constexpr const char* kQuickEverything =
      R"({"adNetwork": {"banner": {"delayMilliseconds": 100}, "interstitial": {"delayMilliseconds": 100},)"
      R"( "rewardedVideo": {"delayMilliseconds": 100}}})";

  explicit PlayWithAds(const char* network = kQuickBannerOnly) {
    AdNetwork::instance().reset();
    Ads_Script::resetFlags();
    GlobalValues::adsActive = false;
    std::ofstream(data / "settings.json") << network;
    EXPECT_TRUE(Settings::load(data / "settings.json", {}));
    engine.registerScene("Start", [](Engine& e) { createAdsObject(e); });
  }
  ~PlayWithAds() override {
    AdNetwork::instance().reset();
    Ads_Script::resetFlags();
    GlobalValues::adsActive = false;
    std::ofstream(data / "empty.json") << "{}";
    (void)Settings::load(data / "empty.json", {});
  }

  void frames(int count) {
    for (int i = 0; i < count; ++i) {
      AdNetwork::instance().waitIdle();
      engine.frame(kStep);
    }
  }

  static bool overlaps(const Rect& a, const Rect& b) {
    return a.x < b.x + b.width && b.x < a.x + a.width && a.y < b.y + b.height && b.y < a.y + a.height;
  }
};

}  // namespace bloc::test
