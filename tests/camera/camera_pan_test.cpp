/*
 * Drives the camera pan controller with simulated fingers and checks how a one-finger drag turns
 * the view. The tests place fingers, step them by pixel offsets and compare the resulting turn
 * with an expected quaternion, while camera position and field of view show that no pan or zoom
 * slipped in. Later tests interrupt the turn with a lift, more fingers, an open panel, a selected
 * widget or a disabled controller. Steps add up, so a test's later checks depend on its earlier
 * moves.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "camera_pan_scene.h"
#include "platform/ui/button.h"

namespace bloc {
namespace {

using test::CameraPanScene;
constexpr glm::vec2 kStart{500.0f, 900.0f};

struct TurnCase {
  std::string name;
  glm::vec2 perFrame;  // four frames of it
  glm::quat turn;
  glm::vec2 faceFollows;  // which way the side facing the camera moves on screen
};

class OneFingerTurn : public CameraPanScene, public ::testing::WithParamInterface<TurnCase> {};

TEST_P(OneFingerTurn, TurnsTheFacingSideWithTheFingerAboutTheCentreMarker) {
  const TurnCase& c = GetParam();
  put({kStart});
  expectTurned(glm::quat(1, 0, 0, 0));
  // The first step of 5 pixels already ends beyond the three-pixel dead zone, so all four count: 4
  // x 5 = 20 pixels, or 10 degrees.
  for (int i = 0; i < 4; ++i) move({c.perFrame});
  expectTurned(c.turn);
  const glm::vec3 moved = face->transform().position() - kFace;
  EXPECT_GT(glm::dot(glm::vec2(moved), c.faceFollows), 0.0f);
  // Swapping x and y of an axis vector gives the other screen axis, (1, 0) becoming (0, 1), so a
  // zero product means the face did not drift sideways.
  EXPECT_NEAR(glm::dot(glm::vec2(moved), glm::vec2(c.faceFollows.y, c.faceFollows.x)), 0.0f, 1e-6f);
  EXPECT_EQ(cameraPosition(), glm::vec3(0.0f));
  EXPECT_EQ(camera->fieldOfView, 60.0f);
}

// 20 pixels at half a degree per pixel.
INSTANTIATE_TEST_SUITE_P(
    Directions, OneFingerTurn,
    ::testing::Values(
        TurnCase{"Right", {5, 0}, glm::angleAxis(glm::radians(-10.0f), glm::vec3(0, 1, 0)), {1, 0}},
        TurnCase{"Left", {-5, 0}, glm::angleAxis(glm::radians(10.0f), glm::vec3(0, 1, 0)), {-1, 0}},
        TurnCase{"Up", {0, 5}, glm::angleAxis(glm::radians(10.0f), glm::vec3(1, 0, 0)), {0, 1}},
        TurnCase{"Down", {0, -5}, glm::angleAxis(glm::radians(-10.0f), glm::vec3(1, 0, 0)), {0, -1}}),
    [](const auto& info) { return info.param.name; });

TEST_F(CameraPanScene, ADiagonalStepTurnsAboutTheVerticalAxisFirst) {
  put({kStart});
  move({{60, 60}});
  const glm::quat yaw = glm::angleAxis(glm::radians(-30.0f), glm::vec3(0, 1, 0));
  // -30 degrees about -x equals +30 about +x, the direction of the Up case. In pitch * yaw the
  // right factor applies first, so the yaw comes before the pitch; the other order gives a
  // different rotation.
  const glm::quat pitch = glm::angleAxis(glm::radians(-30.0f), glm::vec3(-1, 0, 0));
  expectTurned(pitch * yaw);
}

struct DeadZoneCase {
  std::string name;
  std::vector<glm::vec2> path;  // finger positions from the start, one frame each
  glm::vec2 applied;            // pixels of steps that turn
};

class TurnDeadZone : public CameraPanScene, public ::testing::WithParamInterface<DeadZoneCase> {};

TEST_P(TurnDeadZone, OnlyStepsOfFramesEndingMoreThanThreePixelsFromTheStartTurn) {
  const DeadZoneCase& c = GetParam();
  put({kStart});
  // The path holds offsets from the start, while move takes steps, so the finger's present
  // position is subtracted: going from {2, 0} to {5, 0} moves it by {3, 0}.
  for (glm::vec2 at : c.path) move({kStart + at - fingers[0]});
  expectTurned(turnFor(c.applied.x, c.applied.y));
  EXPECT_TRUE(pan->isRotating);
  // The zone is measured from the point of the press, which must not creep along with the finger.
  EXPECT_EQ(pan->startTouch, kStart);
}

// In BackInsideLosesThoseSteps the step to 5 adds 3, the return to 2 ends inside the zone and adds
// nothing, and the step to 6 adds 4, giving 7 although the finger ends 6 pixels out. In
// EachAxisHasItsOwnZone x adds 5 and 4, while y stays within three pixels and adds nothing.
INSTANTIATE_TEST_SUITE_P(
    Paths, TurnDeadZone,
    ::testing::Values(DeadZoneCase{"WithinThreePixelsOnBothAxes", {{1, 1}, {3, -3}, {-3, 3}, {2, 0}}, {0, 0}},
                      DeadZoneCase{"ExactlyThreeIsInside", {{3, 0}, {3.5f, 0}}, {0.5f, 0}},
                      DeadZoneCase{"TheFrameThatLeavesTurnsByItsWholeStep", {{2, 0}, {4, 0}, {6, 0}}, {4, 0}},
                      DeadZoneCase{"BackInsideLosesThoseSteps", {{2, 0}, {5, 0}, {2, 0}, {6, 0}}, {7, 0}},
                      DeadZoneCase{"Vertical", {{0, -2}, {0, -5}, {0, -9}}, {0, -7}},
                      DeadZoneCase{"EachAxisHasItsOwnZone", {{1, 2}, {6, 3}, {10, -1}}, {9, 0}}),
    [](const auto& info) { return info.param.name; });

TEST_F(CameraPanScene, AFingerLiftingTurnsNothingAndEndsTheTurn) {
  put({kStart});
  move({{20, 0}});
  // The lift arrives 30 pixels beyond the last move; taking it as a step would turn the view by
  // another 15 degrees.
  Input::handleEvent(InputEvent::fingerUp(1, kStart + glm::vec2(50, 0)));
  frame();
  EXPECT_TRUE(pan->isRotating) << "the finger is still counted on its way up";
  expectTurned(turnFor(20, 0));
  frame();
  EXPECT_FALSE(pan->isRotating);
  expectTurned(turnFor(20, 0));
}

TEST_F(CameraPanScene, ASecondFingerEndsTheTurnAndTwoFingersKeepTheLastGesturesMode) {
  // An earlier two-finger drag left the controller in pan mode.
  put({{300, 900}, {700, 900}});
  // Two frames of agreement switch the controller from zoom to pan mode, and the third moves the
  // camera.
  for (int i = 0; i < 3; ++i) move({{10, 0}, {10, 0}});
  ASSERT_TRUE(pan->isPanning);
  liftAll();
  const glm::vec3 afterFirstPan = cameraPosition();

  put({kStart});
  move({{20, 0}});
  expectTurned(turnFor(20, 0));
  addFinger({800, 900});
  EXPECT_FALSE(pan->isRotating);
  move({{10, 0}, {10, 0}});
  EXPECT_LT(cameraPosition().x, afterFirstPan.x) << "the first drag frame pans";
  expectTurned(turnFor(20, 0));

  // Back to one finger: a new turn gesture starts where that finger is now.
  liftLast();
  // Two pixels lie inside the new dead zone; the second step ends four pixels out and adds its own
  // two, so the total is 20 + 2 = 22.
  move({{2, 0}});
  EXPECT_TRUE(pan->isRotating);
  EXPECT_EQ(pan->startTouch, fingers[0] - glm::vec2(2, 0));
  move({{2, 0}});
  expectTurned(turnFor(22, 0));
}

TEST_F(CameraPanScene, ThreeFingersEndTheTurnAndDoNothingElse) {
  put({kStart});
  move({{20, 0}});
  addFinger({700, 900});
  addFinger({800, 900});
  move({{30, 0}, {30, 0}, {30, 0}});
  EXPECT_FALSE(pan->isRotating);
  expectTurned(turnFor(20, 0));
  EXPECT_EQ(cameraPosition(), glm::vec3(0.0f));
  EXPECT_EQ(camera->fieldOfView, 60.0f);
}

TEST_F(CameraPanScene, NoGestureActsWhileAPanelIsOpen) {
  GlobalValues::isPanelOpen = true;
  put({kStart});
  move({{20, 10}});
  liftAll();
  put({{300, 900}, {700, 900}});
  move({{-20, 0}, {20, 0}});
  // Set by hand so that the following drag would pan at once if the open panel did not hold it
  // back; the spread before it covers zooming.
  pan->isPanning = true;
  for (int i = 0; i < 2; ++i) move({{10, 5}, {10, 5}});
  liftAll();

  expectTurned(glm::quat(1, 0, 0, 0));
  EXPECT_EQ(camera->fieldOfView, 60.0f);
  EXPECT_EQ(cameraPosition(), glm::vec3(0.0f));
  EXPECT_FALSE(pan->isRotating);
  EXPECT_FALSE(pan->perviousZoomPositions.has_value());
  EXPECT_EQ(pan->percsionFactor, 0);
}

TEST_F(CameraPanScene, APanelOpenForAWhileDoesNotEndTheTurn) {
  put({kStart});
  move({{10, 0}});
  GlobalValues::isPanelOpen = true;
  move({{10, 0}});
  GlobalValues::isPanelOpen = false;
  EXPECT_TRUE(pan->isRotating);
  move({{10, 0}});
  // The step of the first frame after the panel covers the movement made while it was open.
  expectTurned(turnFor(30, 0));
  EXPECT_EQ(pan->startTouch, kStart);
}

TEST_F(CameraPanScene, AWidgetHoldingTheSelectionKeepsTheFingersForItself) {
  SceneObject& button = widget("part button", {0, -700}, {200, 200});
  button.addComponent<Button>();
  const glm::vec2 onButton = screenPoint({0, -700});
  put({onButton});
  ASSERT_EQ(events->currentSelectedGameObject(), &button);
  for (int i = 0; i < 3; ++i) move({{0, 40}});
  expectTurned(glm::quat(1, 0, 0, 0));
  EXPECT_FALSE(pan->isRotating);

  addFinger(screenPoint({200, 0}));
  move({{-20, 0}, {20, 0}});
  EXPECT_EQ(camera->fieldOfView, 60.0f);
  EXPECT_FALSE(pan->perviousZoomPositions.has_value()) << "not even the finger pair is kept";
  liftAll();

  // Pressing the open view drops the selection before the camera looks at the finger.
  put({kStart});
  EXPECT_EQ(events->currentSelectedGameObject(), nullptr);
  move({{20, 0}});
  expectTurned(turnFor(20, 0));
}

TEST_F(CameraPanScene, WhileSwitchedOffItKeepsItsStateAndDoesNothing) {
  put({kStart});
  move({{20, 0}});
  // A value other than zero makes an unwanted reset visible.
  pan->percsionFactor = 1;
  pan->setEnabled(false);
  move({{20, 0}});
  liftAll();
  put({{300, 900}, {700, 900}});
  move({{-20, 0}, {20, 0}});
  liftAll();

  expectTurned(turnFor(20, 0));
  EXPECT_EQ(camera->fieldOfView, 60.0f);
  EXPECT_TRUE(pan->isRotating);
  EXPECT_EQ(pan->startTouch, kStart);
  EXPECT_EQ(pan->currentTouch, kStart + glm::vec2(20, 0));
  EXPECT_EQ(pan->percsionFactor, 1);
  EXPECT_FALSE(pan->perviousZoomPositions.has_value());

  pan->setEnabled(true);
  frame();
  EXPECT_FALSE(pan->isRotating) << "no finger: the gesture is over";
}

}  // namespace
}  // namespace bloc
