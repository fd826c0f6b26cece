/*
 * Drives the play scene and checks what it keeps in two preferences: S0-7, a text with the group
 * index and the parts placed in that group, and P0-7, the percentage of the whole model. Progress
 * is written after a part is placed, on leaving, and on pausing or quitting, and it is read back
 * when the scene opens, so a saved state has to be stored before open(). A level or a state that
 * does not fit is refused, and from then on the same events must leave both keys as they were.
 */
#include <fstream>
#include <functional>

#include "play/play_fixture.h"

namespace bloc {
namespace {

using test::PlayScene;

// One way out of the scene. The expected values follow from the level and the parts placed: with
// groups of 3 and 2, two parts give "0,2" and 2 / 5 = 40 percent. The case of 45 parts starts from
// "2,14", which is 15 + 15 + 14 = 44 parts, so one more makes exactly 100.
struct LeaveCase {
  const char* name;
  std::vector<int> level;
  const char* saved;  // nothing saved when null
  float savedPercent;
  int partsToPlace;
  // Handed to setValues(): 0 leads to Gallery, 1 to Home.
  int32_t sceneIdentifier;
  const char* state;
  float percent;
  const char* scene;
};

class LeavingTheScene : public PlayScene, public ::testing::WithParamInterface<LeaveCase> {};

TEST_P(LeavingTheScene, SavesBothKeysAndGoesOn) {
  const LeaveCase& c = GetParam();
  if (c.saved) saveProgress(c.saved, c.savedPercent);
  open(c.level);
  for (int i = 0; i < c.partsToPlace; ++i) placeNextPart();
  // Both are switched on by hand, even where parts are left to place, so the checks below can show
  // that leaving clears them.
  GlobalValues::isDone = true;
  game->fireCrackers->setActive(true);
  game->setValues(c.sceneIdentifier);
  engine.frame(engine.fixedStep());  // the picture is taken at the end of the frame, then it leaves
  // The fallbacks "none" and -1 cannot be mistaken for progress. With 0 as the fallback, a new
  // model whose percentage was not saved would pass.
  EXPECT_EQ(Prefs::getString("S0-7", "none"), c.state);
  EXPECT_EQ(Prefs::getFloat("P0-7", -1.0f), c.percent) << "exactly";
  EXPECT_FALSE(GlobalValues::isDone);
  EXPECT_FALSE(game->fireCrackers->activeSelf());
  EXPECT_EQ(engine.lastRequestedScene(), c.scene);
}

INSTANTIATE_TEST_SUITE_P(
    Leaving, LeavingTheScene,
    ::testing::Values(LeaveCase{"NewModelToTheCatalogue", {3}, nullptr, 0, 0, 0, "0,0", 0.0f, "Gallery"},
                      LeaveCase{"NewModelHome", {3}, nullptr, 0, 0, 1, "0,0", 0.0f, "Home"},
                      LeaveCase{"TwoPartsPlaced", {3, 2}, nullptr, 0, 2, 0, "0,2", 40.0f, "Gallery"},
                      LeaveCase{"AllFortyFivePlaced",
                                {15, 15, 15},
                                "2,14",
                                44.0f / 45.0f * 100.0f,
                                1,
                                0,
                                "2,15",
                                100.0f,
                                "Gallery"}),
    [](const ::testing::TestParamInfo<LeaveCase>& info) { return std::string(info.param.name); });

using SavedProgress = PlayScene;

// The percentage counts over all five parts, the state only within its group: three parts are
// "0,3" and 60 percent. A full group keeps its own index at first, so the third part does not yet
// give "1,0".
TEST_F(SavedProgress, EveryPlacedPartIsSavedAtOnce) {
  open({3, 2});
  const char* states[] = {"0,1", "0,2", "0,3"};
  for (int k = 0; k < 3; ++k) {
    placeNextPart();
    EXPECT_EQ(Prefs::getString("S0-7"), states[k]);
    EXPECT_FLOAT_EQ(Prefs::getFloat("P0-7"), 100.0f * static_cast<float>(k + 1) / 5.0f);
  }
  // The second group needs this time to take over; the next part then counts as "1,1".
  engine.advance(2.0);
  placeNextPart();
  EXPECT_EQ(Prefs::getString("S0-7"), "1,1");
  placeNextPart();
  EXPECT_EQ(Prefs::getString("S0-7"), "1,2");
  EXPECT_EQ(Prefs::getFloat("P0-7"), 100.0f);
}

struct LifecycleCase {
  const char* name;
  std::function<void(Engine&)> event;
  // Going to the background and quitting must save; coming back to the front must not.
  bool saves;
};

class AppLifecycle : public PlayScene, public ::testing::WithParamInterface<LifecycleCase> {};

TEST_P(AppLifecycle, GoingToTheBackgroundOrQuittingSavesProgress) {
  open({4});
  placeNextPart();
  placeNextPart();
  // Placing the parts has already saved both keys. They are deleted so that finding them again can
  // only be the work of the event.
  ASSERT_TRUE(Prefs::deleteKey("S0-7"));
  ASSERT_TRUE(Prefs::deleteKey("P0-7"));
  GetParam().event(engine);
  EXPECT_EQ(Prefs::hasKey("S0-7"), GetParam().saves);
  EXPECT_EQ(Prefs::hasKey("P0-7"), GetParam().saves);
  if (GetParam().saves) {
    EXPECT_EQ(Prefs::getString("S0-7"), "0,2");
    EXPECT_EQ(Prefs::getFloat("P0-7"), 50.0f);
  }
}

INSTANTIATE_TEST_SUITE_P(
    Events, AppLifecycle,
    ::testing::Values(LifecycleCase{"Background", [](Engine& e) { e.applicationPaused(true); }, true},
                      LifecycleCase{"BackToTheFront", [](Engine& e) { e.applicationPaused(false); }, false},
                      LifecycleCase{"Quit", [](Engine& e) { e.applicationQuitting(); }, true}),
    [](const ::testing::TestParamInfo<LifecycleCase>& info) { return std::string(info.param.name); });

// A saved state for a level with groups of 3 and 2, and the point from which play has to go on.
struct ResumeCase {
  const char* name;
  const char* saved;
  float percent;
  int group;  // the group being played after the start
  int placed;
  bool finished;
};

class ResumePoint : public PlayScene, public ::testing::WithParamInterface<ResumeCase> {};

TEST_P(ResumePoint, SavedCountsThatFitTheLevelArePlayedOn) {
  const ResumeCase& c = GetParam();
  saveProgress(c.saved, c.percent);
  open({3, 2});
  ASSERT_TRUE(game->isPlayable());
  EXPECT_EQ(game->numberofGroupCompleted, c.group);
  EXPECT_EQ(game->numberofPartCompletedInRequiredGroup, c.placed);
  EXPECT_EQ(GlobalValues::isDone, c.finished);
  // The hint is the next part to place, the child whose index equals the number already placed; a
  // finished model has none.
  EXPECT_EQ(game->hint.get() == nullptr, c.finished);
  if (!c.finished) {
    EXPECT_EQ(game->hint.get(), group(c.group).child(static_cast<std::size_t>(c.placed)));
  }
}

// The counts decide what is finished: "1,2" fills the last group and ends the model even with 80
// percent saved. "0,3" fills only the first group, so play starts at part 0 of group 1.
INSTANTIATE_TEST_SUITE_P(Saved, ResumePoint,
                         ::testing::Values(ResumeCase{"Nothing", "0,0", 0.0f, 0, 0, false},
                                           ResumeCase{"InTheSecondGroup", "1,1", 80.0f, 1, 1, false},
                                           // Saved between the end of a group and the building of the next.
                                           ResumeCase{"AFinishedGroup", "0,3", 60.0f, 1, 0, false},
                                           ResumeCase{"EveryPartPlaced", "1,2", 80.0f, 1, 2, true},
                                           ResumeCase{"FinishedPercent", "1,2", 100.0f, 1, 2, true}),
                         [](const ::testing::TestParamInfo<ResumeCase>& info) {
                           return std::string(info.param.name);
                         });

namespace fs = std::filesystem;

// Creates the missing folders first, since opening a stream does not. Binary mode keeps the text
// byte for byte, and the temporary stream closes the file before the function returns.
void writeText(const fs::path& file, const std::string& text) {
  fs::create_directories(file.parent_path());
  std::ofstream(file, std::ios::binary) << text;
}

// Group 0 has 2 parts and group 1 has 3, so "0,3" is one part too many although the other group
// could hold it.
void writeGoodLevel(const fs::path& file) {
  ASSERT_TRUE(writeLevelFile(test::levelWithGroups({2, 3}), file));
}

struct RefusalCase {
  const char* name;
  std::function<void(const fs::path&)> writeLevel;  // into the level file's place
  const char* saved;
};

class Refusal : public PlayScene, public ::testing::WithParamInterface<RefusalCase> {};

// After a refusal the scene must build nothing, tell the player, go back to the catalogue and keep
// the saved progress, whatever events still arrive.
TEST_P(Refusal, NeitherCrashesNorTouchesSavedProgress) {
  const RefusalCase& c = GetParam();
  ASSERT_TRUE(Prefs::setInt("IsUserLearning", 0));
  saveProgress(c.saved, 40.0f);
  c.writeLevel(levelFile());
  open();

  EXPECT_FALSE(game->isPlayable());
  EXPECT_TRUE(Log::contains("The model cannot be played", LogLevel::Error));
  EXPECT_EQ(toast->toast_Text->text, "This model cannot be opened.");
  EXPECT_EQ(toast->_canvasGroup->alpha, 1.0f);
  engine.advance(GameManager::kToastSeconds);  // the toast is read first
  EXPECT_EQ(engine.lastRequestedScene(), "Gallery");
  EXPECT_EQ(game->character->childCount(), 1u) << "only the frame holder: nothing was built";
  EXPECT_EQ(game->buttonList->childCount(), 0u);
  EXPECT_EQ(game->groupList->childCount(), 0u);
  EXPECT_EQ(game->videoPlayerObject.get(), nullptr);
  EXPECT_EQ(Prefs::getInt("IsUserLearning", 0), 0);

  // Whatever happens until the catalogue takes over, the saved progress stays as it was.
  down(centreOf(strip->object()));
  moveTo(centreOf(strip->object()) + glm::vec2(0, 100));
  up(centreOf(strip->object()) + glm::vec2(0, 100));
  engine.advance(1.0);
  // Pausing, quitting and setValues() each save in a scene that can be played. Here they would
  // replace the saved state with counts from a level that was not built.
  engine.applicationPaused(true);
  engine.applicationQuitting();
  game->setValues(0);
  game->back();
  engine.advance(1.0);
  EXPECT_EQ(toast->_canvasGroup->alpha, 0.0f) << "the toast is gone after 1.5 s";
  EXPECT_EQ(Prefs::getString("S0-7"), c.saved);
  EXPECT_EQ(Prefs::getFloat("P0-7"), 40.0f);
}

// Each case has one reason to be refused. Cases with a bad level file save "1,1", which would fit
// groups of 2 and 3; cases with a bad state use the good level.
INSTANTIATE_TEST_SUITE_P(
    Refused, Refusal,
    ::testing::Values(
        RefusalCase{"NoLevelFile", [](const fs::path&) {}, "1,1"},
        RefusalCase{"BrokenJson", [](const fs::path& file) { writeText(file, R"({"boundaries":"1,2,3|)"); },
                    "1,1"},
        RefusalCase{"UnknownShape",
                    [](const fs::path& file) {
                      // The file itself is well formed and only the last part's shape number is
                      // unknown, so the refusal has to come from checking the shapes, not from
                      // reading the JSON.
                      Model level = test::levelWithGroups({2, 3});
                      level.parent[1].child[2].mesh = 9;
                      ASSERT_TRUE(writeLevelFile(level, file));
                    },
                    "1,1"},
        RefusalCase{"GroupPastTheLast", writeGoodLevel, "2,0"},
        RefusalCase{"MorePartsThanTheGroupHas", writeGoodLevel, "0,3"},
        RefusalCase{"Words", writeGoodLevel, "two,one"}, RefusalCase{"OneNumber", writeGoodLevel, "1"},
        RefusalCase{"ThreeNumbers", writeGoodLevel, "1,1,1"}, RefusalCase{"Negative", writeGoodLevel, "-1,0"},
        RefusalCase{"Spaces", writeGoodLevel, "1, 1"}, RefusalCase{"Empty", writeGoodLevel, ""}),
    [](const ::testing::TestParamInfo<RefusalCase>& info) { return std::string(info.param.name); });

TEST_F(SavedProgress, ASavedStateOfAnotherTypeIsRefusedAndKept) {
  writeLevel(test::levelWithGroups({2}));
  ASSERT_TRUE(Prefs::setInt("S0-7", 1));
  open();
  EXPECT_FALSE(game->isPlayable());
  engine.advance(GameManager::kToastSeconds);
  EXPECT_EQ(engine.lastRequestedScene(), "Gallery");
  // Saving now would write a text over the number, so the number read back shows that nothing was
  // saved.
  engine.applicationQuitting();
  EXPECT_EQ(Prefs::getInt("S0-7", -1), 1);
}

}  // namespace
}  // namespace bloc
