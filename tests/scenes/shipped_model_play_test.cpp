// A whole shipped model played to the end in the real play scene, as a player would: the next
// part's button is lifted out of the strip and dropped on the glowing hint, group after group,
// until the model flies together.

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>

#include "platform/core/log.h"
#include "platform/io/shipped_files.h"
#include "platform/ui/button.h"
#include "play/shapes.h"
#include "scenes/main_scene_fixture.h"

namespace bloc {
namespace {

class ShippedModelPlay : public test::MainScene {
 protected:
  ShippedModelPlay() {
    // The real shapes and app resources instead of the fixture's cubes.
    Resources::clearCache();
    ShippedFiles::reset();
    registerShapeResources();
    GlobalValues::currentModel = 0;
    std::filesystem::create_directories(levelFile().parent_path());
    std::filesystem::copy_file(std::filesystem::path(BLOC_SHIPPED_DIR) / levelPath(0, 0), levelFile());
    Log::clear();
  }
  ~ShippedModelPlay() override { ShippedFiles::reset(); }

  std::filesystem::path levelFile() const { return data / levelPath(0, 0); }

  // Steps the clock a tenth of a second at a time until `ready`, for at most `seconds`.
  bool waitFor(const std::function<bool()>& ready, double seconds) {
    for (double waited = 0.0; waited < seconds; waited += 0.1) {
      if (ready()) return true;
      engine.advance(0.1);
    }
    return ready();
  }

  // The glowing place of the next part, once the group being played shows it.
  SceneObject* nextHint() const {
    const SceneObject* playing =
        game->character->child(static_cast<std::size_t>(game->numberofGroupCompleted));
    SceneObject* hint = game->hint.get();
    const bool next = hint && hint->parent() == playing &&
                      hint->siblingIndex() == game->numberofPartCompletedInRequiredGroup;
    return next && hint->activeInHierarchy() ? hint : nullptr;
  }

  // The strip's button for the next part of the group being played, when it can be pressed.
  SceneObject* nextButton() const {
    // Cards are recycled: one that waits hidden may still carry an earlier part's number.
    SceneObject* button = nullptr;
    const std::string next = std::to_string(game->numberofPartCompletedInRequiredGroup);
    for (std::size_t i = 0; i < game->buttonList->childCount() && !button; ++i) {
      SceneObject* card = game->buttonList->child(i);
      if (card->activeInHierarchy() && card->name() == next) button = card;
    }
    if (!button) return nullptr;
    const auto* press = button->getComponent<Button>();
    return press && press->interactable ? button : nullptr;
  }
};

TEST_F(ShippedModelPlay, ModelZeroIsRebuiltByDraggingEveryPartOntoItsHint) {
  open();
  ASSERT_TRUE(game->isPlayable());
  const int32_t total = game->totalPartInDiagram;
  const auto groups = static_cast<int32_t>(game->model.parent.size());
  ASSERT_GT(groups, 1);

  for (int32_t placed = 0; placed < total; ++placed) {
    ASSERT_TRUE(waitFor([&] { return nextHint() && nextButton(); }, 5.0))
        << "no hint and button for part " << placed;
    engine.advance(0.5);  // the hint has grown in
    const int32_t group = game->numberofGroupCompleted;
    dragButtonTo(*nextButton(), game->hint->transform().position());
    ASSERT_EQ(game->numberofPartCompletedInDiagram, placed + 1)
        << "part " << game->numberofPartCompletedInRequiredGroup << " of group " << group
        << " did not snap home";
    if (placed + 1 < total) {
      EXPECT_FLOAT_EQ(Prefs::getFloat("P0-0", -1.0f),
                      100.0f * static_cast<float>(placed + 1) / static_cast<float>(total));
    }
  }

  // The fly-in ends with the fireworks and the player's turn of the camera.
  ASSERT_TRUE(waitFor([&] { return GlobalValues::isDone && game->getComponent<CameraPan>()->enabled(); },
                      4.6 + groups * 0.5));
  ASSERT_NE(game->fireCrackers, nullptr);
  EXPECT_TRUE(game->fireCrackers->activeSelf());
  EXPECT_EQ(game->requiredGroup.get(), game->character.get());
  for (int32_t j = 0; j < groups; ++j) {
    const SceneObject& built = *game->character->child(static_cast<std::size_t>(j));
    EXPECT_TRUE(built.activeSelf()) << "group " << j;
    // A group's parts come first among its children, in level order.
    for (std::size_t i = 0; i < game->model.parent[static_cast<std::size_t>(j)].child.size(); ++i) {
      EXPECT_TRUE(built.child(i)->activeSelf()) << "part " << i << " of group " << j;
    }
  }
  EXPECT_FLOAT_EQ(Prefs::getFloat("P0-0", -1.0f), 100.0f);
  EXPECT_NEAR(game->modelProgressBar->fillAmount, 1.0f, 1e-5f);
  int completions = 0;
  for (const LogEntry& entry : Log::entries()) completions += entry.text == "Time to complete the game";
  EXPECT_EQ(completions, 1);
}

TEST_F(ShippedModelPlay, ALongGroupIsPlayedThoughTheStripIsFlungAwayAsEachPartLands) {
  // The largest shipped model: its first group has two dozen parts, some five cards on view.
  std::filesystem::copy_file(std::filesystem::path(BLOC_SHIPPED_DIR) / levelPath(0, 49), levelFile(),
                             std::filesystem::copy_options::overwrite_existing);
  open();
  ASSERT_TRUE(game->isPlayable());
  auto* strip = engine.find("Scroller")->getComponent<ScrollRect>();
  const Rect whole = RectTransform::of(strip->object()).screenRect();
  const auto wholeOnView = [&](const SceneObject& card) {
    const Rect r = RectTransform::of(*card.findChild("Card")).screenRect();
    return r.x >= whole.x && r.x + r.width <= whole.x + whole.width;
  };
  const int32_t parts = game->totalPartInRequiredGroup;
  ASSERT_GT(parts, 10);
  for (int32_t placed = 0; placed < parts; ++placed) {
    SCOPED_TRACE(placed);
    ASSERT_TRUE(waitFor([&] { return nextHint() && nextButton() && wholeOnView(*nextButton()); }, 5.0))
        << "the next part's card is on view";
    EXPECT_LE(game->buttonList->childCount(), 9u);
    engine.advance(0.5);  // the hint has grown in
    const glm::vec2 from = centreOf(*nextButton());
    const glm::vec2 to(camera->worldToScreenPoint(game->hint->transform().position()));
    finger(InputEvent::fingerDown(7, from));
    for (const float up : {12.0f, 30.0f, 60.0f}) finger(InputEvent::fingerMove(7, from + glm::vec2(0, up)));
    const glm::vec2 lifted = from + glm::vec2(0, 60);
    for (int i = 1; i <= 4; ++i) finger(InputEvent::fingerMove(7, lifted + (to - lifted) * (i / 4.0f)));
    finger(InputEvent::fingerUp(7, to));
    // While the part flies home the player flings the strip to its far end.
    strip->setHorizontalNormalizedPosition(1.0f);
    engine.advance(0.4);
    ASSERT_EQ(game->numberofPartCompletedInDiagram, placed + 1) << "the part snapped home";
  }
}

}  // namespace
}  // namespace bloc
