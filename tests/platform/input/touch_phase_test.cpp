/*
 * Feeds made-up finger, mouse, key and wheel events to Input and checks what it reports on the
 * frames that follow. Events take effect when a frame begins, so each check sees a whole frame,
 * not a single event. Single-finger tests give a table of steps to a shared driver; the others
 * pass events to frame(). State carries over between steps, so their order matters.
 */
#include <string>
#include <vector>

#include "input_fixture.h"
#include "platform/core/log.h"

namespace bloc {
namespace {

using E = InputEvent;
using test::InputTest;

// One frame of a single-finger story: the events queued before it and the touch expected in it.
// When present is false, the last three fields are not read.
struct FingerStep {
  const char* what;
  std::vector<InputEvent> events;
  bool present;
  TouchPhase phase;
  glm::vec2 position;
  glm::vec2 delta;
};

// A step without events still begins a frame, which is how a touch comes to rest or disappears. A
// wrong touch count leaves the function before getTouch(0) asks for a missing touch.
void expectSteps(const std::vector<FingerStep>& steps) {
  for (const FingerStep& step : steps) {
    for (const InputEvent& e : step.events) Input::handleEvent(e);
    Input::beginFrame();
    SCOPED_TRACE(step.what);
    if (!step.present) {
      EXPECT_EQ(Input::touchCount(), 0);
      continue;
    }
    ASSERT_EQ(Input::touchCount(), 1);
    const Touch t = Input::getTouch(0);
    EXPECT_EQ(t.fingerId, 0);
    EXPECT_EQ(t.phase, step.phase);
    EXPECT_EQ(t.position, step.position);
    EXPECT_EQ(t.deltaPosition, step.delta);
  }
}

// Phase and delta compare the positions of two frames, not single events. Two moves from (100,
// 200) end at (130, 230) and give (30, 30); a move away and back gives (0, 0) and Stationary.
// Lifting at (140, 240) still reports its last (10, 10).
TEST_F(InputTest, OneFingerGoesThroughEveryPhaseAndIsGoneAfterItLifts) {
  expectSteps({
      {"down", {E::fingerDown(42, {100, 200})}, true, TouchPhase::Began, {100, 200}, {0, 0}},
      {"two moves",
       {E::fingerMove(42, {110, 205}), E::fingerMove(42, {130, 230})},
       true,
       TouchPhase::Moved,
       {130, 230},
       {30, 30}},
      {"hold", {}, true, TouchPhase::Stationary, {130, 230}, {0, 0}},
      {"move to where it is",
       {E::fingerMove(42, {130, 230})},
       true,
       TouchPhase::Stationary,
       {130, 230},
       {0, 0}},
      {"move and back",
       {E::fingerMove(42, {160, 260}), E::fingerMove(42, {130, 230})},
       true,
       TouchPhase::Stationary,
       {130, 230},
       {0, 0}},
      {"up", {E::fingerUp(42, {140, 240})}, true, TouchPhase::Ended, {140, 240}, {10, 10}},
      {"after", {}, false, {}, {}, {}},
  });
}

// The cancel carries its own position, hence the delta of 12 - 10 = 2. After it the finger is
// unknown, so a late up brings no touch back.
TEST_F(InputTest, ACanceledFingerEndsAsCanceled) {
  expectSteps({
      {"down", {E::fingerDown(3, {10, 10})}, true, TouchPhase::Began, {10, 10}, {0, 0}},
      {"cancel", {E::fingerCancel(3, {12, 10})}, true, TouchPhase::Canceled, {12, 10}, {2, 0}},
      {"after", {}, false, {}, {}, {}},
      {"late up is ignored", {E::fingerUp(3, {12, 10})}, false, {}, {}, {}},
  });
}

// The up waits for the next frame, or a quick tap would not show as Began. The move is folded into
// the first position with a zero delta, and the up is measured from there: (80, 90) - (60, 70) =
// (20, 20).
TEST_F(InputTest, ATapBetweenTwoFramesIsBeganThenEnded) {
  expectSteps({
      {"down, move, up at once",
       {E::fingerDown(1, {50, 50}), E::fingerMove(1, {60, 70}), E::fingerUp(1, {80, 90})},
       true,
       TouchPhase::Began,
       {60, 70},
       {0, 0}},
      {"the up", {}, true, TouchPhase::Ended, {80, 90}, {20, 20}},
      {"after", {}, false, {}, {}, {}},
  });
}

// Four events from one gap take four frames: the second down waits until the first tap was
// reported as Ended. It is a new touch, so its delta is zero, not the distance between the taps.
TEST_F(InputTest, TwoTapsOfOneFingerBetweenFramesAreEachSeen) {
  expectSteps({
      {"first down",
       {E::fingerDown(1, {10, 10}), E::fingerUp(1, {10, 10}), E::fingerDown(1, {500, 500}),
        E::fingerUp(1, {505, 500})},
       true,
       TouchPhase::Began,
       {10, 10},
       {0, 0}},
      {"first up", {}, true, TouchPhase::Ended, {10, 10}, {0, 0}},
      {"second down", {}, true, TouchPhase::Began, {500, 500}, {0, 0}},
      {"second up", {}, true, TouchPhase::Ended, {505, 500}, {5, 0}},
      {"after", {}, false, {}, {}, {}},
  });
}

std::vector<int32_t> ids() {
  std::vector<int32_t> out;
  for (const Touch& t : Input::touches()) out.push_back(t.fingerId);
  return out;
}

std::vector<TouchPhase> phases() {
  std::vector<TouchPhase> out;
  for (const Touch& t : Input::touches()) out.push_back(t.phase);
  return out;
}

TEST_F(InputTest, FingersKeepTheirIdsAndTheOrderOfTouchDown) {
  using P = TouchPhase;
  // Device ids 77 and 5 are reported as 0 and 1, by order of landing, not by value.
  frame({E::fingerDown(77, {100, 100})});
  frame({E::fingerDown(5, {900, 100})});
  EXPECT_EQ(ids(), (std::vector<int32_t>{0, 1}));
  EXPECT_EQ(phases(), (std::vector<P>{P::Stationary, P::Began}));
  EXPECT_EQ(Input::getTouch(1).position, glm::vec2(900, 100));

  // The first finger lifts while a third lands: ids seen in one frame never repeat.
  frame({E::fingerUp(77, {100, 100}), E::fingerDown(9, {500, 500}), E::fingerMove(5, {880, 120})});
  // Id 0 is still taken by the touch shown as Ended, so finger 9 gets 2; the empty frame below
  // then frees 0.
  EXPECT_EQ(ids(), (std::vector<int32_t>{0, 1, 2}));
  EXPECT_EQ(phases(), (std::vector<P>{P::Ended, P::Moved, P::Began}));
  EXPECT_EQ(Input::getTouch(1).deltaPosition, glm::vec2(-20, 20));

  frame();
  EXPECT_EQ(ids(), (std::vector<int32_t>{1, 2}));

  // A new finger takes the lowest free id but comes last.
  frame({E::fingerDown(11, {300, 300})});
  EXPECT_EQ(ids(), (std::vector<int32_t>{1, 2, 0}));
  EXPECT_EQ(phases(), (std::vector<P>{P::Stationary, P::Stationary, P::Began}));
}

TEST_F(InputTest, MouseLeftButtonIsFingerZeroAndMouseState) {
  frame({E::mouseMove({10, 20})});
  EXPECT_EQ(Input::touchCount(), 0) << "moving without a button touches nothing";
  EXPECT_FALSE(Input::primaryPointer().pressed);
  EXPECT_EQ(Input::primaryPointer().position, glm::vec2(10, 20));

  frame({E::mouseDown(kMouseLeft, {10, 20})});
  ASSERT_EQ(Input::touchCount(), 1);
  EXPECT_EQ(Input::getTouch(0).fingerId, 0);
  EXPECT_EQ(Input::getTouch(0).phase, TouchPhase::Began);
  EXPECT_TRUE(Input::getMouseButtonDown(kMouseLeft));
  EXPECT_TRUE(Input::getMouseButton(kMouseLeft));
  EXPECT_TRUE(Input::primaryPointer().pressed);

  // The button-down flag lasts one frame, while getMouseButton stays true until the release. The
  // delta runs from the press at (10, 20) to (15, 30), whatever lies between.
  frame({E::mouseMove({12, 25}), E::mouseMove({15, 30})});
  ASSERT_EQ(Input::touchCount(), 1);
  EXPECT_EQ(Input::getTouch(0).phase, TouchPhase::Moved);
  EXPECT_EQ(Input::getTouch(0).deltaPosition, glm::vec2(5, 10));
  EXPECT_EQ(Input::mousePosition(), glm::vec2(15, 30));
  EXPECT_FALSE(Input::getMouseButtonDown(kMouseLeft));
  EXPECT_TRUE(Input::getMouseButton(kMouseLeft));

  frame({E::mouseUp(kMouseLeft, {15, 30})});
  ASSERT_EQ(Input::touchCount(), 1);
  EXPECT_EQ(Input::getTouch(0).phase, TouchPhase::Ended);
  EXPECT_TRUE(Input::getMouseButtonUp(kMouseLeft));
  EXPECT_FALSE(Input::getMouseButton(kMouseLeft));
  EXPECT_FALSE(Input::primaryPointer().pressed);

  frame();
  EXPECT_EQ(Input::touchCount(), 0);
  EXPECT_FALSE(Input::getMouseButtonUp(kMouseLeft));
}

// The release is held back a frame for the button as for the touch, so the button first reads as
// held although its up is already queued.
TEST_F(InputTest, AClickBetweenTwoFramesIsDownThenUp) {
  frame({E::mouseDown(kMouseLeft, {40, 40}), E::mouseUp(kMouseLeft, {40, 40})});
  EXPECT_TRUE(Input::getMouseButtonDown(kMouseLeft));
  EXPECT_TRUE(Input::getMouseButton(kMouseLeft));
  EXPECT_FALSE(Input::getMouseButtonUp(kMouseLeft));
  ASSERT_EQ(Input::touchCount(), 1);
  EXPECT_EQ(Input::getTouch(0).phase, TouchPhase::Began);

  frame();
  EXPECT_TRUE(Input::getMouseButtonUp(kMouseLeft));
  EXPECT_FALSE(Input::getMouseButton(kMouseLeft));
  ASSERT_EQ(Input::touchCount(), 1);
  EXPECT_EQ(Input::getTouch(0).phase, TouchPhase::Ended);
}

// Finger 8 landed first and wins over finger 9 and the mouse at (700, 700).
TEST_F(InputTest, PrimaryPointerIsTheFirstTouch) {
  frame({E::mouseMove({700, 700}), E::fingerDown(8, {100, 150}), E::fingerDown(9, {300, 350})});
  EXPECT_EQ(Input::primaryPointer().position, glm::vec2(100, 150));
  EXPECT_TRUE(Input::primaryPointer().pressed);
}

TEST_F(InputTest, EventsShowOnlyFromTheNextFrame) {
  Input::setGestureEmulation(false);  // the wheel makes no touches here
  frame({E::mouseMove({10, 10})});
  Input::handleEvent(E::fingerDown(1, {5, 5}));
  Input::handleEvent(E::mouseMove({90, 90}));
  Input::handleEvent(E::keyDown(Key::Escape));
  Input::handleEvent(E::mouseWheel({0, 1}));
  EXPECT_EQ(Input::touchCount(), 0);
  EXPECT_EQ(Input::mousePosition(), glm::vec2(10, 10));
  EXPECT_FALSE(Input::getKey(Key::Escape));
  EXPECT_EQ(Input::mouseScrollDelta(), glm::vec2(0.0f));
  frame();
  EXPECT_EQ(Input::touchCount(), 1);
  EXPECT_EQ(Input::mousePosition(), glm::vec2(90, 90));
  EXPECT_TRUE(Input::getKey(Key::Escape));
  EXPECT_EQ(Input::mouseScrollDelta(), glm::vec2(0, 1));
}

// The second finger is still queued when reset() runs; if the queue were kept, it would appear in
// the next frame.
TEST_F(InputTest, ResetForgetsTouchesPressesAndQueuedEvents) {
  frame({E::fingerDown(1, {5, 5}), E::mouseDown(kMouseRight, {50, 50}), E::keyDown(Key::Escape)});
  Input::handleEvent(E::fingerDown(2, {6, 6}));
  Input::reset();
  frame();
  EXPECT_EQ(Input::touchCount(), 0);
  EXPECT_FALSE(Input::getMouseButton(kMouseRight));
  EXPECT_FALSE(Input::getKey(Key::Escape));
}

// With one touch, 0 is the sole valid index. Index 1 gets a placeholder, which a caller can
// recognize by its id of -1.
TEST_F(InputTest, AnIndexOutsideTheTouchesIsLoggedNotFatal) {
  frame({E::fingerDown(1, {5, 5})});
  const Touch t = Input::getTouch(1);
  EXPECT_EQ(t.fingerId, -1);
  EXPECT_EQ(t.phase, TouchPhase::Canceled);
  EXPECT_TRUE(Log::contains("no touch 1", LogLevel::Error));
}

}  // namespace
}  // namespace bloc
