// The real play scene, built headless by name, played with a finger.

#include <gtest/gtest.h>

#include <fstream>

#include "frontend/small_components.h"
#include "platform/core/log.h"
#include "platform/render/layers.h"
#include "platform/ui/event_system.h"
#include "platform/ui/scroll_rect.h"
#include "platform/ui/text.h"
#include "play/scroller_controller.h"
#include "scenes/main_scene_fixture.h"

namespace bloc {
namespace {

using test::MainScene;

// The level has two groups, of three and two parts. The strip offers only the three of the current
// group, while the progress bar counts the whole model, so one placed part gives 1 / (3 + 2) =
// 0.2.
TEST_F(MainScene, ReachesItsFirstHintAndPlacesAPartDraggedOntoIt) {
  ASSERT_TRUE(writeLevelFile(test::levelWithGroups({3, 2}), levelFile()));
  open();
  ASSERT_TRUE(game->isPlayable());
  EXPECT_FALSE(camera->sees(kUiLayer)) << "the canvases draw the UI";
  EXPECT_NE(engine.find("Scroller")->getComponent<ScrollerController>(), nullptr);
  ASSERT_TRUE(game->hint);
  EXPECT_TRUE(game->hint->activeSelf());
  EXPECT_EQ(game->hint.get(), game->requiredGroup->child(0));
  EXPECT_EQ(game->buttonList->childCount(), 3u);

  engine.advance(0.5);  // the hint has grown in
  dragFirstButtonTo(game->hint->transform().position());
  EXPECT_EQ(game->numberofPartCompletedInRequiredGroup, 1);
  // Placing the part moves the hint on to the next child of the same group.
  EXPECT_EQ(game->hint.get(), game->requiredGroup->child(1));
  EXPECT_NEAR(game->modelProgressBar->fillAmount, 1.0f / 5.0f, 1e-4f);
}

TEST_F(MainScene, OnlyTheNextPartsCardWearsTheRing) {
  ASSERT_TRUE(writeLevelFile(test::levelWithGroups({3}), levelFile()));
  open();
  // Collects the names of the ringed cards instead of looking at a single one, so a second ring
  // left on by mistake fails the comparison too. Hidden buttons are passed over, because a placed
  // part's card may still be in the list.
  const auto ringed = [&] {
    std::vector<std::string> names;
    for (std::size_t i = 0; i < game->buttonList->childCount(); ++i) {
      const SceneObject& button = *game->buttonList->child(i);
      const SceneObject* ring = button.findChild("Card/Ring");
      if (button.activeSelf() && ring && ring->activeSelf()) names.push_back(button.name());
    }
    return names;
  };
  engine.advance(0.5);
  EXPECT_EQ(ringed(), std::vector<std::string>{"0"});
  dragFirstButtonTo(game->hint->transform().position());
  ASSERT_EQ(game->numberofPartCompletedInRequiredGroup, 1);
  EXPECT_EQ(ringed(), std::vector<std::string>{"1"});
}

TEST_F(MainScene, TheGroupBarScrollsToTheGroupBeingPlayed) {
  ASSERT_TRUE(writeLevelFile(test::levelWithGroups(std::vector<int>(12, 1)), levelFile()));
  // Stored progress for category 0, model 3, the level the fixture selects. It starts the play at
  // group 11, the last of the twelve, so the bar has to scroll to its far end.
  ASSERT_TRUE(Prefs::setString("S0-3", "11,0"));
  open();
  engine.advance(0.1);
  auto* bar = canvasChild("TopBar/Groups").getComponent<ScrollRect>();
  ASSERT_NE(bar, nullptr);
  // If all groups fitted, there would be nothing to scroll and the positions checked below would
  // prove nothing.
  ASSERT_GT(bar->contentBounds().size().x, bar->viewBounds().size().x) << "twelve groups overflow the bar";
  EXPECT_FLOAT_EQ(bar->horizontalNormalizedPosition(), 1.0f);

  // A finished group in sight, looked at through the bar, leaves the bar still, so a second
  // tap at the same place presses the same group.
  const glm::vec2 at = centreOf(*game->groupList->child(8));
  finger(InputEvent::fingerDown(7, at));
  finger(InputEvent::fingerUp(7, at));
  ASSERT_EQ(game->requiredGroup.get(), game->character->child(8)) << "group 8 shows with the bar at its end";
  engine.advance(0.1);
  EXPECT_FLOAT_EQ(bar->horizontalNormalizedPosition(), 1.0f);
  // Cleared so that the message can only come from the second tap. It is what proves that the tap
  // hit group 8 again and not empty space, which would leave the same group showing.
  Log::clear();
  finger(InputEvent::fingerDown(7, at));
  finger(InputEvent::fingerUp(7, at));
  EXPECT_EQ(game->requiredGroup.get(), game->character->child(8));
  EXPECT_TRUE(Log::contains(" Select the already selected button", LogLevel::Error));

  // A group out of sight comes in at the bar's edge.
  bar->setHorizontalNormalizedPosition(0.0f);
  engine.frame(kStep);
  // Moves the play away from group 11, so that choosing it later is a real change.
  tap(*game->groupList->child(1));
  engine.advance(0.1);
  const Rect view = RectTransform::of(canvasChild("TopBar/Groups")).screenRect();
  // The whole width of the button has to lie within the bar, with half a pixel of slack for
  // rounding.
  const auto inSight = [&](int j) {
    const Rect r = RectTransform::of(*game->groupList->child(static_cast<std::size_t>(j))).screenRect();
    return r.x >= view.x - 0.5f && r.x + r.width <= view.x + view.width + 0.5f;
  };
  ASSERT_FALSE(inSight(11));
  // A button out of sight cannot be tapped, so it is made the selected object and the group choice
  // is called directly.
  EventSystem::current()->setSelectedGameObject(game->groupList->child(11));
  game->selectGroup();
  engine.advance(0.1);
  EXPECT_TRUE(inSight(11));
}

TEST_F(MainScene, APartDroppedFarFromItsHintGoesBack) {
  ASSERT_TRUE(writeLevelFile(test::levelWithGroups({2}), levelFile()));
  open();
  engine.advance(0.5);
  // Four units to the side is too far to count as a hit: nothing is placed and the card is back in
  // the strip.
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
  // The change to the completion view takes time, so its result is checked a second later.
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
  // The temporary stream is closed at the end of this statement, so the broken text is on disk
  // before the scene reads it. The folder has to exist first, as a stream does not create one.
  std::ofstream(levelFile()) << "{ not a level";
  open();
  EXPECT_FALSE(game->isPlayable());
  ASSERT_TRUE(Toast::current);
  EXPECT_EQ(Toast::current->toast_Text->text, "This model cannot be opened.");
  EXPECT_EQ(Toast::current->_canvasGroup->alpha, 1.0f);
  // The toast is read before the catalogue replaces the play scene.
  engine.advance(1.4);
  // At 1.4 s the play scene must still be there and 0.2 s later it must be gone, which puts the
  // change at about one and a half seconds after opening.
  EXPECT_EQ(engine.sceneName(), "Main");
  engine.advance(0.2);
  EXPECT_EQ(engine.sceneName(), "Gallery");
}

}  // namespace
}  // namespace bloc
