/*
 * Builds a complete world around the home screen for each test and takes it apart again. SetUp
 * writes the sound files and copies the shipped levels, then points the process-wide services at
 * test versions and registers the scenes; nothing of the home scene exists until a test calls
 * open(). The input helpers hand an event to Input and then run a frame, so a test sees the
 * reaction as soon as they return. The services and GlobalValues are static and outlive the
 * engine, which is why TearDown resets them one by one.
 */
#pragma once
// The real home scene, built headless by name, with the real mixer on SDL's disk driver: quiet
// music and loud effects, so the mixed output tells which of them is heard. Progress lives in
// an in-memory preference store; addresses and installed packages go to recording doubles.

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "frontend/home.h"
#include "frontend/music_manager.h"
#include "level/global_values.h"
#include "level/level_installation.h"
#include "platform/core/engine.h"
#include "platform/device/installed_packages.h"
#include "platform/device/share_sheet.h"
#include "platform/device/url_opener.h"
#include "platform/input/input.h"
#include "platform/io/data_folders.h"
#include "platform/io/preference_store.h"
#include "platform/io/prefs.h"
#include "platform/io/resources.h"
#include "platform/io/settings.h"
#include "platform/ui/rect_transform.h"
#include "play/play_fixture.h"
#include "scenes/scenes.h"
#include "store/most_used_method.h"
#include "support/disk_audio.h"
#include "support/temp_dir.h"

namespace bloc::test {

class HomeScene : public DiskAudioTest {
 protected:
  static constexpr double kStep = 1.0 / 60.0;

  void SetUp() override {
    DiskAudioTest::SetUp();
    // The music is written at 0.15 and the effects at 0.9, so a limit such as 0.3 on the mixed
    // peak separates music alone from an audible effect.
    writeTone(resources() / "Music/background.wav", 4.0, 0.15);
    for (const char* effect :
         {"click", "color", "color_button", "collide", "group_completion", "shape_completion"}) {
      writeTone(resources() / "Sounds" / (std::string(effect) + ".wav"), 1.0, 0.9, 660);
    }
    // The home screen installs the shipped levels.
    std::filesystem::copy(BLOC_SHIPPED_DIR, resources().parent_path() / "shipped",
                          std::filesystem::copy_options::recursive);
    ship();
    Input::reset();
    Input::setScreenSize(1080, 1920);
    engine.setInputStage([] { Input::beginFrame(); });
    Prefs::use(PreferenceStore::openInMemory());
    DataFolders::configure(data.path());
    ASSERT_TRUE(Settings::load(std::filesystem::path(BLOC_SHIPPED_DIR).parent_path() / "settings.json",
                               data / "settings.json"));
    auto opener = std::make_unique<RecordingUrlOpener>();
    // The pointer is taken before the opener is moved away; UrlOpener owns it from then on, so the
    // list may be read only until TearDown replaces the opener.
    opened = &opener->opened;
    UrlOpener::use(std::move(opener));
    auto packages = std::make_unique<RecordingInstalledPackages>();
    device = packages.get();
    InstalledPackages::use(std::move(packages));
    provideShapes();
    // Cleared so that the next visit to the home scene counts as the first one of the process.
    GlobalValues::isScriptPrefabInstantiated = false;
    GlobalValues::categories = {"Classic  House"};
    GlobalValues::listofList.clear();
    GlobalValues::currentCategory = 0;
    GlobalValues::currentModel = 0;
    registerScenes(engine);
  }
  void TearDown() override {
    // The level installation works on a thread of its own; it must be done before its folder goes.
    LevelInstallation::wait();
    Input::reset();
    GlobalValues::isScriptPrefabInstantiated = false;
    GlobalValues::adsActive = false;
    GlobalValues::isCategoryScene = false;
    GlobalValues::isPanelOpen = false;
    GlobalValues::listofList.clear();
    GlobalValues::modelProgressBar = nullptr;
    MostUsedMethod::current = nullptr;
    MusicManager::controller = nullptr;
    UrlOpener::use(nullptr);
    InstalledPackages::use(nullptr);
    ShareSheet::use(nullptr);
    Resources::clearCache();
    Prefs::use(nullptr);
    DiskAudioTest::TearDown();
  }

  // Opens the scene and runs its first frame, in which it starts.
  Home& open() {
    // EXPECT is used here because the ASSERT macros return without a value, which a function
    // returning a reference cannot do.
    EXPECT_TRUE(engine.openScene("Home"));
    engine.frame(kStep);
    SceneObject* holder = engine.find("Home");
    EXPECT_NE(holder, nullptr);
    home = holder->getComponent<Home>();
    return *home;
  }

  void frame() { engine.frame(kStep); }
  void finger(InputEvent event) {
    Input::handleEvent(event);
    frame();
  }
  static glm::vec2 centreOf(const SceneObject& widget) {
    const Rect r = RectTransform::of(const_cast<SceneObject&>(widget)).screenRect();
    return {r.x + r.width / 2, r.y + r.height / 2};
  }
  // Press and release go in separate frames with the same finger id, so one tap takes two frames.
  void tap(const SceneObject& widget) {
    finger(InputEvent::fingerDown(7, centreOf(widget)));
    finger(InputEvent::fingerUp(7, centreOf(widget)));
  }
  // Looks below the Canvas and insists on an active widget. A failed ASSERT leaves only this
  // helper, and the calling test goes on.
  void tap(const std::string& path) {
    SceneObject* found = engine.find("Canvas")->findChild(path);
    ASSERT_NE(found, nullptr) << path;
    ASSERT_TRUE(found->activeInHierarchy()) << path;
    tap(*found);
  }
  // The release gets no frame of its own; the next frame that runs follows it.
  void escape() {
    Input::handleEvent(InputEvent::keyDown(Key::Escape));
    frame();
    Input::handleEvent(InputEvent::keyUp(Key::Escape));
  }
  int rootsNamed(std::string_view name) const {
    int count = 0;
    for (SceneObject* root : engine.roots()) count += root->name() == name ? 1 : 0;
    return count;
  }
  int musicObjects() const { return rootsNamed("Music"); }

  // Declared before the engine, so it is destroyed after it and the folder is still there while
  // the engine goes down.
  TempDir data;
  Engine engine;
  Home* home = nullptr;
  std::vector<std::string>* opened = nullptr;
  RecordingInstalledPackages* device = nullptr;
};

}  // namespace bloc::test
