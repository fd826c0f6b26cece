// The part strip when a group has more parts than fit: only the cards on view are widgets,
// each shows the part its place says whatever the strip went through, and the strip brings the
// next part's card back into view when its hint shows.

#include <random>

#include "play/play_fixture.h"

namespace bloc {
namespace {

using test::near;

class RecycledStrip : public test::PlayScene {
 protected:
  // Every card on view shows the part its place in the strip says, in order, as that part
  // looks: named by it, its part inside with the part's mesh and colour.
  ::testing::AssertionResult cardsShowTheirParts() const {
    const std::vector<SceneObject*> shown = shownCards();
    const std::vector<int32_t>& parts = cards->parts();
    if (shown.empty()) return ::testing::AssertionFailure() << "no card on view";
    const auto first = std::ranges::find(parts, std::stoi(shown.front()->name()));
    if (first == parts.end()) return ::testing::AssertionFailure() << "card " << shown.front()->name();
    for (std::size_t i = 0; i < shown.size(); ++i) {
      const auto at = static_cast<std::size_t>(first - parts.begin()) + i;
      if (at >= parts.size()) return ::testing::AssertionFailure() << "more cards than parts";
      const int32_t part = parts[at];
      const SceneObject& card = *shown[i];
      const SceneObject* inside = card.child(0);
      if (card.name() != std::to_string(part) || !inside || !inside->getComponent<Compare>() ||
          inside->getComponent<MeshRenderer>()->mesh->name != std::to_string(part % 6) ||
          materialOf(*inside) != game->colorMaterialList[static_cast<std::size_t>(part % 3)])
        return ::testing::AssertionFailure()
               << "place " << at << " should show part " << part << ", shows " << card.name();
    }
    return ::testing::AssertionSuccess();
  }
  Rect stripOnScreen() const { return RectTransform::of(strip->object()).screenRect(); }
  // Whether the part's card is whole on the screen.
  bool onView(int32_t part) const {
    const SceneObject* card = cards->cardOf(part);
    if (!card) return false;
    const Rect r = RectTransform::of(const_cast<SceneObject&>(*card)).screenRect();
    const Rect s = stripOnScreen();
    return r.x >= s.x - 0.5f && r.x + r.width <= s.x + s.width + 0.5f;
  }
  // Drops the next part on its place and lets go; the landing takes 0.3 s from here.
  void dropNextPartHome() {
    const int k = game->numberofPartCompletedInRequiredGroup;
    pickUp(k - game->alreadyCompletedInRequiredGroup);
    carryTo(group(game->numberofGroupCompleted).child(k)->transform().position());
    lift();
  }
};

TEST_F(RecycledStrip, OnlyTheCardsOnViewAreWidgetsAndEachShowsItsPartWherever) {
  open({200});
  // 1080 pixels of strip, cards 240 wide and 20 apart, one card of margin on either side.
  EXPECT_LE(game->buttonList->childCount(), 6u);
  EXPECT_TRUE(cardsShowTheirParts());
  EXPECT_EQ(pictureColour(stripButton(0)), glm::vec4(1.0f)) << "the next part's card";

  std::size_t most = 0;
  for (float at = 0.0f; at <= cardList->scrollSize(); at += 730.0f) {
    SCOPED_TRACE(at);
    cardList->setScrollPosition(at);
    frame();
    ASSERT_TRUE(cardsShowTheirParts());
    most = std::max(most, game->buttonList->childCount());
  }
  EXPECT_LE(most, 8u) << "the cards scrolled past were handed on, not kept";

  // A finger takes the strip back to its start: the first cards are the same parts again.
  cardList->setScrollPosition(900.0f);
  frame();
  const glm::vec2 at = centreOf(strip->object());
  down(at);
  moveTo(at + glm::vec2(12, 0));
  dragTo(at + glm::vec2(12, 0), at + glm::vec2(912, 0), 6);
  up(at + glm::vec2(912, 0));
  EXPECT_NEAR(cardList->scrollPosition(), 0.0f, 1e-3f);
  EXPECT_TRUE(cardsShowTheirParts());
  ASSERT_NE(stripButton(0), nullptr);
  EXPECT_EQ(pictureColour(stripButton(0)), glm::vec4(1.0f));
  placeNextPart();
  EXPECT_EQ(game->numberofPartCompletedInRequiredGroup, 1);
  EXPECT_TRUE(cardsShowTheirParts());
}

TEST_F(RecycledStrip, CardsShowTheirPartsAllAlongAGlideAndAPressStopsItUnderTheFinger) {
  open({200});
  engine.advance(0.4);
  strip->inertia = true;
  strip->movementType = ScrollRect::MovementType::Clamped;
  // A quick flick to the left: the strip glides on after the finger lifts.
  const glm::vec2 at = centreOf(strip->object());
  down(at);
  moveTo(at + glm::vec2(-12, 0));
  for (int i = 1; i <= 4; ++i) moveTo(at + glm::vec2(-12.0f - 60.0f * static_cast<float>(i), 0));
  up(at + glm::vec2(-252, 0));
  ASSERT_LT(strip->velocity().x, -100.0f);
  for (int i = 0; i < 30; ++i) {
    frame();
    ASSERT_TRUE(cardsShowTheirParts()) << "frame " << i;
  }
  ASSERT_NE(strip->velocity().x, 0.0f) << "still gliding";
  SceneObject& pressed = *shownCards()[2];
  const glm::vec2 on = centreOf(pressed);
  down(on);
  EXPECT_EQ(strip->velocity(), glm::vec2(0.0f));
  engine.advance(0.5);
  EXPECT_EQ(centreOf(pressed), on);
  up(on);
  EXPECT_TRUE(cardsShowTheirParts());
}

// A long run of what a player does, in an order drawn from a seed: scrolling with the finger
// or a flick, resting a finger on the strip, dropping the next part far away or home, looking
// at a finished group and coming back, waiting. After each step the cards on view show their
// parts in order and the strip's places are the parts still to place.
class PlayerRun : public RecycledStrip, public ::testing::WithParamInterface<unsigned> {
 protected:
  SceneObject& playingGroupButton() const { return *groupButton(game->numberofGroupCompleted); }
  bool playingOnView() const { return game->requiredGroup.get() == &group(game->numberofGroupCompleted); }
};

TEST_P(PlayerRun, AnyOrderOfScrollsDropsViewsAndPausesKeepsEveryCardRight) {
  open({30, 7, 12});
  engine.advance(0.4);
  strip->inertia = true;
  strip->movementType = ScrollRect::MovementType::Clamped;
  std::mt19937 draw(GetParam());
  const auto chance = [&](int n) { return static_cast<int>(draw() % static_cast<unsigned>(n)); };
  int placed = 0;
  for (int step = 0; step < 400 && placed < 49; ++step) {
    SCOPED_TRACE(step);
    const int action = chance(7);
    // To drop a part the player first comes back to the group and finds its card.
    if (action == 2 || action == 3) {
      if (!playingOnView()) tap(centreOf(playingGroupButton()));
      const int k = game->numberofPartCompletedInRequiredGroup;
      if (game->canPickUp(k) && !onView(k)) {
        cardList->setScrollPosition(0.0f);
        frame();
      }
    }
    const int k = game->numberofPartCompletedInRequiredGroup;
    const bool due = playingOnView() && game->canPickUp(k) && onView(k);
    const glm::vec2 onStrip = centreOf(strip->object()) + glm::vec2(static_cast<float>(chance(800) - 400), 0);
    switch (action) {
      case 0: {  // a finger scrolls from somewhere on the strip
        const glm::vec2 to = onStrip + glm::vec2(static_cast<float>(chance(1200) - 600), 0);
        down(onStrip);
        moveTo(onStrip + glm::vec2(to.x > onStrip.x ? 12 : -12, 0));
        dragTo(onStrip, to, 1 + chance(4));
        up(to);
        break;
      }
      case 1:  // back where the finger once was
        cardList->setScrollPosition(static_cast<float>(chance(6000)));
        break;
      case 2:
        if (!due) break;
        pickUp(k - game->alreadyCompletedInRequiredGroup);
        EXPECT_EQ(std::ranges::find(cards->parts(), k), cards->parts().end()) << "its place closed up";
        carryTo(group(game->numberofGroupCompleted).child(k)->transform().position() + glm::vec3(0, 3, 0));
        lift();
        break;
      case 3:
        if (!due) break;
        placeNextPart();
        ++placed;
        break;
      case 4:  // a finger rests on the strip
        down(onStrip);
        engine.advance(0.1 * chance(20));
        up(onStrip);
        break;
      case 5:  // a look at a finished group, or back to the one being played
        if (!playingOnView()) {
          tap(centreOf(playingGroupButton()));
        } else if (game->numberofGroupCompleted > 0) {
          tap(centreOf(*groupButton(chance(game->numberofGroupCompleted))));
        }
        break;
      default:
        engine.advance(0.1 * chance(8));
    }
    frame();
    EXPECT_EQ(game->numberofPartCompletedInDiagram, placed);
    if (!strip->object().activeInHierarchy()) continue;
    std::vector<int32_t> waiting;
    if (game->numberofPartCompletedInDiagram < game->totalPartInDiagram) {
      for (int32_t p = game->numberofPartCompletedInRequiredGroup; p < game->totalPartInRequiredGroup; ++p)
        waiting.push_back(p);
    }
    ASSERT_EQ(cards->parts(), waiting) << "every part still to place has its place, in order";
    if (!waiting.empty() && !shownCards().empty()) {
      ASSERT_TRUE(cardsShowTheirParts());
    }
    EXPECT_LE(game->buttonList->childCount(), 8u);
    SceneObject* next = cards->cardOf(game->numberofPartCompletedInRequiredGroup);
    if (next && game->canPickUp(game->numberofPartCompletedInRequiredGroup)) {
      EXPECT_EQ(pictureColour(next), glm::vec4(1.0f)) << "the next part's card is white";
    }
  }
  EXPECT_GT(placed, 37) << "the run went on into the third group";
}

INSTANTIATE_TEST_SUITE_P(Seeds, PlayerRun, ::testing::Values(17u, 5u, 23u, 101u));

TEST_F(RecycledStrip, AGroupLargerThanTheScreenIsPlayedCardByCardFromTheStart) {
  open({12, 2});
  engine.advance(0.4);
  for (int part = 0; part < 12; ++part) {
    SCOPED_TRACE(part);
    const std::vector<SceneObject*> shown = shownCards();
    ASSERT_FALSE(shown.empty());
    EXPECT_EQ(shown.front()->name(), std::to_string(part)) << "the next part's card comes first";
    EXPECT_EQ(pictureColour(shown.front()), glm::vec4(1.0f));
    EXPECT_EQ(shown.size(), std::min<std::size_t>(12 - part, 6u)) << "on view and one card of margin";
    EXPECT_TRUE(cardsShowTheirParts());
    placeNextPart();
    EXPECT_EQ(game->numberofPartCompletedInRequiredGroup, part + 1);
  }
  EXPECT_TRUE(shownCards().empty()) << "the last card left with its part";
  EXPECT_LE(game->buttonList->childCount(), 7u) << "the cards on view and their margin, and the one out";
  engine.advance(2.0);
  ASSERT_EQ(game->numberofGroupCompleted, 1);
  const std::vector<SceneObject*> next = shownCards();
  ASSERT_EQ(next.size(), 2u);
  EXPECT_EQ(next[0]->name(), "0");
  EXPECT_EQ(next[1]->name(), "1");
  EXPECT_TRUE(cardsShowTheirParts());
}

// Groups whose last part is played here: a group of one part, and the last of three.
struct LastCardCase {
  const char* name;
  std::vector<int> groups;
  const char* saved;
};

class LastCard : public RecycledStrip, public ::testing::WithParamInterface<LastCardCase> {};

TEST_P(LastCard, LeavesTheStripEmptyComesBackWhenRejectedAndEndsTheGroupWhenPlaced) {
  saveProgress(GetParam().saved, 10.0f);
  open(GetParam().groups);
  engine.advance(0.4);
  const int last = game->totalPartInRequiredGroup - 1;
  ASSERT_EQ(game->numberofPartCompletedInRequiredGroup, last);
  ASSERT_EQ(shownCards().size(), 1u);
  SceneObject& card = *stripButton(0);
  SceneObject& part = *card.child(0);

  pickUp(0);
  EXPECT_EQ(part.parent(), &group(0));
  EXPECT_TRUE(shownCards().empty());
  carryTo(group(0).child(last)->transform().position() + glm::vec3(3.0f, 0.0f, 0.0f));
  lift();
  ASSERT_EQ(shownCards().size(), 1u) << "rejected, the part is back in its card";
  EXPECT_EQ(shownCards().front(), &card);
  EXPECT_EQ(part.parent(), &card);
  EXPECT_EQ(card.name(), std::to_string(last));
  EXPECT_EQ(pictureColour(&card), glm::vec4(1.0f));

  placeNextPart();
  EXPECT_EQ(game->numberofPartCompletedInDiagram, last + 1);
  EXPECT_TRUE(shownCards().empty());
  engine.advance(0.5);
  ASSERT_EQ(game->numberofGroupCompleted, 1);
  EXPECT_EQ(shownCards().size(), 2u);
  EXPECT_TRUE(cardsShowTheirParts());
  engine.advance(1.5);
  placeNextPart();
  EXPECT_EQ(game->numberofPartCompletedInRequiredGroup, 1);
}

INSTANTIATE_TEST_SUITE_P(Groups, LastCard,
                         ::testing::Values(LastCardCase{"OfOne", {1, 2}, "0,0"},
                                           LastCardCase{"OfThree", {3, 2}, "0,2"}),
                         [](const ::testing::TestParamInfo<LastCardCase>& info) {
                           return std::string(info.param.name);
                         });

TEST_F(RecycledStrip, TheNextCardComesBackIntoViewWhenItsHintShowsAndTheStripIsLeftAloneThen) {
  open({40});
  engine.advance(0.4);
  dropNextPartHome();
  // While the part lands, the player flings the strip far along.
  cardList->setScrollPosition(3000.0f);
  frame();
  EXPECT_FALSE(onView(1));
  engine.advance(0.35);  // landed: part 1's hint shows
  ASSERT_EQ(game->numberofPartCompletedInRequiredGroup, 1);
  engine.advance(0.35);
  EXPECT_TRUE(onView(1)) << "the strip scrolled to the next part's card";
  EXPECT_NEAR(cardList->scrollPosition(), 0.0f, 1e-3f);

  // Between two parts the player scrolls where they like.
  cardList->setScrollPosition(2000.0f);
  engine.advance(1.0);
  EXPECT_FLOAT_EQ(cardList->scrollPosition(), 2000.0f);
}

TEST_F(RecycledStrip, NeverScrollsUnderAFinger) {
  open({40});
  engine.advance(0.4);
  dropNextPartHome();
  cardList->setScrollPosition(3000.0f);
  frame();
  // A finger rests on the strip as the next hint shows.
  const glm::vec2 at = centreOf(strip->object());
  down(at);
  engine.advance(1.0);
  ASSERT_EQ(game->numberofPartCompletedInRequiredGroup, 1);
  EXPECT_FLOAT_EQ(cardList->scrollPosition(), 3000.0f);
  up(at);
  engine.advance(0.35);
  EXPECT_TRUE(onView(1));
}

TEST_F(RecycledStrip, ACardPressedWhileTheStripScrollsToItStopsItAndLiftsItsOwnPart) {
  open({40});
  engine.advance(0.4);
  dropNextPartHome();
  cardList->setScrollPosition(1500.0f);
  engine.advance(0.35);
  ASSERT_EQ(game->numberofPartCompletedInRequiredGroup, 1);
  // The strip is on its way back; the first card that shows whole is pressed.
  while (cardList->isJumping() && !onView(2)) frame();
  ASSERT_TRUE(cardList->isJumping());
  SceneObject& pressed = *cards->cardOf(2);
  const glm::vec2 at = centreOf(pressed);
  down(at);
  const float stopped = cardList->scrollPosition();
  EXPECT_FALSE(cardList->isJumping());
  engine.advance(0.5);
  EXPECT_FLOAT_EQ(cardList->scrollPosition(), stopped) << "the card stays under the finger";
  EXPECT_EQ(centreOf(pressed), at);
  moveTo(at + glm::vec2(0, 12));
  moveTo(at + glm::vec2(0, 60));
  EXPECT_EQ(pressed.child(0)->parent(), &pressed) << "part 2 is not due: nothing leaves the strip";
  up(at + glm::vec2(0, 60));

  // Once the strip is where the finger left it, the next part's card is found and lifted.
  cardList->setScrollPosition(0.0f);
  frame();
  placeNextPart();
  EXPECT_EQ(game->numberofPartCompletedInRequiredGroup, 2);
}

// When the finger goes down on the next part's card: while the next group's hint is pending,
// or while the hint shows. It rests there two seconds before it moves up.
class LongPress : public RecycledStrip, public ::testing::WithParamInterface<bool> {};

TEST_P(LongPress, AHeldCardLiftsItsPartOnceItMovesUp) {
  const bool duringPause = GetParam();
  open({1, 3});
  engine.advance(0.4);
  if (duringPause) {
    placeNextPart();
    engine.advance(0.5);  // the next group is built; its hint shows 1.4 s later
    ASSERT_EQ(game->numberofGroupCompleted, 1);
    ASSERT_FALSE(game->canPickUp(0));
  }
  SceneObject& card = *stripButton(0);
  SceneObject& part = *card.child(0);
  const glm::vec2 at = centreOf(card);
  down(at);
  engine.advance(2.0);
  ASSERT_TRUE(game->canPickUp(0));
  EXPECT_EQ(part.parent(), &card);
  moveTo(at + glm::vec2(0, 12));
  moveTo(at + glm::vec2(0, 60));
  EXPECT_EQ(part.parent(), &group(game->numberofGroupCompleted)) << "picked up";
  finger = at + glm::vec2(0, 60);
  carryTo(group(game->numberofGroupCompleted).child(0)->transform().position());
  lift();
  engine.advance(0.4);
  EXPECT_EQ(game->numberofPartCompletedInRequiredGroup, 1);
}

INSTANTIATE_TEST_SUITE_P(When, LongPress, ::testing::Values(false, true),
                         [](const ::testing::TestParamInfo<bool>& info) {
                           return std::string(info.param ? "DuringTheHintPause" : "WhileTheHintShows");
                         });

TEST_F(RecycledStrip, AFingerOnTheEmptyStripAsTheNextGroupComesPicksNothingUp) {
  open({1, 3});
  engine.advance(0.4);
  dropNextPartHome();
  // Where the next group's first card will stand, before there is any card.
  const glm::vec2 at{centreOf(strip->object()).x - 400.0f, centreOf(strip->object()).y};
  down(at);
  engine.advance(2.5);
  ASSERT_EQ(game->numberofGroupCompleted, 1);
  ASSERT_TRUE(game->canPickUp(0));
  ASSERT_EQ(shownCards().size(), 3u);
  moveTo(at + glm::vec2(0, 12));
  moveTo(at + glm::vec2(0, 80));
  EXPECT_EQ(game->numberofPartCompletedInRequiredGroup, 0);
  EXPECT_EQ(stripButton(0)->child(0)->parent(), stripButton(0)) << "the press began on no card";
  up(at + glm::vec2(0, 80));
  placeNextPart();
  EXPECT_EQ(game->numberofPartCompletedInRequiredGroup, 1);
}

}  // namespace
}  // namespace bloc
