/*
 * Plays a model to its end and checks what follows: the groups' fly-in, the completion view, the
 * sounds, and the ways back to play or to the catalogue. Most tests save a progress, open a scene
 * with a list of part counts per group, and then move game time on to points just before and after
 * an expected event. Progress is kept as "group,parts" with a percentage beside it, so "1,1" in a
 * model of 2, 3 and 1 parts is three of six, or 50. Times within a test must rise, since the clock
 * only runs forward.
 */
#include <set>

#include "platform/core/random.h"
#include "play/play_fixture.h"

namespace bloc {
namespace {

using test::near;
using Completion = test::PlayScene;

// Game time since `from`, moved on to `seconds` after it.
void advanceTo(Engine& engine, float from, float seconds) {
  // Measuring from a fixed start keeps the small overshoot of whole frames from adding up over
  // many calls. A moment already past leaves the clock alone: 1.2 s after 10 s, asked for at 10.5
  // s, advances 0.7 s.
  const double left = from + seconds - engine.time();
  if (left > 0) engine.advance(left);
}

TEST_F(Completion, TheLastGroupsPartStartsTheFlyInAndTheCompletionView) {
  // Two of the three one-part groups are done, so the next part placed finishes the model.
  saveProgress("2,0", 200.0f / 3.0f);
  open({1, 1, 1});
  engine.advance(0.4);
  // The places are noted before the last part lands, because the fly-in moves the groups away and
  // must bring them back exactly here.
  std::vector<glm::vec3> rest;
  for (int j = 0; j < 3; ++j) rest.push_back(group(j).transform().position());
  pickUp(0);
  carryTo(game->hint->transform().position());
  lift();
  engine.advance(0.3);
  // All times below count from this reading, taken once the dropped part has had 0.3 s to settle.
  const float landed = engine.time();
  ASSERT_EQ(game->numberofPartCompletedInDiagram, 3);
  EXPECT_FALSE(pan->enabled()) << "no turning while groups move";

  advanceTo(engine, landed, 1.2f);
  EXPECT_LT(group(2).transform().localScale().x, 1.0f) << "the last group shrinks away from 1 s";
  advanceTo(engine, landed, 1.4f);
  EXPECT_FALSE(group(2).activeSelf());

  advanceTo(engine, landed, 1.5f);
  EXPECT_EQ(game->requiredGroup.get(), game->character.get());
  EXPECT_TRUE(near({0, 0, 0}, cameraObject->transform().position()));
  EXPECT_FALSE(strip->object().activeSelf());
  for (int j = 0; j < 3; ++j) {
    EXPECT_TRUE(group(j).activeSelf()) << j;
    // Each group starts its flight 100 above its place and twice as far out sideways: one resting
    // at (3, 1, 2) would start at (6, 101, 4).
    EXPECT_TRUE(near({2 * rest[j].x, rest[j].y + 100, 2 * rest[j].z}, group(j).transform().position())) << j;
  }
  // Group i lands at 2.3 + 0.5 i s; the completion view opens at 2.45 s, between the first two.
  const auto expectLanding = [&](int j) {
    SCOPED_TRACE(j);
    // Looks 0.1 s before the landing and 0.05 s after it, so a group that comes early or late
    // fails.
    advanceTo(engine, landed, 2.2f + 0.5f * j);
    EXPECT_GT(group(j).transform().position().y, rest[j].y + 1.0f) << "still on its way";
    advanceTo(engine, landed, 2.35f + 0.5f * j);
    EXPECT_TRUE(near(rest[j], group(j).transform().position()));
  };
  expectLanding(0);
  advanceTo(engine, landed, 2.4f);
  EXPECT_FALSE(game->fireCrackers->activeSelf());
  EXPECT_FALSE(GlobalValues::isDone);
  advanceTo(engine, landed, 2.5f);
  EXPECT_TRUE(game->fireCrackers->activeSelf());
  EXPECT_TRUE(GlobalValues::isDone);
  EXPECT_TRUE(game->bottomIcons->activeSelf());
  EXPECT_FALSE(game->middleIcons->activeSelf());
  EXPECT_FALSE(topBar->activeSelf()) << "the group bar's parent";
  EXPECT_TRUE(game->topIcons->child(0)->activeSelf());
  EXPECT_FALSE(game->topIcons->child(1)->activeSelf());
  EXPECT_LT(game->bottomIcons->child(0)->transform().localScale().x, 1.0f) << "the completion icons grow in";
  expectLanding(1);
  expectLanding(2);

  // With three groups the control returns at 3.1 + 1.5 = 4.6 s, between this moment and the next.
  advanceTo(engine, landed, 4.5f);
  EXPECT_FALSE(pan->enabled());
  advanceTo(engine, landed, 4.7f);
  EXPECT_TRUE(pan->enabled()) << "the camera control returns at 3.1 + 0.5 n s";
  EXPECT_TRUE(near(game->character->transform().position(), game->center->transform().position()));
  EXPECT_EQ(game->bottomIcons->child(0)->transform().localScale(), glm::vec3(1.0f));

  std::size_t lines = 0;
  // The completion is announced once for the model, not once for each group that lands.
  for (const LogEntry& entry : Log::entries()) lines += entry.text == "Time to complete the game";
  EXPECT_EQ(lines, 1u);
  EXPECT_EQ(Prefs::getFloat("P0-7"), 100.0f);
}

// The three ways to reach the back button: in the middle of play, after pressing done, and on a
// model that was already complete.
struct BackCase {
  const char* name;
  bool finished;  // the model was finished before the scene started
  bool doneFirst;
  bool leaves;
};

class BackControl : public test::PlayScene, public ::testing::WithParamInterface<BackCase> {};

TEST_P(BackControl, LeavesToTheCatalogueUnlessTheViewWasOpenedByDone) {
  const BackCase& c = GetParam();
  if (c.finished) saveProgress("0,2", 100.0f);
  open({2});
  engine.advance(0.5);
  if (c.doneFirst) {
    game->done();
    engine.advance(0.5);
    EXPECT_TRUE(GlobalValues::isDone);
    EXPECT_FALSE(game->fireCrackers->activeSelf()) << "no fireworks after done";
    EXPECT_FALSE(strip->object().activeSelf());
  }
  game->back();
  engine.frame(engine.fixedStep());  // the picture is taken at the end of the frame, then it leaves
  EXPECT_FALSE(GlobalValues::isDone);
  // The scene name stays empty when back only closes the completion view.
  EXPECT_EQ(engine.lastRequestedScene(), c.leaves ? "Gallery" : "");
  if (c.leaves) {
    // Leaving writes the progress even if no part was placed, hence "0,0" for an untouched model.
    EXPECT_EQ(Prefs::getString("S0-7"), c.finished ? "0,2" : "0,0");
    EXPECT_EQ(Prefs::getFloat("P0-7"), c.finished ? 100.0f : 0.0f);
  } else {
    EXPECT_TRUE(strip->object().activeSelf()) << "the play icons are back";
    EXPECT_FALSE(game->bottomIcons->activeSelf());
    EXPECT_TRUE(topBar->activeSelf());
    // Returning to play is not leaving, so nothing is saved.
    EXPECT_FALSE(Prefs::hasKey("S0-7"));
  }
}

INSTANTIATE_TEST_SUITE_P(Views, BackControl,
                         ::testing::Values(BackCase{"InPlay", false, false, true},
                                           BackCase{"AfterDone", false, true, false},
                                           BackCase{"FinishedModel", true, false, true}),
                         [](const ::testing::TestParamInfo<BackCase>& info) {
                           return std::string(info.param.name);
                         });

// `done` shows the whole model; back from there, play goes on where it stood, whichever group
// was on view when the player pressed it.
class DoneAndBack : public test::PlayScene, public ::testing::WithParamInterface<bool> {};

TEST_P(DoneAndBack, PlayGoesOnWhereItStood) {
  const bool viewingAnother = GetParam();
  saveProgress("1,1", 50.0f);
  open({2, 3, 1});
  engine.advance(0.5);
  // Both places are read before done moves the model and its centre, as back must restore them.
  const glm::vec3 playCentre = game->center->transform().position();
  const glm::vec3 rootAt = game->character->transform().position();
  // Group 0 is already finished, so tapping its button only shows it; the group in play is still
  // group 1.
  if (viewingAnother) tap(centreOf(*groupButton(0)));

  game->done();
  engine.advance(4.0);
  ASSERT_EQ(game->requiredGroup.get(), game->character.get());
  cameraObject->transform().setPosition({1, 2, 0});  // the player turned and moved the view
  game->character->transform().setEulerAngles({0, 40, 0});
  game->back();
  engine.frame(engine.fixedStep());

  // Back returns to the group in play and not to the one last looked at.
  EXPECT_EQ(game->requiredGroup.get(), &group(1));
  EXPECT_FALSE(group(0).activeSelf());
  EXPECT_TRUE(group(1).activeSelf());
  EXPECT_FALSE(group(2).activeSelf());
  EXPECT_TRUE(strip->object().activeSelf());
  EXPECT_EQ(pictureColour(groupButton(1)), test::kSelectedGroupColour);
  EXPECT_EQ(pictureColour(groupButton(0)), test::kUnselectedGroupColour);
  EXPECT_TRUE(near(rootAt, game->character->transform().position()));
  EXPECT_TRUE(near(glm::vec3(0.0f), game->character->transform().eulerAngles()));
  EXPECT_TRUE(near(playCentre, game->center->transform().position()));
  EXPECT_TRUE(near({0, 0.5f, 0}, cameraObject->transform().position()));

  placeNextPart();
  EXPECT_EQ(game->numberofPartCompletedInRequiredGroup, 2) << "the next part still lands on its place";
  // One part was in place before, so the second of group 1's three makes "1,2".
  EXPECT_EQ(Prefs::getString("S0-7"), "1,2");
}

INSTANTIATE_TEST_SUITE_P(Views, DoneAndBack, ::testing::Bool(),
                         [](const ::testing::TestParamInfo<bool>& info) {
                           return std::string(info.param ? "AFinishedGroupOnView" : "ThePlayedGroupOnView");
                         });

TEST_F(Completion, AGroupButtonPressedDuringTheFlyInChangesNothing) {
  saveProgress("1,0", 50.0f);
  open({1, 1});
  engine.advance(0.4);
  placeNextPart();  // it landed 0.1 s ago; the whole model comes on view 1.45 s after landing
  // That is about 1.6 s after the landing, just past the switch to the whole model and before the
  // first group is down.
  engine.advance(1.5);
  ASSERT_EQ(game->requiredGroup.get(), game->character.get()) << "the fly-in has begun";
  tap(centreOf(*groupButton(0)));
  EXPECT_TRUE(game->character->activeSelf());
  EXPECT_EQ(game->requiredGroup.get(), game->character.get());
  // The rest of the sequence must still run to its end with both groups in view.
  engine.advance(4.0);
  EXPECT_TRUE(GlobalValues::isDone);
  EXPECT_TRUE(group(0).activeSelf());
  EXPECT_TRUE(group(1).activeSelf());
}

TEST_F(Completion, EachGroupLandsWithACollideSoundAndTheShapeSoundEndsTheModel) {
  saveProgress("2,0", 200.0f / 3.0f);
  open({1, 1, 1});
  engine.advance(0.4);
  const auto collides = [&] { return music->collide->playRequests(); };
  pickUp(0);
  carryTo(game->hint->transform().position());
  lift();
  // The counter never goes back, so the drop's own sound is taken as the base and subtracted from
  // the later readings.
  const std::uint64_t dropped = collides();
  EXPECT_EQ(dropped, 1u) << "the drop itself";
  engine.advance(0.3);
  const float landed = engine.time();
  EXPECT_EQ(music->shapeCompletion->playRequests(), 1u);
  // The last part finishes its group and the model at once, and only the model's sound is played.
  EXPECT_EQ(music->groupCompletion->playRequests(), 0u);
  // The groups land at 2.3, 2.8 and 3.3 s after the last landing, one sound each.
  const struct {
    float at;
    std::uint64_t heard;
  } checks[] = {{2.25f, 0}, {2.35f, 1}, {2.75f, 1}, {2.85f, 2}, {3.25f, 2}, {3.35f, 3}, {6.0f, 3}};
  // Each landing is checked on both sides, and the reading at 6 s shows that no further sound
  // follows.
  for (const auto& check : checks) {
    advanceTo(engine, landed, check.at);
    EXPECT_EQ(collides() - dropped, check.heard) << check.at << " s";
  }
  EXPECT_EQ(music->shapeCompletion->playRequests(), 1u);
}

TEST_F(Completion, BackOnAFinishedModelLeavesWithoutAClick) {
  saveProgress("0,2", 100.0f);
  open({2});
  engine.advance(0.5);
  ASSERT_TRUE(GlobalValues::isDone);
  // Counted after the scene has settled, so only a click caused by back would change it.
  const std::uint64_t clicks = music->clickSource->playRequests();
  game->back();
  frame();
  EXPECT_EQ(engine.lastRequestedScene(), "Gallery");
  EXPECT_EQ(music->clickSource->playRequests(), clicks);
}

TEST_F(Completion, BackInPlayLeavesWithAClick) {
  open({2});
  engine.advance(0.5);
  const std::uint64_t clicks = music->clickSource->playRequests();
  game->back();
  frame();
  EXPECT_EQ(engine.lastRequestedScene(), "Gallery");
  EXPECT_EQ(music->clickSource->playRequests(), clicks + 1);
}

TEST_F(Completion, AppreciationWordsPopUpAndFadeAndEveryOneComesUp) {
  open({2});
  // A fixed seed makes the 200 draws the same in each run, so whether every word turns up does not
  // depend on luck.
  Random::seed(7);
  std::set<std::string> shown;
  for (int i = 0; i < 200; ++i) {
    game->textAnimation(1.5f);
    shown.insert(game->appricationText->text);
  }
  // Sets are compared, so the order of the draws and repeated words do not matter.
  EXPECT_EQ(shown, std::set<std::string>(game->wordFroAppreciation.begin(), game->wordFroAppreciation.end()));
  EXPECT_TRUE(shown.contains("Magnificent"));
  EXPECT_FALSE(shown.contains("Magnificant")) << "the word is shown as it is spelt";

  // Lets the animations started in the loop run out, or they could disturb the timed one.
  engine.advance(2.0);
  const float start = engine.time();
  game->textAnimation(1.5f);
  Text& word = *game->appricationText;
  EXPECT_EQ(word.color.a, 1.0f);
  EXPECT_EQ(word.transform().localScale(), glm::vec3(0.0f));
  advanceTo(engine, start, 0.4f);
  EXPECT_EQ(word.transform().localScale(), glm::vec3(1.0f));
  advanceTo(engine, start, 0.85f);
  // This fits a 1.5 s fade that begins 0.1 s in: (0.85 - 0.1) / 1.5 is one half. The tolerance of
  // 0.03 allows for 0.045 s of frame timing.
  EXPECT_NEAR(word.color.a, 0.5f, 0.03f);
  advanceTo(engine, start, 1.65f);
  EXPECT_EQ(word.color.a, 0.0f) << "gone 1.6 s after it popped up";
}

TEST_F(Completion, AGlideAskedForDuringAGlideChangesNothing) {
  open({2});
  engine.advance(0.5);
  const glm::vec3 rest = game->initialPosition;
  cameraObject->transform().setPosition({2, 1, 0});
  camera->fieldOfView = 40.0f;
  game->resetWithAnimation(0.5f);
  engine.advance(0.25);
  // While a glide runs canReset is false, and that is what turns the second request away.
  EXPECT_FALSE(game->canReset);
  // Moving the goal in mid-glide shows that the running glide keeps the goal it started with.
  game->initialPosition = {4, 4, 0};
  game->resetWithAnimation(2.0f);
  // 0.55 s in all: past the first glide's 0.5 s, but far short of the 2 s the ignored call asked
  // for.
  engine.advance(0.3);
  EXPECT_TRUE(near(rest, cameraObject->transform().position())) << "the first glide ends at its own time";
  EXPECT_NEAR(camera->fieldOfView, game->initialZoom, 1e-4f);
  EXPECT_TRUE(game->canReset);
  game->resetWithAnimation(0.5f);
  engine.advance(0.55);
  EXPECT_TRUE(near({4, 4, 0}, cameraObject->transform().position())) << "then the next one runs";
}

TEST_F(Completion, PanelsGrowInAndShrinkAway) {
  open({2});
  SceneObject& panel = canvasObject->createChild("Settings");
  panel.setActive(false);
  game->openepanel(&panel);
  EXPECT_TRUE(panel.activeSelf());
  EXPECT_EQ(panel.transform().localScale(), glm::vec3(0.5f));
  engine.advance(0.4);
  EXPECT_EQ(panel.transform().localScale(), glm::vec3(1.0f));
  game->closepanel(&panel);
  // After 0.2 s the panel is still shrinking; it is switched off only when that ends, before 0.35
  // s.
  engine.advance(0.2);
  EXPECT_TRUE(panel.activeSelf());
  engine.advance(0.15);
  EXPECT_FALSE(panel.activeSelf());
  // It is left at half size, the same size from which opening starts.
  EXPECT_EQ(panel.transform().localScale(), glm::vec3(0.5f));
}

}  // namespace
}  // namespace bloc
