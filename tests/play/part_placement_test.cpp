/*
 * Checks the way of a part from its strip button to its place in the model, driven by pointer
 * events. PartDrop releases the part at set distances from its target, StripGesture decides
 * whether a movement lifts the part or scrolls the strip, and PartStrip covers the other buttons
 * and the last landing of a group. A gesture has to run as down, moves, then up, and the clock
 * must advance after a successful drop before the counters change, because a proxy object flies
 * the last stretch.
 */
#include "play/play_fixture.h"

namespace bloc {
namespace {

using test::PlayScene;

// One release distance and its expected outcome. The name becomes part of the test's name, so it
// has to be unique and made of letters and digits.
struct DropCase {
  const char* name;
  float offset;  // world units from the target part, sideways
  bool snaps;
};

class PartDrop : public PlayScene, public ::testing::WithParamInterface<DropCase> {};

TEST_P(PartDrop, WithinOneUnitTheDroppedPartFliesHomeElseItGoesBackToItsButton) {
  open({3});
  SceneObject& button = *stripButton(0);
  SceneObject& part = *button.child(0);
  SceneObject& target = *group(0).child(0);
  const glm::vec3 home = target.transform().position();
  // Read before the pick-up, which gives the part its model size; the drop has to bring this scale
  // back.
  const glm::vec3 buttonScale = part.transform().localScale();

  pickUp(0);
  ASSERT_EQ(part.parent(), &group(0)) << "the part is out of the strip";
  EXPECT_FALSE(button.activeSelf()) << "its button hides while the part is out";
  EXPECT_EQ(part.layer, GameManager::kModelLayer);
  EXPECT_EQ(part.transform().localScale(), glm::vec3(0.5f))
      << "the size it has in the model, though the hint still grows";
  const glm::vec3 drop = home + glm::vec3(GetParam().offset, 0.0f, 0.0f);
  carryTo(drop);
  EXPECT_NEAR(part.transform().position().z, home.z, 1e-4f) << "carried in the target's depth plane";
  EXPECT_NEAR(glm::distance(part.transform().position(), drop), 0.0f, 0.02f) << "the part follows the finger";
  part.transform().setPosition(drop);  // exactly there, whatever the pixels round to
  lift();

  EXPECT_EQ(part.parent(), &button) << "the part rests in its button either way";
  EXPECT_EQ(part.transform().localPosition(), GameManager::kButtonPartPosition);
  EXPECT_NEAR(glm::distance(part.transform().localScale(), buttonScale), 0.0f, 1e-3f);
  EXPECT_NE(part.layer, GameManager::kModelLayer) << "drawn with the strip again";
  if (GetParam().snaps) {
    EXPECT_FALSE(button.activeSelf());
    EXPECT_FALSE(button.getComponent<Button>()->interactable);
    ASSERT_TRUE(game->animatedObject->activeSelf()) << "the landing proxy flies the rest of the way";
    // The target stays hidden during the flight, otherwise the part would be seen twice.
    EXPECT_FALSE(target.activeSelf());
    // The counters, the bar and the next hint are checked after this step, since they change on
    // landing and not on release.
    engine.advance(0.35);
    EXPECT_FALSE(game->animatedObject->activeSelf());
    EXPECT_TRUE(target.activeSelf());
    EXPECT_EQ(materialOf(target), game->colorMaterialList[0]) << "the placed part shows its colour";
    EXPECT_EQ(game->numberofPartCompletedInRequiredGroup, 1);
    EXPECT_EQ(game->numberofPartCompletedInDiagram, 1);
    EXPECT_FLOAT_EQ(game->modelProgressBar->fillAmount, 1.0f / 3.0f);
    EXPECT_EQ(game->hint.get(), group(0).child(1)) << "the next hint grows in";
    EXPECT_EQ(pictureColour(stripButton(1)), glm::vec4(1.0f));
    auto* burst = game->voxelEffectsParent->child(0)->getComponent<ParticleBurst>();
    EXPECT_TRUE(burst->isPlaying());
    EXPECT_EQ(burst->startColor, game->colorMaterialList[0]->color);
    EXPECT_EQ(burst->shape, target.getComponent<MeshRenderer>()->mesh);
    EXPECT_NEAR(glm::distance(game->voxelEffectsParent->child(0)->transform().position(), home), 0.0f, 1e-4f);
  } else {
    EXPECT_TRUE(button.activeSelf()) << "the button is back in the strip";
    EXPECT_TRUE(button.getComponent<Button>()->interactable);
    EXPECT_FALSE(game->animatedObject->activeSelf());
    // Waits as long as in the landing case, so a landing started by mistake would show up in the
    // counters.
    engine.advance(0.35);
    EXPECT_EQ(game->numberofPartCompletedInRequiredGroup, 0);
    EXPECT_EQ(game->hint.get(), &target) << "the same part is still to place";
    EXPECT_TRUE(target.activeSelf());
    EXPECT_EQ(game->modelProgressBar->fillAmount, 0.0f);
  }
}

// 0.999 and 1.0 mark the limit from both sides: a drop at a distance of exactly one unit no longer
// snaps.
INSTANTIATE_TEST_SUITE_P(
    Distances, PartDrop,
    ::testing::Values(DropCase{"OnTarget", 0.0f, true}, DropCase{"Half", 0.5f, true},
                      DropCase{"JustInside", 0.999f, true}, DropCase{"ExactlyOne", 1.0f, false},
                      DropCase{"OneAndAHalf", 1.5f, false}, DropCase{"Far", 4.0f, false}),
    [](const ::testing::TestParamInfo<DropCase>& info) { return std::string(info.param.name); });

using PartStrip = PlayScene;

// The path rises 200 pixels and goes 50 sideways, steep enough to lift the next part, so it is the
// choice of button that keeps parts 1 and 2 in place.
TEST_F(PartStrip, OnlyTheNextPartsButtonLiftsItsPartTheOthersScrollTheStrip) {
  open({3});
  for (int other : {1, 2}) {
    SCOPED_TRACE(other);
    SceneObject& part = *stripButton(other)->child(0);
    const glm::vec2 at = centreOf(*stripButton(other));
    // Read again in each round, because the first drag has already shifted the strip.
    const glm::vec3 before = contentPosition();
    down(at);
    moveTo(at + glm::vec2(0, 12));  // the drag begins here
    moveTo(at + glm::vec2(-30, 80));
    moveTo(at + glm::vec2(-50, 200));
    EXPECT_EQ(part.parent(), stripButton(other)) << "nothing is picked up";
    EXPECT_TRUE(stripButton(other)->activeSelf());
    const glm::vec3 moved = contentPosition() - before;
    // Measured from the press: the pointer ends 50 pixels to the left, and its 200 pixels upward
    // are ignored.
    EXPECT_NEAR(moved.x, -50.0f, 1e-3f) << "the strip follows the sideways part of the movement";
    EXPECT_NEAR(moved.y, 0.0f, 1e-3f);
    up(at + glm::vec2(-50, 200));
    EXPECT_EQ(part.parent(), stripButton(other));
  }
  EXPECT_EQ(game->numberofPartCompletedInRequiredGroup, 0);
}

// One pointer path and whether it lifts the part. Each entry is sent as one move event, so the
// length of the path counts as much as its positions, and it must not be empty because the release
// uses the last one.
struct GestureCase {
  const char* name;
  std::vector<glm::vec2> path;  // pointer positions after the drag began, from where it began
  bool picksUp;
};

class StripGesture : public PlayScene, public ::testing::WithParamInterface<GestureCase> {};

TEST_P(StripGesture, APartLeavesTheStripOnlyOnAQuickMostlyVerticalMove) {
  open({2});
  SceneObject& part = *stripButton(0)->child(0);
  const glm::vec2 pressed = centreOf(*stripButton(0));
  // The offsets start here and not at the press, so the 10 pixels of the threshold do not count
  // towards the height a gesture needs.
  const glm::vec2 began = pressed + glm::vec2(0, 10);  // the event system's drag threshold
  down(pressed);
  moveTo(began);
  for (glm::vec2 step : GetParam().path) moveTo(began + step);
  // Checked before the release, since afterwards the part is back in its button in every case.
  EXPECT_EQ(part.parent() == &group(0), GetParam().picksUp);
  EXPECT_EQ(strip->horizontal, !GetParam().picksUp) << "a part drag stops the sideways scrolling";
  up(began + GetParam().path.back());
  EXPECT_EQ(part.parent(), stripButton(0)) << "dropped far from its place, it returns";
  // The next gesture may scroll again.
  down(pressed);
  // A plain sideways move after the release shows that the scrolling switched off by a part drag
  // is on again.
  moveTo(pressed + glm::vec2(20, 0));
  EXPECT_TRUE(strip->horizontal);
  up(pressed + glm::vec2(20, 0));
}

// Builds a steady rise with one position per event: creepUp(39, 41/39) reaches 41 pixels on event
// 39, creepUp(100, 1) only on event 41.
std::vector<glm::vec2> creepUp(int events, float pixelsPerEvent) {
  std::vector<glm::vec2> path;
  for (int i = 1; i <= events; ++i) path.emplace_back(0.0f, pixelsPerEvent * static_cast<float>(i));
  return path;
}

// Half a pixel up per event, then a jump to 41 pixels on event `jump`.
std::vector<glm::vec2> slowThenJump(int jump) {
  // For a jump on event 39 there are 38 slow events up to 19 pixels, then 41; for event 40 there
  // are 39, up to 19.5.
  std::vector<glm::vec2> path = creepUp(jump - 1, 0.5f);
  path.emplace_back(0.0f, 41.0f);
  return path;
}

// To lift the part, the rise must exceed 40 pixels, be greater than the sideways movement, and get
// there by event 39. With 41/40 pixels per event, event 39 is at 39.975 and just misses; with
// 41/39 it is at 41 and counts.
INSTANTIATE_TEST_SUITE_P(
    Gestures, StripGesture,
    ::testing::Values(GestureCase{"QuickAndUpward", {{10, 41}}, true},
                      GestureCase{"UpwardButMoreSideways", {{50, 41}}, false},
                      GestureCase{"JustFortyPixels", {{0, 40}}, false},
                      GestureCase{"FortyOnePixelsOnTheLastDecidingEvent", creepUp(39, 41.0f / 39.0f), true},
                      GestureCase{"CreepingUpward", creepUp(100, 1.0f), false},
                      GestureCase{"JumpOnTheLastDecidingEvent", slowThenJump(39), true},
                      GestureCase{"JumpOneEventTooLate", slowThenJump(40), false},
                      GestureCase{"FortyOnePixelsOneEventTooLate", creepUp(40, 41.0f / 40.0f), false}),
    [](const ::testing::TestParamInfo<GestureCase>& info) { return std::string(info.param.name); });

// Two of three parts are placed, so group 0 is finished but the model is not. The bar stands at
// 2/3 and the message for a completed game must not be logged yet.
TEST_F(PartStrip, AGroupsLastLandingFillsTheBarAndEndsTheGroup) {
  open({2, 1});
  placeNextPart();
  placeNextPart();
  EXPECT_EQ(game->numberofPartCompletedInRequiredGroup, 2);
  EXPECT_FLOAT_EQ(game->modelProgressBar->fillAmount, 2.0f / 3.0f);
  // The word is looked up in the whole list, so the test does not depend on which one is picked.
  const std::string word = game->appricationText->text;
  EXPECT_NE(std::find(game->wordFroAppreciation.begin(), game->wordFroAppreciation.end(), word),
            game->wordFroAppreciation.end())
      << "an appreciation word pops up: " << word;
  EXPECT_EQ(materialOf(*group(0).child(1)), game->colorMaterialList[1]) << "the last part keeps its colour";
  EXPECT_FALSE(game->canReset) << "the view glides back";
  EXPECT_FALSE(Log::contains("Time to complete the game", LogLevel::Error));
}

}  // namespace
}  // namespace bloc
