// The part strip's cards in the real play scene, with the real shapes: every part fits its
// card, and every card shows whole once the strip is scrolled to it.

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>

#include "platform/io/shipped_files.h"
#include "platform/render/mesh_renderer.h"
#include "platform/ui/graphic.h"
#include "platform/ui/scroll_rect.h"
#include "play/shapes.h"
#include "scenes/main_scene_fixture.h"

namespace bloc {
namespace {

class StripCards : public test::MainScene {
 protected:
  // The cache is emptied before the shapes are registered, so meshes loaded by an earlier test are
  // not used in place of the real ones.
  StripCards() {
    Resources::clearCache();
    ShippedFiles::reset();
    registerShapeResources();
  }
  ~StripCards() override { ShippedFiles::reset(); }

  // Leaves out children that are not active, since the strip may keep cards it does not show.
  // Names must be numbers, because std::stoi throws on anything else; comparing them as numbers
  // puts "10" after "9".
  std::vector<SceneObject*> shownButtons() const {
    std::vector<SceneObject*> buttons;
    for (std::size_t i = 0; i < game->buttonList->childCount(); ++i) {
      SceneObject* button = game->buttonList->child(i);
      if (button->activeInHierarchy()) buttons.push_back(button);
    }
    // In strip order: recycled cards stand among the content's children in any order.
    std::ranges::sort(buttons, {}, [](const SceneObject* button) { return std::stoi(button->name()); });
    return buttons;
  }
  static Rect cardOf(SceneObject& button) {
    return RectTransform::of(*button.findChild("Card")).screenRect();
  }
  // The rectangle the widgets below `object` are clipped to.
  static Rect clipOf(SceneObject& object) {
    // The search begins at the parent, so a mask on the object itself does not count, and it stops
    // at the nearest mask above.
    for (SceneObject* at = object.parent(); at; at = at->parent()) {
      if (at->getComponent<RectMask>()) return RectTransform::of(*at).screenRect();
    }
    // With no mask above, nothing is clipped, so a huge rectangle lets the check pass.
    return {0, 0, 1e9f, 1e9f};
  }
};

// Where the corners of a part's mesh bounds show on the screen (canvas world x and y).
Rect partOnScreen(const SceneObject& part) {
  // The mesh needs at least one vertex, because the first one seeds both bounds.
  const Mesh& mesh = *part.getComponent<MeshRenderer>()->mesh;
  glm::vec3 low = mesh.vertices().front(), high = low;
  for (const glm::vec3& v : mesh.vertices()) {
    low = glm::min(low, v);
    high = glm::max(high, v);
  }
  // The bounds start inverted, so the first corner replaces both of them.
  glm::vec2 seenLow(1e9f), seenHigh(-1e9f);
  // Each bit of the number picks the low or high end of one axis: corner 5 is binary 101, which
  // gives high x, low y and high z. All eight are needed, because after a turn any of them may be
  // the outermost on screen.
  for (int corner = 0; corner < 8; ++corner) {
    const glm::vec3 at{corner & 1 ? high.x : low.x, corner & 2 ? high.y : low.y, corner & 4 ? high.z : low.z};
    const glm::vec2 seen(part.transform().localToWorld() * glm::vec4(at, 1.0f));
    seenLow = glm::min(seenLow, seen);
    seenHigh = glm::max(seenHigh, seen);
  }
  return {seenLow.x, seenLow.y, seenHigh.x - seenLow.x, seenHigh.y - seenLow.y};
}

::testing::AssertionResult inside(const Rect& inner, const Rect& outer, float slack = 1.0f) {
  // Each edge may overshoot by the slack. With a slack of 1 and an outer left edge at 10, an inner
  // edge at 9.5 passes and one at 8.9 fails.
  if (inner.x >= outer.x - slack && inner.y >= outer.y - slack &&
      inner.x + inner.width <= outer.x + outer.width + slack &&
      inner.y + inner.height <= outer.y + outer.height + slack)
    return ::testing::AssertionSuccess();
  return ::testing::AssertionFailure() << "(" << inner.x << ", " << inner.y << ", " << inner.width << " x "
                                       << inner.height << ") is not inside (" << outer.x << ", " << outer.y
                                       << ", " << outer.width << " x " << outer.height << ")";
}

TEST_F(StripCards, EveryShapeFitsItsCardWhateverItsScaleAndTurn) {
  // One part of each shape, stretched and turned as the shipped houses have them.
  Model level = test::levelWithGroups({7});
  // Both arrays are read with the same index, so part 1 is scaled "1,1,4" and also turned
  // "0,90,0". Long parts are thus tried in a turned position as well.
  const char* scales[] = {"3,1,1", "1,1,4", "1,1,1", "2,1,2", "1,2.5,1", "1,1,1", "1,1,1"};
  const char* turns[] = {"0,0,0", "0,90,0", "0,180,0", "0,-90,0", "0,0,0", "0,90,0", "0,0,0"};
  for (int i = 0; i < 7; ++i) {
    Child& part = level.parent[0].child[static_cast<std::size_t>(i)];
    part.mesh = i;
    part.sca = scales[i];
    part.rot = turns[i];
  }
  ASSERT_TRUE(writeLevelFile(level, levelFile()));
  open();
  auto* strip = engine.find("Scroller")->getComponent<ScrollRect>();
  for (std::size_t i = 0; i < 7; ++i) {
    SCOPED_TRACE(i);
    // Seven cards leave six steps between them, so card 0 is at 0, card 3 at 0.5 and card 6 at 1.
    strip->setHorizontalNormalizedPosition(static_cast<float>(i) / 6.0f);
    // A frame runs before anything is measured, so the strip can act on its new position.
    engine.frame(kStep);
    SceneObject& button = *game->buttonList->child(i);
    // A button's first child is the part itself, and its "Card" child is the rectangle the part
    // has to fit.
    EXPECT_TRUE(inside(partOnScreen(*button.child(0)), cardOf(button))) << "mesh " << i;
  }
}

TEST_F(StripCards, ThePillarsOfTheFirstModelStayInTheirCards) {
  GlobalValues::currentModel = 0;
  const std::filesystem::path level = data / levelPath(0, 0);
  std::filesystem::create_directories(level.parent_path());
  std::filesystem::copy_file(std::filesystem::path(BLOC_SHIPPED_DIR) / levelPath(0, 0), level);
  // Stored before the scene opens, so that play resumes in group 1 with no part of it placed.
  ASSERT_TRUE(Prefs::setString("S0-0", "1,0"));
  open();
  ASSERT_TRUE(game->isPlayable());
  // Guards the setup: if the strip showed other parts, the checks below would pass without saying
  // anything about the pillars.
  ASSERT_EQ(game->buttonList->child(0)->child(0)->getComponent<MeshRenderer>()->mesh->name, "4");
  engine.advance(0.5);
  for (SceneObject* button : shownButtons()) {
    SCOPED_TRACE(button->name());
    EXPECT_TRUE(inside(partOnScreen(*button->child(0)), cardOf(*button)));
  }
}

TEST_F(StripCards, TheLastCardShowsWholeOnceTheStripIsScrolledToIt) {
  // Set before the scene opens, so it is laid out for this narrow screen, where nine cards are too
  // many to fit.
  Input::setScreenSize(540, 960);
  ASSERT_TRUE(writeLevelFile(test::levelWithGroups({9}), levelFile()));
  open();
  auto* strip = engine.find("Scroller")->getComponent<ScrollRect>();
  ASSERT_GT(strip->contentBounds().size().x, strip->viewBounds().size().x) << "nine cards overflow the strip";
  const Rect whole = RectTransform::of(strip->object()).screenRect();
  for (const float at : {0.0f, 1.0f}) {
    SCOPED_TRACE(at);
    strip->setHorizontalNormalizedPosition(at);
    engine.frame(kStep);
    // Comparing the float with == is sound here, because the loop uses the exact values 0 and 1.
    SceneObject& end = at == 0.0f ? *shownButtons().front() : *shownButtons().back();
    const Rect card = cardOf(end);
    // Two rectangles are checked: the nearest mask above the card, which does the cutting, and the
    // scroll view as a whole.
    EXPECT_TRUE(inside(card, clipOf(end))) << "the card is cut";
    EXPECT_TRUE(inside(card, whole));
  }
}

TEST_F(StripCards, AGroupOfHundredsHasCardsOnlyWhereTheStripIsScrolledAndEachShowsWhole) {
  Input::setScreenSize(540, 960);
  ASSERT_TRUE(writeLevelFile(test::levelWithGroups({300}), levelFile()));
  open();
  auto* strip = engine.find("Scroller")->getComponent<ScrollRect>();
  const Rect whole = RectTransform::of(strip->object()).screenRect();
  // Far along the strip, at its end and back at its start, as a finger leaves it.
  for (const float at : {0.5f, 1.0f, 0.0f}) {
    SCOPED_TRACE(at);
    strip->setHorizontalNormalizedPosition(at);
    engine.frame(kStep);
    const std::vector<SceneObject*> shown = shownButtons();
    // The group has 300 parts but the strip may hold at most 8 cards, so scrolling has to reuse
    // them.
    EXPECT_LE(game->buttonList->childCount(), 8u) << "the cards on view and one either side";
    ASSERT_GE(shown.size(), 5u);
    int inView = 0;
    for (SceneObject* button : shown) {
      const Rect card = cardOf(*button);
      // Skips cards that lie wholly left or right of the strip. Spare cards are active too, but
      // the player cannot see them.
      if (card.x + card.width < whole.x || card.x > whole.x + whole.width) continue;
      ++inView;
      SCOPED_TRACE(button->name());
      const int part = std::stoi(button->name());
      // The level's meshes repeat every six parts, so card 299 must show mesh "5", as 299 = 49 * 6
      // + 5. A reused card that kept its former part would fail here.
      EXPECT_EQ(button->child(0)->getComponent<MeshRenderer>()->mesh->name, std::to_string(part % 6));
      EXPECT_TRUE(inside(partOnScreen(*button->child(0)), card));
    }
    EXPECT_GE(inView, 4);
    // Halfway along there is no end card to check, hence the null. Names count from 0, so the last
    // of the 300 is "299".
    const SceneObject* end = at == 1.0f ? shown.back() : at == 0.0f ? shown.front() : nullptr;
    if (end) {
      EXPECT_EQ(end->name(), at == 1.0f ? "299" : "0");
      EXPECT_TRUE(inside(cardOf(const_cast<SceneObject&>(*end)), whole)) << "the end card shows whole";
    }
  }
  // The loop finished at position 0, so the front card is part 0, which is next because nothing
  // has been placed.
  EXPECT_TRUE(shownButtons().front()->findChild("Card/Ring")->activeSelf()) << "the next part's card";
}

}  // namespace
}  // namespace bloc
