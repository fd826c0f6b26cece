#pragma once
// The real catalogue scene, built headless by name with the shipped pictures, played with a
// finger: progress lives in an in-memory preference store, the data folder is fresh, links
// are recorded instead of opened, and every finger event is followed by one fixed-step frame.

#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

#include "catalogue/list_manager.h"
#include "catalogue/simple_demo.h"
#include "level/global_values.h"
#include "platform/core/engine.h"
#include "platform/device/url_opener.h"
#include "platform/input/input.h"
#include "platform/io/data_folders.h"
#include "platform/io/preference_store.h"
#include "platform/io/prefs.h"
#include "platform/io/resources.h"
#include "platform/io/settings.h"
#include "platform/io/shipped_files.h"
#include "platform/render/sprite.h"
#include "platform/render/sprite_resources.h"
#include "platform/ui/image.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/recycling_list.h"
#include "platform/ui/text.h"
#include "play/play_fixture.h"
#include "scenes/scenes.h"
#include "support/temp_dir.h"

namespace bloc::test {

class Gallery : public ::testing::Test {
 protected:
  static constexpr double kStep = 1.0 / 60.0;

  Gallery() {
    Input::reset();
    Input::setScreenSize(1080, 1920);
    engine.setInputStage([] { Input::beginFrame(); });
    Prefs::use(PreferenceStore::openInMemory());
    DataFolders::configure(data.path());
    ShippedFiles::reset();
    registerSpriteResources();
    provideShapes();
    useSettings(settingsText());
    auto recorder = std::make_unique<RecordingUrlOpener>();
    opened = recorder.get();
    UrlOpener::use(std::move(recorder));

    GlobalValues::categories = {"Classic  House"};
    GlobalValues::totalModels = {50};
    GlobalValues::selectedModelsIndex = {0};
    GlobalValues::listofList.clear();
    GlobalValues::isCategoryScene = true;
    GlobalValues::currentCategory = 0;
    GlobalValues::currentModel = 1;
    GlobalValues::adsOffset = 8;
    GlobalValues::numberofScreenOpen = 0;
    ListManager::loadedCategories.clear();
    registerScenes(engine);
  }
  ~Gallery() override {
    Input::reset();
    UrlOpener::use(nullptr);
    GlobalValues::listofList.clear();
    ListManager::loadedCategories.clear();
    Resources::clearCache();
    ShippedFiles::reset();
  }

  void useSettings(const std::string& text) {
    std::ofstream(data / "settings.json") << text;
    EXPECT_TRUE(Settings::load(data / "settings.json", {}));
  }
  static std::string settingsText() {
    std::string apps;
    for (int i = 0; i < 40; ++i)
      apps += (i ? ",\"" : "\"") + std::string("com.blocgames.app") + std::to_string(i) + "\"";
    return R"({"addresses": {"privacyPolicy": "https://privacy.example/", "termsOfUse": "https://terms.example/"},
               "otherApps": [)" +
           apps + "]}";
  }

  // Opens the catalogue and runs frames until the grid shows (a first visit loads the pictures
  // and opens the scene again).
  void open() {
    ASSERT_TRUE(engine.openScene("Gallery"));
    for (int i = 0; i < 10 && !gridReady(); ++i) engine.frame(kStep);
    ASSERT_TRUE(gridReady());
    engine.advance(0.5);  // the jump to the last chosen model and any panel animation
  }
  bool gridReady() {
    list = findComponent<ListManager>("ListManager");
    SceneObject* canvas = engine.find("Canvas");
    // Found while a panel hides the main content too.
    SceneObject* grid = canvas ? canvas->findChild("BackgroundPanel/GridFrame/Grid") : nullptr;
    demo = grid ? grid->getComponent<SimpleDemo>() : nullptr;
    rows = grid ? grid->getComponent<RecyclingList>() : nullptr;
    return list && demo && rows && rows->rowCount() > 0 && list->loadingPanel &&
           !list->loadingPanel->activeSelf();
  }
  template <class T>
  T* findComponent(const char* name) {
    SceneObject* object = engine.find(name);
    return object ? object->getComponent<T>() : nullptr;
  }

  void finger(InputEvent event) {
    Input::handleEvent(event);
    engine.frame(kStep);
  }
  static glm::vec2 centreOf(const SceneObject& widget) {
    const Rect r = RectTransform::of(const_cast<SceneObject&>(widget)).screenRect();
    return {r.x + r.width / 2, r.y + r.height / 2};
  }
  void tap(const SceneObject& widget) {
    finger(InputEvent::fingerDown(7, centreOf(widget)));
    finger(InputEvent::fingerUp(7, centreOf(widget)));
  }
  void key(Key which) {
    Input::handleEvent(InputEvent::keyDown(which));
    engine.frame(kStep);
    Input::handleEvent(InputEvent::keyUp(which));
    engine.frame(kStep);
  }

  // The row view showing `row`, scrolled into view first.
  SceneObject* rowView(int row) {
    rows->setScrollPosition(rows->rowOffset(row));
    for (RowView* view : rows->visibleRows()) {
      if (view->rowIndex() == row) return &view->object();
    }
    return nullptr;
  }
  // The tile at a flat position (two to a row).
  SceneObject* tileAt(int position) {
    SceneObject* row = rowView(position / 2);
    return row ? row->child(static_cast<std::size_t>(position % 2)) : nullptr;
  }
  // The tile of model `m` with `adsOffset` 8: eight models, then one promotion tile before
  // every seven more.
  SceneObject* modelTile(int m) { return tileAt(m + (m > 0 ? (m - 1) / 7 : 0)); }
  static std::string caption(const SceneObject& tile) {
    const Text* text = tile.child(2)->getComponentInChildren<Text>(true);
    return text ? text->text : "(none)";
  }
  static bool locked(const SceneObject& tile) { return tile.child(1)->activeSelf(); }
  static const Sprite* picture(const SceneObject& tile) {
    return tile.child(0)->getComponent<Image>()->sprite.get();
  }
  SceneObject& panel(const char* name) { return *engine.find("Canvas")->findChild(name); }

  TempDir data;
  Engine engine;
  RecordingUrlOpener* opened = nullptr;
  ListManager* list = nullptr;
  SimpleDemo* demo = nullptr;
  RecyclingList* rows = nullptr;
};

}  // namespace bloc::test
