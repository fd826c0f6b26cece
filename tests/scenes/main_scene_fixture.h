#pragma once
// The real play scene, built headless by name and played with a finger: levels are written
// into a fresh data folder, progress lives in an in-memory preference store, and every finger
// event is followed by one fixed-step frame.

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "level/global_values.h"
#include "platform/input/input.h"
#include "platform/io/data_folders.h"
#include "platform/io/preference_store.h"
#include "platform/io/prefs.h"
#include "platform/io/resources.h"
#include "platform/render/camera.h"
#include "platform/render/headless.h"
#include "platform/ui/rect_transform.h"
#include "play/game_manager.h"
#include "play/play_fixture.h"
#include "scenes/scenes.h"
#include "support/temp_dir.h"

namespace bloc::test {

class MainScene : public ::testing::Test {
 protected:
  static constexpr double kStep = 1.0 / 60.0;

  MainScene() {
    Input::reset();
    Input::setScreenSize(1080, 1920);
    engine.setInputStage([] { Input::beginFrame(); });
    Prefs::use(PreferenceStore::openInMemory());
    (void)Prefs::setInt("IsUserLearning", 1);
    DataFolders::configure(data.path());
    provideShapes();
    GlobalValues::currentCategory = 0;
    GlobalValues::currentModel = 3;
    GlobalValues::isDone = false;
    registerScenes(engine);
  }
  ~MainScene() override {
    Input::reset();
    GlobalValues::isPanelOpen = false;
    GlobalValues::isDone = false;
    GlobalValues::modelProgressBar = nullptr;
    Resources::clearCache();
  }

  std::filesystem::path levelFile() const { return data / levelPath(0, 3); }
  void open() {
    ASSERT_TRUE(engine.openScene("Main"));
    engine.frame(kStep);
    SceneObject* view = engine.find("Main Camera");
    ASSERT_NE(view, nullptr);
    game = view->getComponent<GameManager>();
    camera = view->getComponent<Camera>();
    ASSERT_NE(game, nullptr);
    ASSERT_NE(camera, nullptr);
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
  // Lifts a part button out of the strip and lets go over a world point.
  void dragButtonTo(const SceneObject& button, glm::vec3 world) {
    const glm::vec2 from = centreOf(button);
    const glm::vec2 to(camera->worldToScreenPoint(world));
    finger(InputEvent::fingerDown(7, from));
    for (const float up : {12.0f, 30.0f, 60.0f}) finger(InputEvent::fingerMove(7, from + glm::vec2(0, up)));
    const glm::vec2 lifted = from + glm::vec2(0, 60);
    for (int i = 1; i <= 4; ++i) finger(InputEvent::fingerMove(7, lifted + (to - lifted) * (i / 4.0f)));
    finger(InputEvent::fingerUp(7, to));
    engine.advance(0.4);
  }
  void dragFirstButtonTo(glm::vec3 world) { dragButtonTo(*game->buttonList->child(0), world); }
  SceneObject& canvasChild(const std::string& path) {
    SceneObject* found = engine.find("Canvas")->findChild(path);
    EXPECT_NE(found, nullptr) << path;
    return *found;
  }

  TempDir data;
  Engine engine;
  GameManager* game = nullptr;
  Camera* camera = nullptr;
};

// The same scene drawn for real by the software renderer, at half the reference size to keep
// it quick.
class RenderedMainScene : public MainScene {
 protected:
  void SetUp() override {
    Input::setScreenSize(540, 960);
    auto opened = HeadlessRenderer::open(540, 960);
    ASSERT_TRUE(opened) << opened.error();
    headless = std::move(*opened);
  }
  void TearDown() override { engine.setRenderStage({}); }

  std::unique_ptr<HeadlessRenderer> headless;
};

}  // namespace bloc::test
