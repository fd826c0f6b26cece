#pragma once
// The start-up scene with the real ads object and our ad network, headless. The network is set
// through a settings file, as a player would set it; every fixed-step frame waits for the
// network's thread to raise what that frame handed it, so runs repeat exactly.

#include <gtest/gtest.h>

#include <fstream>
#include <nlohmann/json.hpp>
#include <string>

#include "ads/ads_demo_script.h"
#include "ads/ads_script.h"
#include "level/global_values.h"
#include "level/level_installation.h"
#include "platform/ads/ad_network.h"
#include "platform/ads/house_ad_view.h"
#include "platform/ads/rewarded_video_ad.h"
#include "platform/core/engine.h"
#include "platform/core/log.h"
#include "platform/input/input.h"
#include "platform/io/data_folders.h"
#include "platform/io/preference_store.h"
#include "platform/io/prefs.h"
#include "platform/io/resources.h"
#include "platform/io/settings.h"
#include "platform/io/shipped_files.h"
#include "platform/ui/rect_transform.h"
#include "scenes/scenes.h"
#include "support/temp_dir.h"

namespace bloc::test {

struct KindSetting {
  int delayMilliseconds = 1000;
  int fillPercent = 100;
};

struct NetworkSettings {
  KindSetting banner;
  KindSetting interstitial;
  KindSetting rewardedVideo;
  int watchMilliseconds = 3000;
};

class AdsTest : public ::testing::Test {
 protected:
  static constexpr double kStep = 1.0 / 60.0;

  AdsTest() {
    Log::clear();
    Input::reset();
    Input::setScreenSize(1080, 1920);
    engine.setInputStage([] { Input::beginFrame(); });
    Prefs::use(PreferenceStore::openInMemory());
    ShippedFiles::reset();
    DataFolders::configure(data / "persistent");
    AdNetwork::instance().reset();
    Ads_Script::resetFlags();
    AdsDemoScript::VideoDone.clear();
    GlobalValues::adsActive = false;
    // The home screen makes its process-wide objects, the ads object among them, on a first visit.
    GlobalValues::isScriptPrefabInstantiated = false;
    registerScenes(engine);
  }
  ~AdsTest() override {
    // The start-up scene installs the levels on a thread of its own, into this test's folder.
    LevelInstallation::wait();
    AdNetwork::instance().reset();
    AdsDemoScript::VideoDone.clear();
    Ads_Script::resetFlags();
    GlobalValues::adsActive = false;
    GlobalValues::isScriptPrefabInstantiated = false;
    Input::reset();
    Resources::clearCache();
    std::ofstream(data / "empty.json") << "{}";
    (void)Settings::load(data / "empty.json", {});
  }

  void useNetwork(const NetworkSettings& s) {
    const auto kind = [](const KindSetting& k) {
      return nlohmann::json{{"delayMilliseconds", k.delayMilliseconds}, {"fillPercent", k.fillPercent}};
    };
    nlohmann::json rewarded = kind(s.rewardedVideo);
    rewarded["watchMilliseconds"] = s.watchMilliseconds;
    const nlohmann::json file{
        {"adNetwork",
         {{"banner", kind(s.banner)}, {"interstitial", kind(s.interstitial)}, {"rewardedVideo", rewarded}}}};
    std::ofstream(data / "settings.json") << file.dump();
    ASSERT_TRUE(Settings::load(data / "settings.json", {}));
  }

  // The start-up scene, which makes the ads object on its first frame.
  void openHome(const NetworkSettings& s = {}) {
    useNetwork(s);
    ASSERT_TRUE(engine.openScene("Home"));
    // The creator starts on the first frame, the ads object it makes on the second.
    frame();
    frame();
    ASSERT_TRUE(Ads_Script::current);
  }

  void frame() {
    // What earlier steps handed the network's thread reaches this frame's posted calls.
    AdNetwork::instance().waitIdle();
    engine.frame(kStep);
    AdNetwork::instance().waitIdle();
  }
  void run(double seconds) {
    for (long long i = 0, n = std::max(1LL, std::llround(seconds / kStep)); i < n; ++i) frame();
  }
  void finger(InputEvent event) {
    Input::handleEvent(event);
    frame();
  }
  static glm::vec2 centreOf(SceneObject& widget) {
    const Rect r = RectTransform::of(widget).screenRect();
    return {r.x + r.width / 2, r.y + r.height / 2};
  }
  void tapAt(glm::vec2 point) {
    finger(InputEvent::fingerDown(3, point));
    finger(InputEvent::fingerUp(3, point));
  }
  SceneObject* houseAd() const { return engine.find(HouseAdView::kFullScreenName); }
  SceneObject* banner() const { return engine.find(HouseAdView::kBannerName); }
  void closeHouseAd() {
    ASSERT_NE(houseAd(), nullptr);
    tapAt(centreOf(*houseAd()->findChild("Close")));
  }
  static std::size_t requestCount() { return AdNetwork::instance().requests().size(); }
  static int logCount(const std::string& text) {
    int n = 0;
    for (const LogEntry& e : Log::entries()) n += e.text == text;
    return n;
  }
  Ads_Script& scheduler() { return *Ads_Script::current; }
  AdsDemoScript& wrapper() { return *Ads_Script::current->ads; }

  TempDir data;
  Engine engine;
};

}  // namespace bloc::test
