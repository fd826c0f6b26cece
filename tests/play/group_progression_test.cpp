/*
 * Checks the hand-over from a finished group of parts to the next one, and that finished groups
 * can be looked at again without disturbing play. Each test opens a scene from a list of part
 * counts per group, some after storing progress, which has to happen before open(). It then places
 * parts or taps group buttons and advances the engine clock in steps that end before or after a
 * pause runs out. The state they share is the game's counters, requiredGroup, the hint, the centre
 * marker and the strip's buttons.
 */
#include "play/play_fixture.h"

namespace bloc {
namespace {

using GroupProgression = test::PlayScene;

using test::near;

// Measured from the third landing, the checks fall at 0.4 s and 0.6 s, on both sides of the switch
// at 0.5 s, then at 1.8 s and 2.1 s, on both sides of the hint's start at 0.5 + 1.4 = 1.9 s.
// Changing one step shifts all the later ones.
TEST_F(GroupProgression, AFinishedGroupGivesWayToTheNextAfterItsPauses) {
  open({3, 5});
  for (int i = 0; i < 3; ++i) placeNextPart();
  // The last part landed 0.1 s ago.
  EXPECT_EQ(game->numberofGroupCompleted, 0);
  engine.advance(0.3);
  EXPECT_EQ(game->numberofGroupCompleted, 0) << "the next group is built 0.5 s after the landing";
  engine.advance(0.2);
  ASSERT_EQ(game->numberofGroupCompleted, 1);
  // The counters for the group start again from zero, while the count for the whole diagram runs
  // on: the test ends with 3 + 1 = 4.
  EXPECT_EQ(game->numberofPartCompletedInRequiredGroup, 0);
  EXPECT_EQ(game->alreadyCompletedInRequiredGroup, 0);
  EXPECT_EQ(game->totalPartInRequiredGroup, 5);
  EXPECT_EQ(game->requiredGroup.get(), &group(1));

  // Three buttons made ready again in grey, two new ones in the template's colour.
  ASSERT_EQ(game->buttonList->childCount(), 5u);
  for (int i = 0; i < 5; ++i) {
    SCOPED_TRACE(i);
    SceneObject& button = *stripButton(i);
    EXPECT_EQ(button.name(), std::to_string(i));
    EXPECT_TRUE(button.activeSelf());
    EXPECT_TRUE(button.getComponent<Button>()->interactable);
    EXPECT_EQ(pictureColour(&button), i < 3 ? GameManager::kReusedButtonColour : test::kTemplateButtonColour);
    const SceneObject& buttonPart = *button.child(0);
    // Materials repeat after three, so parts 3 and 4 take entries 0 and 1; meshes repeat after
    // six, so here the mesh name equals the part index.
    EXPECT_EQ(buttonPart.name(), std::to_string(i % 3));
    EXPECT_EQ(materialOf(buttonPart), game->colorMaterialList[i % 3]);
    EXPECT_EQ(buttonPart.getComponent<MeshRenderer>()->mesh->name, std::to_string(i % 6));
  }
  ASSERT_EQ(group(1).childCount(), 6u) << "five target parts, then the centre marker";
  EXPECT_EQ(group(1).child(5), game->center.get());
  for (int i = 0; i < 5; ++i) EXPECT_FALSE(group(1).child(i)->activeSelf());
  EXPECT_EQ(groupButton(0)->transform().localScale(), glm::vec3(0.87f));
  EXPECT_EQ(pictureColour(groupButton(0)), test::kUnselectedGroupColour);
  EXPECT_EQ(groupButton(1)->transform().localScale(), glm::vec3(1.0f));
  EXPECT_EQ(pictureColour(groupButton(1)), test::kSelectedGroupColour);
  EXPECT_TRUE(groupButton(1)->getComponent<Button>()->interactable);
  EXPECT_FALSE(groupButton(1)->child(1)->activeSelf());

  // The hint waits 1.4 s; the finished group shrinks away 1 s after the switch.
  engine.advance(1.2);
  EXPECT_EQ(pictureColour(stripButton(0)), GameManager::kReusedButtonColour);
  EXPECT_NE(game->hint.get(), group(1).child(0));
  engine.advance(0.3);
  EXPECT_EQ(pictureColour(stripButton(0)), glm::vec4(1.0f));
  EXPECT_EQ(game->hint.get(), group(1).child(0));
  EXPECT_TRUE(group(1).child(0)->activeSelf());
  EXPECT_TRUE(near(group(1).child(0)->transform().position(), game->center->transform().position()));
  EXPECT_TRUE(near({0, 0.5f, 0}, cameraObject->transform().position()))
      << "the view rests in front of the group";
  // The scale is put back to one once the group is hidden, so that it has its full size when it is
  // viewed later.
  EXPECT_FALSE(group(0).activeSelf());
  EXPECT_EQ(group(0).transform().localScale(), glm::vec3(1.0f));

  placeNextPart();
  EXPECT_EQ(game->numberofPartCompletedInRequiredGroup, 1) << "reused buttons drag like new ones";
  EXPECT_EQ(game->numberofPartCompletedInDiagram, 4);
}

// Five buttons remain from the first group and the second needs two, so three are left over. The
// 2.0 s step runs past the switch and the hint's pause before the strip is counted.
TEST_F(GroupProgression, ButtonsBeyondASmallerGroupStayHidden) {
  open({5, 2});
  for (int i = 0; i < 5; ++i) placeNextPart();
  engine.advance(2.0);
  ASSERT_EQ(game->numberofGroupCompleted, 1);
  const std::vector<SceneObject*> shown = shownCards();
  ASSERT_EQ(shown.size(), 2u) << "the cards the first group needed beyond two are hidden";
  EXPECT_EQ(shown[0]->name(), "0");
  EXPECT_EQ(shown[1]->name(), "1");
  placeNextPart();
  placeNextPart();
  EXPECT_EQ(game->numberofPartCompletedInDiagram, 7);
}

// The saved text gives the finished groups, then the parts placed in the current one. With "0,2"
// and four parts, parts 2 and 3 remain and take strip places 0 and 1.
TEST_F(GroupProgression, AResumedGroupShowsItsHintAtOnce) {
  saveProgress("0,2", 50.0f);
  open({4});
  ASSERT_EQ(game->buttonList->childCount(), 2u);
  EXPECT_EQ(stripButton(0)->name(), "2");
  EXPECT_EQ(pictureColour(stripButton(0)), glm::vec4(1.0f)) << "the button of part 2 is white";
  EXPECT_EQ(pictureColour(stripButton(1)), test::kTemplateButtonColour);
  EXPECT_EQ(game->hint.get(), group(0).child(2));
  EXPECT_LT(game->hint->transform().localScale().x, 0.25f) << "the hint grows out of nothing";
  engine.advance(0.4);
  EXPECT_EQ(game->hint->transform().localScale(), glm::vec3(0.5f));
  EXPECT_EQ(materialOf(*game->hint),
            Resources::load<SceneObject>("Shapes/2")->getComponent<MeshRenderer>()->sharedMaterial)
      << "in the template's own look";

  placeNextPart();
  EXPECT_EQ(game->numberofPartCompletedInRequiredGroup, 3);
  // Part 3 is next and two parts were placed before opening, so its button is at 3 - 2 = 1.
  EXPECT_EQ(pictureColour(stripButton(1)), glm::vec4(1.0f))
      << "strip place = part index - parts placed before";
  // Landing replaces the template's material with the palette's, so the target that was the hint
  // now shows entry 2.
  EXPECT_EQ(materialOf(*group(0).child(2)), game->colorMaterialList[2]);
}

// Groups 0 and 1 are finished, group 2 has one of its three parts placed, and group 3 is still
// locked. The taps visit 0, 3, 1, 2 and 2 again.
TEST_F(GroupProgression, AFinishedGroupCanBeViewedWhilePlayKeepsItsState) {
  saveProgress("2,1", 50.0f);
  open({2, 2, 3, 1});
  engine.advance(0.4);
  // Read before the first tap, because viewing another group moves the marker.
  const glm::vec3 playCentre = game->center->transform().position();
  SceneObject* const next = game->hint.get();
  SceneObject* const stripObject = &strip->object();

  tap(centreOf(*groupButton(0)));
  EXPECT_EQ(game->requiredGroup.get(), &group(0));
  EXPECT_TRUE(group(0).activeSelf());
  EXPECT_FALSE(group(2).activeSelf());
  EXPECT_FALSE(stripObject->activeSelf()) << "a finished group has nothing to place";
  EXPECT_TRUE(near(group(0).transform().position(), game->center->transform().position()));
  EXPECT_TRUE(near({0, 0, 0}, cameraObject->transform().position()));
  EXPECT_EQ(pictureColour(groupButton(0)), test::kSelectedGroupColour);
  EXPECT_EQ(groupButton(2)->transform().localScale(), glm::vec3(0.87f));
  EXPECT_TRUE(near(playCentre, game->calculatedCenter));

  tap(centreOf(*groupButton(3)));
  EXPECT_EQ(game->requiredGroup.get(), &group(0)) << "a group not reached yet cannot be chosen";

  tap(centreOf(*groupButton(1)));
  EXPECT_EQ(game->requiredGroup.get(), &group(1));
  EXPECT_FALSE(group(0).activeSelf());
  // The marker now belongs to a viewed group. Storing its place on this second tap would lose the
  // centre that the return to group 2 needs.
  EXPECT_TRUE(near(playCentre, game->calculatedCenter)) << "kept from the group being played";

  tap(centreOf(*groupButton(2)));
  EXPECT_EQ(game->requiredGroup.get(), &group(2));
  EXPECT_TRUE(group(2).activeSelf());
  EXPECT_TRUE(stripObject->activeSelf());
  EXPECT_TRUE(near(playCentre, game->center->transform().position()));
  EXPECT_TRUE(near({0, 1.0f, 0}, cameraObject->transform().position()));
  EXPECT_EQ(game->hint.get(), next) << "the part to place is unchanged";
  EXPECT_EQ(game->numberofPartCompletedInRequiredGroup, 1);

  // Emptying the log first ties the message below to the second tap on group 2.
  Log::clear();
  tap(centreOf(*groupButton(2)));
  EXPECT_TRUE(Log::contains(" Select the already selected button", LogLevel::Error));
  EXPECT_EQ(game->requiredGroup.get(), &group(2));
  placeNextPart();
  EXPECT_EQ(game->numberofPartCompletedInRequiredGroup, 2);
}

TEST_F(GroupProgression, TheNextGroupsHintComesUpWhileAFinishedGroupIsOnView) {
  open({2, 2});
  placeNextPart();
  placeNextPart();
  engine.advance(0.6);  // the next group is built
  ASSERT_EQ(game->numberofGroupCompleted, 1);
  tap(centreOf(*groupButton(0)));
  ASSERT_EQ(game->requiredGroup.get(), &group(0));
  // About 2.2 s have passed since the landing, beyond the 1.9 s at which the hint is due, so it
  // has to appear in group 1 although group 0 is on view.
  engine.advance(1.5);  // the hint's pause is over
  EXPECT_EQ(game->hint.get(), group(1).child(0));
  EXPECT_EQ(group(0).child(0)->transform().localScale(), glm::vec3(0.5f)) << "placed parts are left alone";

  tap(centreOf(*groupButton(1)));
  EXPECT_EQ(game->requiredGroup.get(), &group(1));
  // No part of group 1 is placed yet, so the hint alone decides where the marker stands.
  EXPECT_TRUE(near(group(1).child(0)->transform().position(), game->center->transform().position()))
      << "the turning pivot is the hint's place";
  placeNextPart();
  EXPECT_EQ(game->numberofPartCompletedInRequiredGroup, 1);
  EXPECT_EQ(game->hint.get(), group(1).child(1));
}

// The tap falls between the last landing and the switch 0.5 s after it, so the group on view is
// not the one that was just finished. Both have to be hidden when group 2 arrives.
TEST_F(GroupProgression, AFinishedGroupViewedBeforeTheNextGroupComesGivesWayToIt) {
  saveProgress("1,1", 50.0f);
  open({1, 2, 2});
  engine.advance(0.4);
  placeNextPart();  // group 1 ends; the next one is built 0.5 s after the landing
  ASSERT_EQ(game->numberofGroupCompleted, 1);
  tap(centreOf(*groupButton(0)));
  ASSERT_EQ(game->requiredGroup.get(), &group(0));
  engine.advance(2.0);

  EXPECT_EQ(game->numberofGroupCompleted, 2);
  EXPECT_EQ(game->requiredGroup.get(), &group(2));
  EXPECT_TRUE(group(2).activeSelf());
  EXPECT_FALSE(group(0).activeSelf());
  EXPECT_FALSE(group(1).activeSelf());
  EXPECT_EQ(group(0).transform().localScale(), glm::vec3(1.0f)) << "the viewed group is not shrunk";
  EXPECT_TRUE(strip->object().activeSelf());
  EXPECT_EQ(pictureColour(groupButton(0)), test::kUnselectedGroupColour);
  EXPECT_EQ(pictureColour(groupButton(2)), test::kSelectedGroupColour);
  EXPECT_EQ(game->hint.get(), group(2).child(0));
  placeNextPart();
  EXPECT_EQ(game->numberofPartCompletedInRequiredGroup, 1);
}

}  // namespace
}  // namespace bloc
