// Every shipped level turns its model root (it leans toward the player and shows a side), so
// play is tested with a turned root too: the view goes back square with the root, parts land
// on their places, and the completion view leaves the root as the level has it.

#include <glm/gtc/quaternion.hpp>

#include "play/play_fixture.h"

namespace bloc {
namespace {

using test::near;

constexpr glm::vec3 kTurn{-20.0f, -30.0f, 0.0f};

::testing::AssertionResult sameTurn(glm::quat a, glm::quat b) {
  if (std::abs(glm::dot(a, b)) > 0.9999f) return ::testing::AssertionSuccess();
  const glm::vec3 ea = eulerFromQuat(a), eb = eulerFromQuat(b);
  return ::testing::AssertionFailure() << "(" << ea.x << ", " << ea.y << ", " << ea.z << ") against (" << eb.x
                                       << ", " << eb.y << ", " << eb.z << ")";
}

class RotatedRoot : public test::PlayScene {
 protected:
  void openTurned(const std::vector<int>& partsPerGroup) {
    Model level = test::levelWithGroups(partsPerGroup);
    level.rot = formatTriple(kTurn);
    writeLevel(level);
    open();
    engine.advance(0.5);
  }
  glm::quat rootTurn() const { return game->character->transform().rotation(); }
  // One finger across the middle of the screen turns the group on view.
  void turnWithAFinger() {
    const glm::vec2 from = screenOf(test::kModelPosition) + glm::vec2(0, 200);
    down(from);
    dragTo(from, from + glm::vec2(180, 90), 6);
    up(from + glm::vec2(180, 90));
  }
};

TEST_F(RotatedRoot, ResetPutsTheTurnedGroupSquareWithTheRootAgain) {
  openTurned({3});
  ASSERT_TRUE(sameTurn(quatFromEuler(kTurn), rootTurn()));
  std::vector<glm::vec3> places;
  for (int i = 0; i < 3; ++i) places.push_back(group(0).child(i)->transform().position());
  turnWithAFinger();
  ASSERT_FALSE(sameTurn(rootTurn(), group(0).transform().rotation())) << "the finger turned the group";

  game->reset();
  EXPECT_TRUE(sameTurn(rootTurn(), group(0).transform().rotation()));
  for (int i = 0; i < 3; ++i)
    EXPECT_TRUE(near(places[i], group(0).child(i)->transform().position(), 1e-3f)) << i;

  turnWithAFinger();
  game->resetWithAnimation(0.5f);
  engine.advance(0.6);
  EXPECT_TRUE(sameTurn(rootTurn(), group(0).transform().rotation()));
}

TEST_F(RotatedRoot, ASidewaysDragSpinsALeaningModelOnItsFeet) {
  Model level = test::levelWithGroups({3});
  level.rot = formatTriple({-22.0f, 0.0f, 0.0f});
  writeLevel(level);
  open();
  engine.advance(0.5);
  const glm::vec3 upright = rootTurn() * glm::vec3(0, 1, 0);
  const glm::vec2 from = screenOf(test::kModelPosition) + glm::vec2(-200, 200);
  down(from);
  dragTo(from, from + glm::vec2(400, 0), 8);
  up(from + glm::vec2(400, 0));
  const glm::quat turned = group(0).transform().rotation();
  ASSERT_FALSE(sameTurn(rootTurn(), turned)) << "the drag turned the group";
  EXPECT_GT(glm::dot(turned * glm::vec3(0, 1, 0), upright), 0.9999f) << "it leans as it did, no more";
}

TEST_F(RotatedRoot, PartsLandOnTheirPlacesAndTheModelEndsAsTheLevelTurnsIt) {
  openTurned({2, 1});
  placeNextPart();
  ASSERT_EQ(game->numberofPartCompletedInRequiredGroup, 1);
  EXPECT_TRUE(sameTurn(group(0).child(0)->transform().rotation(), rootTurn()))
      << "placed as the level has it";
  placeNextPart();
  engine.advance(2.5);
  placeNextPart();
  ASSERT_EQ(game->numberofPartCompletedInDiagram, 3);
  engine.advance(6.0);
  ASSERT_TRUE(GlobalValues::isDone);
  EXPECT_TRUE(sameTurn(quatFromEuler(kTurn), rootTurn()));
  for (int j = 0; j < 2; ++j) {
    EXPECT_TRUE(sameTurn(rootTurn(), group(j).transform().rotation())) << j;
    EXPECT_TRUE(group(j).activeInHierarchy()) << j;
  }
}

}  // namespace
}  // namespace bloc
