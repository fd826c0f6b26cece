/*
 * Checks the two-finger gestures that a desktop mouse stands in for: a right drag pans, and the
 * wheel or Ctrl with a left drag pinches. Each call of frame() delivers events and starts one
 * frame, so the tests follow the touch phases frame by frame from Began to Ended or Canceled. They
 * also settle which gesture wins when buttons overlap, and that the plain mouse state stays
 * readable throughout.
 */
#include <glm/geometric.hpp>
#include <vector>

#include "input_fixture.h"
#include "platform/input/desktop_gestures.h"

namespace bloc {
namespace {

using E = InputEvent;
using P = TouchPhase;
using test::InputTest;
namespace dg = desktop_gestures;

// This and centre() read touches 0 and 1, so they are for frames in which both fingers are
// present.
float spacing() { return glm::distance(Input::getTouch(0).position, Input::getTouch(1).position); }
glm::vec2 centre() { return (Input::getTouch(0).position + Input::getTouch(1).position) * 0.5f; }

// Both emulated fingers are in this phase, with ids 0 and 1, side by side.
void expectTwoFingers(P phase) {
  // A failed ASSERT leaves only this helper; the calling test carries on.
  ASSERT_EQ(Input::touchCount(), 2);
  for (int i = 0; i < 2; ++i) {
    EXPECT_EQ(Input::getTouch(i).fingerId, i);
    EXPECT_EQ(Input::getTouch(i).phase, phase) << "finger " << i;
  }
  EXPECT_EQ(Input::getTouch(0).position.y, Input::getTouch(1).position.y);
}

TEST_F(InputTest, RightDragIsTwoFingersMovingTogether) {
  frame({E::mouseMove({500, 600}), E::mouseDown(kMouseRight, {500, 600})});
  expectTwoFingers(P::Began);
  EXPECT_FLOAT_EQ(spacing(), dg::kSpacing);
  EXPECT_EQ(centre(), glm::vec2(500, 600));
  EXPECT_TRUE(Input::getMouseButtonDown(kMouseRight));

  // Two moves before one frame add up: from (500, 600) to (530, 650) is a single delta of (30,
  // 50).
  frame({E::mouseMove({510, 620}), E::mouseMove({530, 650})});
  expectTwoFingers(P::Moved);
  for (int i = 0; i < 2; ++i) EXPECT_EQ(Input::getTouch(i).deltaPosition, glm::vec2(30, 50));
  EXPECT_FLOAT_EQ(spacing(), dg::kSpacing);

  frame();
  expectTwoFingers(P::Stationary);

  // The release also carries a position, and the ending fingers move to it. They are listed for
  // this one frame and gone in the next.
  frame({E::mouseUp(kMouseRight, {540, 650})});
  expectTwoFingers(P::Ended);
  EXPECT_EQ(centre(), glm::vec2(540, 650));
  frame();
  EXPECT_EQ(Input::touchCount(), 0);
}

// One wheel turn and its expected course: how many frames report Moved between Began and Ended,
// and how far apart the fingers are at the end.
struct WheelCase {
  float notches;
  int movedFrames;
  float finalSpacing;
};

class WheelPinch : public InputTest, public ::testing::WithParamInterface<WheelCase> {};

TEST_P(WheelPinch, IsTwoFingersSpreadingOrClosingAroundThePointerOverAFewFrames) {
  const WheelCase c = GetParam();
  frame({E::mouseMove({400, 800}), E::mouseWheel({0, c.notches})});
  expectTwoFingers(P::Began);
  EXPECT_FLOAT_EQ(spacing(), dg::kSpacing);

  float last = spacing();
  for (int i = 0; i < c.movedFrames; ++i) {
    frame();
    SCOPED_TRACE(i);
    expectTwoFingers(P::Moved);
    // For a closing pinch this only demands that the spacing does not grow.
    EXPECT_EQ(spacing() > last, c.notches > 0);
    EXPECT_EQ(centre(), glm::vec2(400, 800));
    last = spacing();
  }
  frame();
  expectTwoFingers(P::Ended);
  EXPECT_FLOAT_EQ(spacing(), c.finalSpacing);
  frame();
  EXPECT_EQ(Input::touchCount(), 0);
  // The pinch is made of touches alone and must not look like a pressed left button.
  EXPECT_EQ(Input::getMouseButton(kMouseLeft), false);
}

// One notch takes three moving frames and two take six, while half a notch rounds up to two. Five
// notches down would take fifteen, but the fingers stop at the smallest spacing after nine.
INSTANTIATE_TEST_SUITE_P(Notches, WheelPinch,
                         ::testing::Values(WheelCase{1, 3, dg::kSpacing + dg::kWheelNotchSpread},
                                           WheelCase{-1, 3, dg::kSpacing - dg::kWheelNotchSpread},
                                           WheelCase{2, 6, dg::kSpacing + 2 * dg::kWheelNotchSpread},
                                           WheelCase{0.5f, 2, dg::kSpacing + 0.5f * dg::kWheelNotchSpread},
                                           WheelCase{-5, 9, dg::kMinSpacing}));

TEST_F(InputTest, MoreNotchesDuringAWheelPinchExtendIt) {
  frame({E::mouseWheel({0, 1})});
  expectTwoFingers(P::Began);
  frame();
  expectTwoFingers(P::Moved);
  frame({E::mouseWheel({0, 1})});
  expectTwoFingers(P::Moved);
  // Two Moved frames were already seen above. The loop counts on until the phase changes, and the
  // limit of 20 keeps a pinch that never ends from hanging the test.
  int moved = 2;
  for (; moved < 20; ++moved) {
    frame();
    ASSERT_EQ(Input::touchCount(), 2);
    if (Input::getTouch(0).phase != P::Moved) break;
  }
  expectTwoFingers(P::Ended);
  EXPECT_EQ(moved, 6) << "two notches play out as one pinch";
  EXPECT_FLOAT_EQ(spacing(), dg::kSpacing + 2 * dg::kWheelNotchSpread);
}

TEST_F(InputTest, ControlLeftDragIsAPinchByVerticalMovement) {
  frame({E::keyDown(Key::LeftControl), E::mouseDown(kMouseLeft, {300, 300})});
  expectTwoFingers(P::Began);
  EXPECT_FLOAT_EQ(spacing(), dg::kSpacing);

  // Only the 100 pixels upwards count; the 10 pixels sideways change neither spacing nor centre.
  frame({E::mouseMove({310, 400})});
  expectTwoFingers(P::Moved);
  EXPECT_FLOAT_EQ(spacing(), dg::kSpacing + 100 * dg::kDragSpreadPerPixel);
  EXPECT_EQ(centre(), glm::vec2(300, 300)) << "the pinch stays where it started";

  // The spread is measured from where the drag began, not from the last frame: 250 is 50 below the
  // starting 300, although the pointer just moved down by 150.
  frame({E::mouseMove({310, 250})});
  EXPECT_FLOAT_EQ(spacing(), dg::kSpacing - 50 * dg::kDragSpreadPerPixel);

  // Letting go of Ctrl does not change a running gesture.
  frame({E::keyUp(Key::LeftControl), E::mouseMove({310, 260})});
  expectTwoFingers(P::Moved);

  frame({E::mouseUp(kMouseLeft, {310, 260})});
  expectTwoFingers(P::Ended);
  EXPECT_TRUE(Input::getMouseButtonUp(kMouseLeft));
  frame();
  EXPECT_EQ(Input::touchCount(), 0);
}

TEST_F(InputTest, NoSingleFingerWhileAGestureRuns) {
  frame({E::mouseDown(kMouseRight, {500, 500})});
  // The left press comes during a running pan, so it adds no third finger and the pan goes on.
  frame({E::mouseDown(kMouseLeft, {500, 500}), E::mouseMove({520, 500})});
  expectTwoFingers(P::Moved);
  EXPECT_TRUE(Input::getMouseButton(kMouseLeft)) << "the button is still mouse state";

  frame({E::mouseUp(kMouseRight, {520, 500})});
  expectTwoFingers(P::Ended);
  frame({E::mouseMove({530, 500})});
  EXPECT_EQ(Input::touchCount(), 0) << "the left button went down during the pan: no finger until released";

  // The release makes the left button usable as a finger again; the next press starts a fresh
  // touch.
  frame({E::mouseUp(kMouseLeft, {530, 500})});
  frame({E::mouseDown(kMouseLeft, {530, 500})});
  ASSERT_EQ(Input::touchCount(), 1);
  EXPECT_EQ(Input::getTouch(0).phase, P::Began);

  frame({E::mouseDown(kMouseRight, {530, 500}), E::mouseWheel({0, 1})});
  ASSERT_EQ(Input::touchCount(), 1) << "the finger came first, so no pan and no pinch";
  EXPECT_EQ(Input::getTouch(0).phase, P::Stationary);
}

TEST_F(InputTest, WithoutEmulationOnlyTheLeftButtonTouches) {
  Input::setGestureEmulation(false);
  // Ctrl goes down here and stays down, so the left press in the next frame would be a pinch if
  // emulation were on.
  frame({E::mouseDown(kMouseRight, {100, 100}), E::mouseWheel({0, 1}), E::keyDown(Key::LeftControl)});
  EXPECT_EQ(Input::touchCount(), 0);
  EXPECT_EQ(Input::getAxis("Mouse ScrollWheel"), 0.1f) << "the wheel is still mouse state";
  frame({E::mouseUp(kMouseRight, {100, 100}), E::mouseDown(kMouseLeft, {100, 100})});
  ASSERT_EQ(Input::touchCount(), 1) << "Ctrl + left is a plain finger";
  EXPECT_EQ(Input::getTouch(0).phase, P::Began);
}

TEST_F(InputTest, SwitchingEmulationOffCancelsARunningGesture) {
  frame({E::mouseDown(kMouseRight, {100, 100})});
  Input::setGestureEmulation(false);
  // The switch shows in the next frame as Canceled rather than Ended, so that the scene can tell a
  // broken-off gesture from a finished one.
  frame({E::mouseMove({150, 100})});
  expectTwoFingers(P::Canceled);
  frame({E::mouseUp(kMouseRight, {150, 100})});
  EXPECT_EQ(Input::touchCount(), 0);
  EXPECT_TRUE(Input::getMouseButtonUp(kMouseRight));
}

}  // namespace
}  // namespace bloc
