// A claimed frame (a full-screen ad over the scene) hides all input from the scene for that
// frame only, and a finger held through it carries on afterwards.

#include "input_fixture.h"

namespace bloc::test {
namespace {

using ClaimedFrame = InputTest;

TEST_F(ClaimedFrame, HidesEveryTouchKeyButtonAndWheelForThatFrameOnly) {
  frame({InputEvent::fingerDown(1, {100, 200}), InputEvent::keyDown(Key::Escape),
         InputEvent::mouseDown(2, {300, 300}), InputEvent::mouseWheel({0, 1})});
  ASSERT_GE(Input::touchCount(), 1);
  Input::claimFrame();
  EXPECT_TRUE(Input::frameClaimed());
  EXPECT_EQ(Input::touchCount(), 0);
  EXPECT_TRUE(Input::touches().empty());
  EXPECT_FALSE(Input::getKeyDown(Key::Escape));
  EXPECT_FALSE(Input::getKey(Key::Escape));
  EXPECT_FALSE(Input::getMouseButton(2));
  EXPECT_EQ(Input::mouseScrollDelta().y, 0.0f);
  EXPECT_EQ(Input::getAxis("Mouse ScrollWheel"), 0.0f);
  EXPECT_FALSE(Input::primaryPointer().pressed);

  frame({InputEvent::fingerMove(1, {120, 200})});
  EXPECT_FALSE(Input::frameClaimed());
  EXPECT_TRUE(Input::getKey(Key::Escape));
  ASSERT_GE(Input::touchCount(), 1);
  EXPECT_EQ(Input::touches().front().phase, TouchPhase::Moved);
  EXPECT_EQ(Input::touches().front().position, glm::vec2(120, 200));
}

}  // namespace
}  // namespace bloc::test
