/*
 * Checks what two fingers do to the camera: a pinch changes the field of view, a parallel drag
 * moves the camera, and a mode flag decides which of the two acts. Parameter tables list finger
 * movements per frame with the state expected afterwards. The zoom and pan suites start in the
 * mode they need, while the mode suite starts from either one and follows the flag and its counter
 * frame by frame. The first frame with a new pair of fingers just records it, so movement counts
 * from the next.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "camera_pan_scene.h"

namespace bloc {
namespace {

using test::CameraPanScene;
const std::vector<glm::vec2> kPair{{240.0f, 900.0f}, {840.0f, 900.0f}};

struct ZoomCase {
  std::string name;
  float startFieldOfView;
  float spread;  // pixels each finger moves outward per frame; negative closes
  int frames;
  // For ALongSpreadStopsAtTheMinimum a gap change of 40 pixels takes a sixth of the current view
  // per frame: 60, 50, 41.7 and on to about 20.1 after six frames; the seventh would pass 20 and
  // is held there.
  float fieldOfView;
};

class PinchZoom : public CameraPanScene, public ::testing::WithParamInterface<ZoomCase> {};

TEST_P(PinchZoom, ChangesTheFieldOfViewInProportionWithinItsBounds) {
  const ZoomCase& c = GetParam();
  camera->fieldOfView = c.startFieldOfView;
  put(kPair);
  EXPECT_EQ(camera->fieldOfView, c.startFieldOfView) << "the first frame only keeps the pair";
  for (int i = 0; i < c.frames; ++i) {
    // Both fingers move by the spread, so 10 widens the gap by 20 pixels: 20 x 0.25 = 5 degrees at
    // a view of 60, and half of that, 2.5, at 30.
    move({{-c.spread, 0}, {c.spread, 0}});
    EXPECT_GE(camera->fieldOfView, 20.0f);
    EXPECT_LE(camera->fieldOfView, 90.0f);
  }
  EXPECT_FLOAT_EQ(camera->fieldOfView, c.fieldOfView);
  EXPECT_FALSE(pan->isPanning);
  EXPECT_EQ(cameraPosition(), glm::vec3(0.0f));
  expectTurned(glm::quat(1, 0, 0, 0));
}

// Zoom speed 0.25, bounds [20, 90]; the finger distance changes by twice the spread.
INSTANTIATE_TEST_SUITE_P(Pinches, PinchZoom,
                         ::testing::Values(ZoomCase{"SpreadingNarrowsTheView", 60, 10, 1, 55},
                                           ZoomCase{"ClosingWidensTheView", 60, -10, 1, 65},
                                           ZoomCase{"TheChangeIsInProportionToTheView", 30, 10, 1, 27.5f},
                                           ZoomCase{"SpreadingAtTheMinimumStaysThere", 20, 10, 3, 20},
                                           ZoomCase{"ClosingAtTheMaximumStaysThere", 90, -10, 3, 90},
                                           ZoomCase{"ALongSpreadStopsAtTheMinimum", 60, 20, 10, 20},
                                           ZoomCase{"ALongCloseStopsAtTheMaximum", 60, -20, 10, 90}),
                         [](const auto& info) { return info.param.name; });

struct PanCase {
  std::string name;
  glm::vec3 start;
  float fieldOfView;
  glm::vec2 first, second;  // each finger's movement per frame
  int frames;
  glm::vec3 end;
};

class TwoFingerPan : public CameraPanScene, public ::testing::WithParamInterface<PanCase> {};

TEST_P(TwoFingerPan, MovesTheCameraAgainstTheFingersWithinItsBoundsOnTheZeroPlane) {
  const PanCase& c = GetParam();
  cameraObject->transform().setPosition(c.start);
  camera->fieldOfView = c.fieldOfView;
  // Starting in pan mode lets the first drag frame move the camera; from zoom mode two frames
  // would be spent on the switch.
  pan->isPanning = true;
  put(kPair);
  for (int i = 0; i < c.frames; ++i) {
    // The two movements are summed, scaled by the speed and by the view relative to 60 degrees,
    // then negated: {10, 5} twice gives {20, 10} x 0.01, a move of {-0.2, -0.1}, and half that at
    // a view of 30.
    move({c.first, c.second});
    // Each axis is held at its own bound. From x = -4.9 a step of -0.2 would reach -5.1 and stops
    // at -5, while y goes on to -0.3 over three frames.
    EXPECT_LE(std::abs(cameraPosition().x), 5.0f);
    EXPECT_LE(std::abs(cameraPosition().y), 8.0f);
  }
  EXPECT_NEAR(cameraPosition().x, c.end.x, 1e-5f);
  EXPECT_NEAR(cameraPosition().y, c.end.y, 1e-5f);
  EXPECT_EQ(cameraPosition().z, 0.0f);
  EXPECT_EQ(camera->fieldOfView, c.fieldOfView);
  expectTurned(glm::quat(1, 0, 0, 0));
}

// Pan speed 0.01, bounds x in [-5, 5], y in [-8, 8].
INSTANTIATE_TEST_SUITE_P(
    Drags, TwoFingerPan,
    ::testing::Values(
        PanCase{"FingersRightAndUpMoveTheCameraLeftAndDown",
                {0, 0, 0},
                60,
                {10, 5},
                {10, 5},
                1,
                {-0.2f, -0.1f, 0}},
        PanCase{"ANarrowerViewPansMoreSlowly", {0, 0, 0}, 30, {10, 5}, {10, 5}, 1, {-0.1f, -0.05f, 0}},
        PanCase{"BothFingersMovementsAddUp", {0, 0, 0}, 60, {10, 0}, {30, 10}, 1, {-0.4f, -0.1f, 0}},
        PanCase{"AtTheSideBoundTheHeightStillMoves", {-4.9f, 0, 0}, 60, {10, 5}, {10, 5}, 3, {-5, -0.3f, 0}},
        PanCase{"AtTheTopBoundTheSideStillMoves", {0, 7.9f, 0}, 60, {-10, -20}, {-10, -20}, 2, {0.4f, 8, 0}},
        PanCase{"APanPutsTheCameraOnTheZeroPlane", {1, 1, 3}, 60, {10, 5}, {10, 5}, 1, {0.8f, 0.9f, 0}}),
    [](const auto& info) { return info.param.name; });

enum class Frame {
  Drag,    // both fingers the same way
  Spread,  // opposite ways
  Still,   // one finger does not move
  Across,  // at right angles: no agreement either way
  Lift,    // both fingers up, then a frame without them
  Down,    // both fingers down again
};
enum class Acts { Nothing, Zooms, Pans };

struct Expect {
  Frame frame;
  bool isPanning;
  // Counts frames whose gesture belongs to the other mode. The second one flips isPanning and
  // clears the count in the same frame, so the tables hold just 0 and 1.
  int32_t percsionFactor;
  Acts acts;
};

struct ModeCase {
  std::string name;
  bool startPanning;
  std::vector<Expect> frames;
};

class ModeSwitch : public CameraPanScene, public ::testing::WithParamInterface<ModeCase> {
 protected:
  // A new enumerator needs a case here, or its frame would pass with no input at all.
  void play(Frame f) {
    switch (f) {
      case Frame::Drag:
        return move({{10, 0}, {10, 0}});
      case Frame::Spread:
        return move({{-10, 0}, {10, 0}});
      case Frame::Still:
        return move({{10, 0}, {0, 0}});
      case Frame::Across:
        return move({{10, 0}, {0, 10}});
      case Frame::Lift:
        return liftAll();
      case Frame::Down:
        return put(kPair);
    }
  }
};

TEST_P(ModeSwitch, ChangesOnlyAfterTwoFramesOfTheOtherGesture) {
  const ModeCase& c = GetParam();
  pan->isPanning = c.startPanning;
  put(kPair);
  for (std::size_t i = 0; i < c.frames.size(); ++i) {
    const Expect& e = c.frames[i];
    SCOPED_TRACE("frame " + std::to_string(i));
    const float fieldOfView = camera->fieldOfView;
    const glm::vec3 position = cameraPosition();
    play(e.frame);
    EXPECT_EQ(pan->isPanning, e.isPanning);
    EXPECT_EQ(pan->percsionFactor, e.percsionFactor);
    // Both comparisons run for all three outcomes: a zoom must leave the position untouched, a pan
    // must leave the view untouched, and Nothing must leave both.
    EXPECT_EQ(camera->fieldOfView != fieldOfView, e.acts == Acts::Zooms);
    EXPECT_EQ(cameraPosition() != position, e.acts == Acts::Pans);
  }
}

using F = Frame;
using A = Acts;
// A frame of the current mode's own gesture clears the count, so Drag, Spread, Drag gives 1, 0, 1
// and does not switch. Still and Across leave it alone, so Drag, Still, Across, Drag does switch.
// Lifting and replacing the fingers keeps the count too. The frame that flips the mode moves
// nothing; the new gesture acts from the next frame.
INSTANTIATE_TEST_SUITE_P(Sequences, ModeSwitch,
                         ::testing::Values(ModeCase{"OneDragFrameThenAPinchZoomsAndResets",
                                                    false,
                                                    {{F::Drag, false, 1, A::Nothing},
                                                     {F::Spread, false, 0, A::Zooms},
                                                     {F::Drag, false, 1, A::Nothing}}},
                                           ModeCase{"TwoDragFramesSwitchWithoutPanningAndTheThirdPans",
                                                    false,
                                                    {{F::Drag, false, 1, A::Nothing},
                                                     {F::Drag, true, 0, A::Nothing},
                                                     {F::Drag, true, 0, A::Pans}}},
                                           ModeCase{"FramesWithoutAgreementNeitherActNorReset",
                                                    false,
                                                    {{F::Drag, false, 1, A::Nothing},
                                                     {F::Still, false, 1, A::Nothing},
                                                     {F::Across, false, 1, A::Nothing},
                                                     {F::Drag, true, 0, A::Nothing}}},
                                           ModeCase{
                                               "ANewGestureKeepsTheCountAndItsFirstFrameOnlyKeepsThePair",
                                               false,
                                               {{F::Drag, false, 1, A::Nothing},
                                                {F::Lift, false, 1, A::Nothing},
                                                {F::Down, false, 1, A::Nothing},
                                                {F::Drag, true, 0, A::Nothing},
                                                {F::Drag, true, 0, A::Pans}}},
                                           ModeCase{"InPanModeTwoPinchFramesSwitchBackWithoutZooming",
                                                    true,
                                                    {{F::Spread, true, 1, A::Nothing},
                                                     {F::Spread, false, 0, A::Nothing},
                                                     {F::Spread, false, 0, A::Zooms}}},
                                           ModeCase{"InPanModeADragFrameBetweenPinchesResets",
                                                    true,
                                                    {{F::Spread, true, 1, A::Nothing},
                                                     {F::Drag, true, 0, A::Pans},
                                                     {F::Spread, true, 1, A::Nothing},
                                                     {F::Spread, false, 0, A::Nothing}}}),
                         [](const auto& info) { return info.param.name; });

TEST_F(CameraPanScene, AMovementOfAHundredThousandthOfAPixelOrLessHasNoDirection) {
  // The second finger stands near zero because a float near 900 has steps of about 0.00006 and
  // would swallow a move of 0.000004; near 0.5 the steps are fine enough to keep it.
  put({{100, 900}, {0.5f, 0.5f}});
  move({{10, 0}, {0.000004f, 0}});
  EXPECT_EQ(pan->percsionFactor, 0);
  // A ten-thousandth of a pixel is above the threshold, so this frame is a drag and counts toward
  // pan mode.
  move({{10, 0}, {0.0001f, 0}});
  EXPECT_EQ(pan->percsionFactor, 1);
}

}  // namespace
}  // namespace bloc
