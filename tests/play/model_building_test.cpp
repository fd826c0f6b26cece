/*
 * Checks the scene as it stands right after opening: without saved progress, resumed part way,
 * already finished, and with unusual part scales. The tests write a level or stored progress first
 * and then call open(), which builds the groups, the strip, the group buttons, the progress bar
 * and the camera position from them. The checks then compare those objects with the game's
 * counters. A parameterised fixture at the end covers the tutorial panel, which depends on a
 * stored preference instead of the level.
 */
#include "play/play_fixture.h"

namespace bloc {
namespace {

using test::PlayScene;

using test::near;

using ModelBuilding = PlayScene;

TEST_F(ModelBuilding, WithoutSavedProgressTheFirstGroupWaitsInTheStrip) {
  open({3, 2});
  ASSERT_TRUE(game->isPlayable());
  SceneObject& root = *game->character;
  EXPECT_EQ(root.name(), "character");
  ASSERT_EQ(root.childCount(), 3u) << "two groups, then the frame holder";
  EXPECT_EQ(root.child(2)->name(), "Frame");
  // The four frame markers lie three units right, left, above and below the centre, in the plane
  // ten units in front of the camera. Their order matters, as each is looked up by child index.
  const glm::vec3 markers[] = {{3, 0, 10}, {-3, 0, 10}, {0, 3, 10}, {0, -3, 10}};
  for (int q = 0; q < 4; ++q) EXPECT_TRUE(near(markers[q], root.child(2)->child(q)->transform().position()));

  ASSERT_EQ(game->colorMaterialList.size(), 3u);
  EXPECT_EQ(game->colorMaterialList[2]->name, "2");
  EXPECT_EQ(game->colorMaterialList[2]->color, glm::vec4(0.25f, 0.5f, 0.75f, 1.0f));

  EXPECT_EQ(game->numberofGroupCompleted, 0);
  EXPECT_EQ(game->numberofPartCompletedInRequiredGroup, 0);
  EXPECT_EQ(game->totalPartInRequiredGroup, 3);
  // The diagram's total covers both groups, 3 + 2 = 5, though the parts of the second are not
  // built yet.
  EXPECT_EQ(game->totalPartInDiagram, 5);
  EXPECT_EQ(game->numberofPartCompletedInDiagram, 0);
  EXPECT_EQ(game->requiredGroup.get(), &group(0));

  // Group 0: three hidden target parts, the first of them growing in as the hint; then the marker.
  ASSERT_EQ(group(0).childCount(), 4u);
  EXPECT_EQ(group(0).child(3), game->center.get());
  // With nothing placed, the marker's mean position is that of the first part alone.
  EXPECT_TRUE(near(group(0).child(0)->transform().position(), game->center->transform().position()));
  for (int i = 0; i < 3; ++i) {
    SCOPED_TRACE(i);
    const SceneObject& target = *group(0).child(i);
    EXPECT_EQ(target.name(), std::to_string(i % 3)) << "named by its palette entry";
    EXPECT_EQ(target.layer, GameManager::kModelLayer);
    EXPECT_EQ(target.activeSelf(), i == 0);
    // The palette's material is given on landing, so a target that already had it would look
    // placed.
    EXPECT_NE(materialOf(target), game->colorMaterialList[i % 3]) << "a target keeps the template's look";
    // Three parts lie 1.5 units apart around the middle, at x = -1.5, 0 and 1.5.
    EXPECT_TRUE(near({1.5f * (i - 1), 0, 10}, target.transform().position()));
  }
  EXPECT_EQ(game->hint.get(), group(0).child(0));
  EXPECT_EQ(group(1).childCount(), 0u) << "later groups stay empty";
  EXPECT_TRUE(near({0, 0.5f, 10}, group(1).transform().position()));

  ASSERT_EQ(game->buttonList->childCount(), 3u);
  for (int i = 0; i < 3; ++i) {
    SCOPED_TRACE(i);
    SceneObject& button = *stripButton(i);
    EXPECT_EQ(button.name(), std::to_string(i));
    EXPECT_EQ(pictureColour(&button), i == 0 ? glm::vec4(1.0f) : test::kTemplateButtonColour);
    ASSERT_NE(button.child(0), nullptr);
    EXPECT_NE(button.child(0)->getComponent<Compare>(), nullptr);
    EXPECT_EQ(materialOf(*button.child(0)), game->colorMaterialList[i % 3]);
    EXPECT_TRUE(near(GameManager::kButtonPartPosition, button.child(0)->transform().localPosition()));
  }
  EXPECT_LT(centreOf(*stripButton(0)).x, centreOf(*stripButton(1)).x) << "buttons lie in part order";

  SceneObject& first = *groupButton(0);
  EXPECT_EQ(first.name(), "0");
  EXPECT_EQ(first.child(0)->getComponent<Text>()->text, "G1");
  EXPECT_TRUE(first.getComponent<Button>()->interactable);
  EXPECT_FALSE(first.child(1)->activeSelf());
  EXPECT_EQ(pictureColour(&first), test::kSelectedGroupColour);
  SceneObject& second = *groupButton(1);
  EXPECT_EQ(second.child(0)->getComponent<Text>()->text, "G2");
  EXPECT_FALSE(second.getComponent<Button>()->interactable) << "the template's state";
  EXPECT_TRUE(second.child(1)->activeSelf());
  EXPECT_EQ(pictureColour(&second), test::kTemplateGroupColour);

  EXPECT_EQ(game->modelProgressBar->fillAmount, 0.0f);
  // The global reference has to be the very same bar, not one that merely looks alike.
  EXPECT_EQ(GlobalValues::modelProgressBar.get(), game->modelProgressBar.get());
  EXPECT_TRUE(near({0, 0, 0}, cameraObject->transform().position()));
  EXPECT_TRUE(near(game->initialPosition, cameraObject->transform().position()));
}

// "2,3" means groups 0 and 1 are finished and three of the five parts in group 2 are placed. The
// stored percentage is 60 while the counts give 8 of 10, so the fill of 0.8 expected below shows
// that the bar follows the counts.
TEST_F(ModelBuilding, ResumesTwoFinishedGroupsAndThreePlacedParts) {
  saveProgress("2,3", 6.0f / 10.0f * 100.0f);
  open({2, 3, 5});
  ASSERT_TRUE(game->isPlayable());
  for (int j : {0, 1}) {
    SCOPED_TRACE(j);
    EXPECT_FALSE(group(j).activeSelf()) << "finished groups stay hidden during play";
    // The centre marker is in group 2, so the children of the finished groups are all parts and
    // can be checked without an exception.
    for (std::size_t i = 0; i < group(j).childCount(); ++i) {
      EXPECT_TRUE(group(j).child(i)->activeSelf());
      EXPECT_EQ(materialOf(*group(j).child(i)), game->colorMaterialList[i % 3]);
    }
    EXPECT_TRUE(groupButton(j)->getComponent<Button>()->interactable);
    EXPECT_FALSE(groupButton(j)->child(1)->activeSelf());
  }

  SceneObject& playing = group(2);
  ASSERT_EQ(playing.childCount(), 6u) << "five parts, then the centre marker";
  for (int i = 0; i < 3; ++i) {
    EXPECT_TRUE(playing.child(i)->activeSelf());
    EXPECT_EQ(materialOf(*playing.child(i)), game->colorMaterialList[i % 3]);
  }
  EXPECT_TRUE(playing.child(3)->activeSelf()) << "part 3 is the hint";
  EXPECT_EQ(game->hint.get(), playing.child(3));
  EXPECT_FALSE(playing.child(4)->activeSelf());

  ASSERT_EQ(game->buttonList->childCount(), 2u);
  // Buttons are made for the unplaced parts alone, so strip place 0 holds part 3 and place 1 holds
  // part 4.
  EXPECT_EQ(stripButton(0)->name(), "3");
  EXPECT_EQ(stripButton(1)->name(), "4");
  EXPECT_EQ(pictureColour(stripButton(0)), glm::vec4(1.0f));
  EXPECT_EQ(game->alreadyCompletedInRequiredGroup, 3);

  // The marker stands at the mean of the placed parts and the hint.
  glm::vec3 sum(0.0f);
  // The bound is four because the hint, part 3, is counted along with placed parts 0 to 2.
  for (int i = 0; i < 4; ++i) sum += playing.child(i)->transform().position();
  EXPECT_TRUE(near(sum / 4.0f, game->center->transform().position()));
  EXPECT_EQ(game->numberofPartCompletedInDiagram, 2 + 3 + 3);
  EXPECT_FLOAT_EQ(game->modelProgressBar->fillAmount, 8.0f / 10.0f);
  EXPECT_TRUE(
      near({0, 1.0f, 0}, cameraObject->transform().position()));  // in front of the group being played
}

// A finished model is stored as "1,1", not as two finished groups: group 0 is done and the last
// group has its single part placed. The total is 2 + 1 = 3 parts.
TEST_F(ModelBuilding, AFinishedModelGoesStraightToTheCompletionView) {
  saveProgress("1,1", 100.0f);
  open({2, 1});
  ASSERT_TRUE(game->isPlayable());
  EXPECT_EQ(game->hint.get(), nullptr) << "no hint is shown";
  EXPECT_EQ(game->buttonList->childCount(), 0u);
  EXPECT_EQ(game->numberofPartCompletedInDiagram, 3);
  EXPECT_EQ(game->modelProgressBar->fillAmount, 1.0f);
  EXPECT_TRUE(GlobalValues::isDone);
  EXPECT_TRUE(game->fireCrackers->activeSelf());
  // Gives the change to the completion view time to run before the groups and the camera controls
  // are checked.
  engine.advance(0.5);
  for (int j : {0, 1}) {
    EXPECT_TRUE(group(j).activeSelf()) << j;
    for (std::size_t i = 0; i < group(j).childCount(); ++i) {
      // The marker can be among a group's children, but it is not a part and has no palette colour
      // to compare.
      if (group(j).child(i) == game->center.get()) continue;
      EXPECT_TRUE(group(j).child(i)->activeSelf());
      EXPECT_EQ(materialOf(*group(j).child(i)), game->colorMaterialList[i % 3]);
    }
  }
  // The whole model takes the place of a single group, so the view now centres on the character.
  EXPECT_EQ(game->requiredGroup.get(), game->character.get());
  EXPECT_TRUE(near(game->character->transform().position(), game->center->transform().position()));
  EXPECT_TRUE(pan->enabled());
}

// Both parts have the same scale and differ in mesh, so a difference in button size can come from
// the shape number alone. The level is written before open() so that the scene is built from it.
TEST_F(ModelBuilding, ButtonPartsAreNormalisedAndShapeSixIsShownLarger) {
  Model level = test::levelWithGroups({2});
  level.parent[0].child[0].mesh = 6;
  level.parent[0].child[0].sca = "0.5,-0.25,0.1";
  level.parent[0].child[1].mesh = 2;
  level.parent[0].child[1].sca = "0.5,-0.25,0.1";
  writeLevel(level);
  open();
  // Part 0 is the hint, and its target would still be below full scale in the last check of the
  // loop.
  engine.advance(0.5);  // the hint has grown to its size
  struct Case {
    int part;
    float largest;
  } cases[] = {{0, 2500.0f}, {1, 15.0f}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.part);
    const SceneObject& buttonPart = *stripButton(c.part)->child(0);
    // Dividing by the largest magnitude, 0.5, gives (1, -0.5, 0.2). Shape 6 then becomes (2500,
    // -1250, 500) and shape 2 becomes (15, -7.5, 3), so proportions and signs are kept.
    EXPECT_TRUE(
        near(glm::vec3(0.5f, -0.25f, 0.1f) / 0.5f * c.largest, buttonPart.transform().localScale(), 1e-2f));
    EXPECT_TRUE(near({0.5f, -0.25f, 0.1f}, group(0).child(c.part)->transform().localScale()));
  }
  // The largest value is taken by magnitude: -0.75 beats 0.5 and is returned as 0.75. Ignoring
  // negative components would make mirrored parts too large on their buttons.
  EXPECT_EQ(GameManager::maxValue({0.5f, -0.75f, 0.1f}), 0.75f);
}

// One starting value of the preference and whether the tutorial panel is expected for it.
struct TutorialCase {
  int learning;  // "IsUserLearning" before the scene starts
  bool opens;
};

class FirstPlayTutorial : public PlayScene, public ::testing::WithParamInterface<TutorialCase> {};

TEST_P(FirstPlayTutorial, OpensOnTheVeryFirstPlayOnly) {
  // Set before open(), because the decision is made while the scene starts.
  ASSERT_TRUE(Prefs::setInt("IsUserLearning", GetParam().learning));
  open({1});
  std::size_t panels = 0;
  for (std::size_t i = 0; i < canvasObject->childCount(); ++i) {
    // Adds one for each canvas child with a VideoTutorial, so a panel opened twice would fail as
    // well.
    panels += canvasObject->child(i)->getComponent<VideoTutorial>() != nullptr;
  }
  EXPECT_EQ(panels, GetParam().opens ? 1u : 0u);
  EXPECT_EQ(game->videoPlayerObject.get() != nullptr, GetParam().opens);
  if (GetParam().opens) {
    EXPECT_TRUE(game->videoPlayerObject->activeSelf());
  }
  EXPECT_EQ(GlobalValues::isPanelOpen, GetParam().opens);
  // Checked in both cases: a 0 has to be turned into 1, and a 1 has to stay.
  EXPECT_EQ(Prefs::getInt("IsUserLearning", 0), 1) << "no later start shows it again";
}

INSTANTIATE_TEST_SUITE_P(FirstAndLaterPlays, FirstPlayTutorial,
                         ::testing::Values(TutorialCase{0, true}, TutorialCase{1, false}));

}  // namespace
}  // namespace bloc
