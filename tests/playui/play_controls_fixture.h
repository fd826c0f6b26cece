#pragma once
// The real play scene with its own controls, headless, with the devices recorded: the share
// sheet, the permission, the photo gallery, and an "Ads" object that counts the interstitials
// asked of it. A renderer can be attached so that captures read real pixels.

#include <fstream>
#include <memory>
#include <string>

#include "platform/core/engine.h"
#include "platform/device/permission.h"
#include "platform/device/photo_gallery.h"
#include "platform/device/share_sheet.h"
#include "platform/io/settings.h"
#include "platform/render/headless.h"
#include "playui/sharing.h"
#include "playui/ui_manager.h"
#include "scenes/main_scene_fixture.h"

namespace bloc::test {

class InterstitialCounter final : public Component {
 public:
  int asked = 0;
  void show() { ++asked; }
  const MethodTable& methods() const override {
    static const MethodTable table =
        MethodTable::of<InterstitialCounter>().add("Show_Interstitial_Ads", &InterstitialCounter::show);
    return table;
  }
};

class PlayControls : public MainScene {
 protected:
  PlayControls() {
    auto sheet = std::make_unique<RecordingShareSheet>();
    shares = sheet.get();
    ShareSheet::use(std::move(sheet));
    auto asking = std::make_unique<RecordingPermission>();
    permission = asking.get();
    RuntimePermission::use(std::move(asking));
    auto recording = std::make_unique<RecordingPhotoGallery>();
    gallery = recording.get();
    PhotoGallery::use(std::move(recording));
    Log::clear();
  }
  ~PlayControls() override {
    if (settingsLoaded) useSettings("{}");
    engine.setRenderStage({});
    ShareSheet::use(nullptr);
    RuntimePermission::use(nullptr);
    PhotoGallery::use(nullptr);
  }

  // The store's web prefix and the connectivity probe.
  void useAddresses(const std::string& probe) {
    useSettings(
        R"({"addresses": {"storeAppPrefix": "https://store.example/app?id=", "connectivityProbe": ")" +
        probe + R"("}})");
  }
  void useSettings(const std::string& json) {
    std::ofstream(settingsDir / "settings.json") << json;
    ASSERT_TRUE(Settings::load(settingsDir / "settings.json", {}));
    settingsLoaded = true;
  }
  void withAdsObject() {
    SceneObject& ads = engine.createObject("Ads");
    interstitials = &ads.addComponent<InterstitialCounter>();
    engine.keepAcrossScenes(ads);
  }
  void withScreen() {
    Result<std::unique_ptr<HeadlessRenderer>> opened = HeadlessRenderer::open(1080, 1920);
    ASSERT_TRUE(opened) << opened.error();
    headless = std::move(*opened);
    headless->attach(engine);
  }
  // A model of two groups, open in the play screen or, finished, in the completion view with
  // its fireworks.
  void openModel(bool finished) {
    ASSERT_TRUE(writeLevelFile(test::levelWithGroups({3, 2}), levelFile()));
    if (finished) {
      ASSERT_TRUE(Prefs::setString("S0-3", "1,2"));
      ASSERT_TRUE(Prefs::setFloat("P0-3", 100.0f));
    }
    open();
    ui = engine.find("PlayControls")->getComponent<UIManager>();
    ASSERT_NE(ui, nullptr);
    engine.advance(1.0);  // the hint has grown in, or the completion view has settled
  }
  void backKey() {
    Input::handleEvent(InputEvent::keyDown(Key::Escape));
    engine.frame(kStep);
    Input::handleEvent(InputEvent::keyUp(Key::Escape));
    engine.frame(kStep);
  }

  RecordingShareSheet* shares = nullptr;
  RecordingPermission* permission = nullptr;
  RecordingPhotoGallery* gallery = nullptr;
  InterstitialCounter* interstitials = nullptr;
  std::unique_ptr<HeadlessRenderer> headless;
  UIManager* ui = nullptr;
  TempDir settingsDir;
  bool settingsLoaded = false;
};

}  // namespace bloc::test
