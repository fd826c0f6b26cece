/*
 * Drives the camera controller with desktop input along two routes. In the first, mouse events
 * reach the controller's own frame step as emulated touches; in the second, that step is off and
 * HandleMouse is called by hand after each frame. Both check the camera's zoom and position and
 * the turn of the group in front of it.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "camera_pan_scene.h"

namespace bloc {
namespace {

using test::CameraPanScene;
using E = InputEvent;
constexpr glm::vec2 kStart{500.0f, 900.0f};

class MousePan : public CameraPanScene {
 protected:
  // All events of one list land in the same frame, so a drag that should advance frame by frame
  // needs one call for each move.
  void events(const std::vector<InputEvent>& list) {
    for (const InputEvent& e : list) Input::handleEvent(e);
    frame();
  }
};

// The per-frame step reads touches on the desktop too; the mouse arrives as those touches.
TEST_F(MousePan, TheMouseTurnsZoomsAndPansThroughTheTouchGestures) {
  events({E::mouseDown(kMouseLeft, kStart)});
  events({E::mouseMove(kStart + glm::vec2(20, 0))});
  // 20 pixels at a rotation speed of 0.5 make a turn of 10 degrees.
  expectTurned(turnFor(20, 0));
  events({E::mouseUp(kMouseLeft, kStart + glm::vec2(20, 0))});
  // One more frame, because a lifted touch is gone only in the frame after the one that reports it
  // up.
  frame();

  events({E::mouseWheel({0, 1})});
  for (int i = 0; i < 6; ++i) frame();  // the pinch plays out and its fingers lift
  EXPECT_LT(camera->fieldOfView, 60.0f) << "a notch up zooms in";
  EXPECT_GT(camera->fieldOfView, 20.0f);
  const float zoomed = camera->fieldOfView;

  events({E::mouseDown(kMouseRight, kStart)});
  for (int i = 1; i <= 4; ++i) events({E::mouseMove(kStart + glm::vec2(10.0f * i, 0))});
  events({E::mouseUp(kMouseRight, kStart + glm::vec2(40, 0))});
  EXPECT_TRUE(pan->isPanning);
  EXPECT_LT(cameraPosition().x, 0.0f) << "a right-drag to the right moves the camera left";
  EXPECT_EQ(cameraPosition().y, 0.0f);
  // Panning must leave both the zoom and the earlier turn as they were.
  EXPECT_EQ(camera->fieldOfView, zoomed);
  expectTurned(turnFor(20, 0));
}

// The mouse-and-keyboard variant, called by hand with the per-frame step switched off.
class HandleMouse : public MousePan {
 protected:
  // The scene's constructor has already switched emulation on, so it is undone here, and the
  // scene's destructor restores it for the next test. With the controller still enabled, its own
  // frame step could act on the input as well.
  HandleMouse() {
    Input::setGestureEmulation(false);
    pan->setEnabled(false);
  }
  // The frame runs first, then HandleMouse reads the input of that frame. An empty list lets a
  // frame pass with buttons and keys held as they were.
  void step(const std::vector<InputEvent>& list = {}) {
    events(list);
    pan->HandleMouse();
  }
};

TEST_F(HandleMouse, TheLeftButtonTurnsAndTheWheelZoomsOnlyWithoutIt) {
  step({E::mouseDown(kMouseLeft, kStart)});
  step({E::mouseMove(kStart + glm::vec2(20, 0)), E::mouseWheel({0, 1})});
  expectTurned(turnFor(20, 0));
  EXPECT_EQ(camera->fieldOfView, 60.0f);
  EXPECT_TRUE(pan->isRotating);

  step({E::mouseUp(kMouseLeft, kStart + glm::vec2(20, 0))});
  EXPECT_FALSE(pan->isRotating);
  step({E::mouseWheel({0, 1})});
  EXPECT_FLOAT_EQ(camera->fieldOfView, 58.0f) << "0.1 of wheel at speed 20";
  step({E::mouseWheel({0, -2})});
  // The step scales with the current field of view over 60: 0.2 x 20 x 58 / 60 is about 3.87,
  // which widens the view to about 61.87.
  EXPECT_FLOAT_EQ(camera->fieldOfView, 58.0f + 0.2f * 20.0f * 58.0f / 60.0f);
  for (int i = 0; i < 20; ++i) step({E::mouseWheel({0, 5})});
  // Each of these wheel steps takes about a sixth off the view, so twenty are more than enough to
  // reach the lower zoom bound.
  EXPECT_EQ(camera->fieldOfView, 20.0f);
  expectTurned(turnFor(20, 0));
}

struct KeyCase {
  std::string name;
  std::vector<Key> keys;
  // Frames during which the keys are down, counting the one that presses them.
  int frames;
  glm::vec3 start;
  glm::vec3 end;
};

class ArrowKeys : public HandleMouse, public ::testing::WithParamInterface<KeyCase> {};

TEST_P(ArrowKeys, MoveTheCameraATenthPerFrameWithoutBounds) {
  const KeyCase& c = GetParam();
  cameraObject->transform().setPosition(c.start);
  std::vector<InputEvent> presses;
  for (Key k : c.keys) presses.push_back(E::keyDown(k));
  step(presses);
  // Starts at 1 because the press above was already the first frame: 3 frames move the camera by
  // 0.3.
  for (int i = 1; i < c.frames; ++i) step();
  EXPECT_NEAR(cameraPosition().x, c.end.x, 1e-5f);
  EXPECT_NEAR(cameraPosition().y, c.end.y, 1e-5f);
  EXPECT_EQ(cameraPosition().z, c.end.z);

  std::vector<InputEvent> releases;
  for (Key k : c.keys) releases.push_back(E::keyUp(k));
  // Taken before the release, so the frame in which the keys go up must not move the camera
  // either.
  const glm::vec3 held = cameraPosition();
  step(releases);
  step();
  EXPECT_EQ(cameraPosition(), held);
}

// The last case starts on the position bounds of 5 and 8 and still moves on to 5.1 and 8.1, with z
// left at 2. The names become part of the test names, so they must be unique and free of spaces.
INSTANTIATE_TEST_SUITE_P(
    Keys, ArrowKeys,
    ::testing::Values(KeyCase{"Right", {Key::RightArrow}, 1, {0, 0, 0}, {0.1f, 0, 0}},
                      KeyCase{"LeftAndUp", {Key::LeftArrow, Key::UpArrow}, 1, {0, 0, 0}, {-0.1f, 0.1f, 0}},
                      KeyCase{
                          "OppositeKeysCancel", {Key::RightArrow, Key::LeftArrow}, 2, {0, 0, 0}, {0, 0, 0}},
                      KeyCase{"DownForThreeFrames", {Key::DownArrow}, 3, {0, 0, 0}, {0, -0.3f, 0}},
                      KeyCase{"PastTheBoundsAndOffTheZeroPlane",
                              {Key::RightArrow, Key::UpArrow},
                              1,
                              {5, 8, 2},
                              {5.1f, 8.1f, 2}}),
    [](const auto& info) { return info.param.name; });

}  // namespace
}  // namespace bloc
