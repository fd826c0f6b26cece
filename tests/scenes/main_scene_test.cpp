// The real play scene, built headless by name, played with a finger.

#include <gtest/gtest.h>

#include <fstream>

#include "frontend/small_components.h"
#include "level/global_values.h"
#include "platform/input/input.h"
#include "platform/render/camera.h"
#include "platform/render/layers.h"
#include "platform/ui/canvas_group.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/scroll_rect.h"
#include "platform/ui/text.h"
#include "play/play_fixture.h"
#include "play/scroller_controller.h"
#include "scenes/scenes.h"

namespace bloc {
namespace {

class MainScene : public ::testing::Test {
 protected:
  static constexpr double kStep = 1.0 / 60.0;

  MainScene() {
    Input::reset();
    Input::setScreenSize(1080, 1920);
    engine.setInputStage([] { Input::beginFrame(); });
    Prefs::use(PreferenceStore::openInMemory());
    (void)Prefs::setInt("IsUserLearning", 1);
    DataFolders::configure(data.path(), data.path().string());
    test::provideShapes();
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
  // Lifts the strip's first button out of the strip and lets go over a world point.
  void dragFirstButtonTo(glm::vec3 world) {
    const glm::vec2 from = centreOf(*game->buttonList->child(0));
    const glm::vec2 to(camera->worldToScreenPoint(world));
    finger(InputEvent::fingerDown(7, from));
    for (const float up : {12.0f, 30.0f, 60.0f}) finger(InputEvent::fingerMove(7, from + glm::vec2(0, up)));
    const glm::vec2 lifted = from + glm::vec2(0, 60);
    for (int i = 1; i <= 4; ++i) finger(InputEvent::fingerMove(7, lifted + (to - lifted) * (i / 4.0f)));
    finger(InputEvent::fingerUp(7, to));
    engine.advance(0.4);
  }
  SceneObject& canvasChild(const std::string& path) {
    SceneObject* found = engine.find("Canvas")->findChild(path);
    EXPECT_NE(found, nullptr) << path;
    return *found;
  }

  test::TempDir data;
  Engine engine;
  GameManager* game = nullptr;
  Camera* camera = nullptr;
};

TEST_F(MainScene, ReachesItsFirstHintAndPlacesAPartDraggedOntoIt) {
  ASSERT_TRUE(writeLevelFile(test::levelWithGroups({3, 2}), levelFile()));
  open();
  ASSERT_TRUE(game->isPlayable());
  EXPECT_EQ(camera->cullingMask, kGameLayers) << "the canvases draw the UI";
  EXPECT_NE(engine.find("Scroller")->getComponent<ScrollerController>(), nullptr);
  ASSERT_TRUE(game->hint);
  EXPECT_TRUE(game->hint->activeSelf());
  EXPECT_EQ(game->hint.get(), game->requiredGroup->child(0));
  EXPECT_EQ(game->buttonList->childCount(), 3u);

  engine.advance(0.5);  // the hint has grown in
  dragFirstButtonTo(game->hint->transform().position());
  EXPECT_EQ(game->numberofPartCompletedInRequiredGroup, 1);
  EXPECT_EQ(game->hint.get(), game->requiredGroup->child(1));
  EXPECT_NEAR(game->modelProgressBar->fillAmount, 1.0f / 5.0f, 1e-4f);
}

TEST_F(MainScene, APartDroppedFarFromItsHintGoesBack) {
  ASSERT_TRUE(writeLevelFile(test::levelWithGroups({2}), levelFile()));
  open();
  engine.advance(0.5);
  dragFirstButtonTo(game->hint->transform().position() + glm::vec3(4.0f, 0.0f, 0.0f));
  EXPECT_EQ(game->numberofPartCompletedInRequiredGroup, 0);
  EXPECT_TRUE(game->buttonList->child(0)->activeSelf());
}

TEST_F(MainScene, TheViewIconOpensTheCompletionViewAndBackReturns) {
  ASSERT_TRUE(writeLevelFile(test::levelWithGroups({2}), levelFile()));
  open();
  SceneObject& bottom = canvasChild("BottomIcons");
  ASSERT_GE(bottom.childCount(), 3u);
  EXPECT_FALSE(bottom.activeSelf());

  tap(canvasChild("TopBar/TopIcons/Done"));
  engine.advance(1.0);
  EXPECT_TRUE(bottom.activeSelf());
  EXPECT_FALSE(engine.find("Scroller")) << "the part strip leaves with the play screen";

  tap(canvasChild("TopBar/TopIcons/Back"));
  EXPECT_FALSE(bottom.activeSelf());
  EXPECT_NE(engine.find("Scroller"), nullptr);
  EXPECT_EQ(engine.lastRequestedScene(), "Main");
}

TEST_F(MainScene, ALevelThatCannotBeReadShowsTheToastAndAsksForTheCatalogue) {
  std::filesystem::create_directories(levelFile().parent_path());
  std::ofstream(levelFile()) << "{ not a level";
  open();
  EXPECT_FALSE(game->isPlayable());
  EXPECT_EQ(engine.lastRequestedScene(), "Gallery");
  ASSERT_TRUE(Toast::current);
  EXPECT_EQ(Toast::current->toast_Text->text, "This model cannot be opened.");
  EXPECT_EQ(Toast::current->_canvasGroup->alpha, 1.0f);
}

}  // namespace
}  // namespace bloc
