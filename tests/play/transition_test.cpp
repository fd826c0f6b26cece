// Controls used while the play scene is between two states: as a group ends, in the pause
// before the next group's first hint, and in the fly-in of a finished model.

#include "platform/render/particle_burst.h"
#include "play/play_fixture.h"

namespace bloc {
namespace {

using test::near;

// Seconds after the last part of the first group landed, when the player presses "View".
class ViewAsAGroupEnds : public test::PlayScene, public ::testing::WithParamInterface<double> {};

TEST_P(ViewAsAGroupEnds, ShowsTheWholeModelAndBackGoesOnWithTheNextGroup) {
  open({2, 3});
  engine.advance(0.4);
  placeNextPart();
  pickUp(1);  // the card of part 1, the next one
  carryTo(group(0).child(1)->transform().position());
  lift();
  engine.advance(0.3);
  ASSERT_EQ(game->numberofPartCompletedInDiagram, 2) << "the first group has ended";

  engine.advance(GetParam());
  game->done();
  engine.advance(3.0);
  EXPECT_EQ(game->requiredGroup.get(), game->character.get());
  EXPECT_TRUE(game->character->activeInHierarchy()) << "the model stays on view";
  EXPECT_TRUE(group(0).activeInHierarchy());
  EXPECT_EQ(group(0).transform().localScale(), glm::vec3(1.0f)) << "the ended group shrinks no more";
  for (int i = 0; i < 2; ++i) EXPECT_TRUE(group(0).child(i)->activeSelf()) << "placed part " << i;
  EXPECT_FALSE(strip->object().activeSelf()) << "nothing to place over the whole model";

  game->back();
  engine.advance(0.1);
  EXPECT_EQ(game->requiredGroup.get(), &group(1));
  EXPECT_TRUE(group(1).activeInHierarchy());
  EXPECT_FALSE(group(0).activeSelf()) << "finished groups stay hidden in play";
  ASSERT_TRUE(game->hint);
  EXPECT_EQ(game->hint.get(), group(1).child(0));
  EXPECT_TRUE(game->hint->activeInHierarchy());
  EXPECT_TRUE(strip->object().activeInHierarchy());
  EXPECT_TRUE(near(game->hint->transform().position(), game->center->transform().position()));
  placeNextPart();
  EXPECT_EQ(game->numberofPartCompletedInRequiredGroup, 1);
}

INSTANTIATE_TEST_SUITE_P(Seconds, ViewAsAGroupEnds, ::testing::Values(0.05, 0.3, 0.6, 0.8, 1.2, 1.6, 2.2));

using Transitions = test::PlayScene;

TEST_F(Transitions, NoPartLeavesTheStripBeforeItsHintShows) {
  open({1, 3});
  engine.advance(0.4);
  placeNextPart();
  engine.advance(0.5);  // the next group is built; its first hint follows 1.4 s later
  ASSERT_EQ(game->numberofGroupCompleted, 1);
  ASSERT_NE(game->hint.get(), group(1).child(0));

  const glm::vec3 first = group(1).child(0)->transform().position();
  dragPartTo(0, first);
  EXPECT_EQ(game->numberofPartCompletedInRequiredGroup, 0);
  EXPECT_TRUE(stripButton(0)->activeSelf()) << "the part is back in its button";
  EXPECT_FALSE(group(1).child(0)->activeSelf());

  engine.advance(1.2);
  ASSERT_EQ(game->hint.get(), group(1).child(0));
  EXPECT_NE(materialOf(*group(1).child(1)), game->colorMaterialList[1]) << "no hint step ran twice";
  EXPECT_TRUE(near(first, game->center->transform().position()));
  engine.advance(0.4);
  dragPartTo(0, first);
  EXPECT_EQ(game->numberofPartCompletedInRequiredGroup, 1);
  EXPECT_TRUE(
      near((first + group(1).child(1)->transform().position()) / 2.0f, game->center->transform().position()));
}

TEST_F(Transitions, TheLandingBurstLeavesFromThePartThatLanded) {
  open({3});
  engine.advance(0.4);
  const auto& burst = *game->voxelEffectsParent->child(0)->getComponent<ParticleBurst>();
  for (int i = 0; i < 2; ++i) {
    SCOPED_TRACE(i);
    const glm::vec3 target = group(0).child(i)->transform().position();
    placeNextPart();
    ASSERT_FALSE(burst.particles().empty());
    // A tenth of a second after the landing the particles are still close to the part.
    for (const Particle& particle : burst.particles())
      if (particle.age < 0.2f) {
        EXPECT_LT(glm::distance(particle.position, target), 1.5f);
      }
    engine.advance(1.5);
  }
}

}  // namespace
}  // namespace bloc
