/*
 * Checks keys, mouse buttons, axes, wheel and screen size as a scene reads them once per frame.
 * Events delivered between two frames are folded into the next one: movements and wheel turns add
 * up, while a key shows at most one change per frame and keeps a second one for the frame after.
 * Axis values last for a single frame, whereas held keys and the screen size persist.
 */
#include <string>
#include <vector>

#include "input_fixture.h"
#include "platform/core/log.h"

namespace bloc {
namespace {

using E = InputEvent;
using test::InputTest;

// What is delivered before one frame, and what the key must report in it: whether it is held, and
// whether it went down or up just now.
struct EdgeStep {
  const char* what;
  std::vector<InputEvent> events;
  bool held, down, up;
};

TEST_F(InputTest, KeysShowDownHeldAndUpEdges) {
  // The steps run in order on the same key, each starting from the state the last one left. A
  // press and release within one frame shows as held and down first, with the release a frame
  // later, so a quick tap is not lost. The same holds the other way round.
  const std::vector<EdgeStep> steps = {
      {"press", {E::keyDown(Key::UpArrow)}, true, true, false},
      {"hold", {}, true, false, false},
      {"repeat while held", {E::keyDown(Key::UpArrow)}, true, false, false},
      {"release", {E::keyUp(Key::UpArrow)}, false, false, true},
      {"after", {}, false, false, false},
      {"press and release at once", {E::keyDown(Key::UpArrow), E::keyUp(Key::UpArrow)}, true, true, false},
      {"the release", {}, false, false, true},
      {"press again", {E::keyDown(Key::UpArrow)}, true, true, false},
      {"release and press at once", {E::keyUp(Key::UpArrow), E::keyDown(Key::UpArrow)}, false, false, true},
      {"the press", {}, true, true, false},
  };
  for (const EdgeStep& step : steps) {
    frame(step.events);
    SCOPED_TRACE(step.what);
    EXPECT_EQ(Input::getKey(Key::UpArrow), step.held);
    EXPECT_EQ(Input::getKeyDown(Key::UpArrow), step.down);
    EXPECT_EQ(Input::getKeyUp(Key::UpArrow), step.up);
    EXPECT_FALSE(Input::getKey(Key::DownArrow)) << "other keys stay up";
  }
}

TEST_F(InputTest, KeysAreIndependent) {
  frame({E::keyDown(Key::Escape), E::keyUp(Key::Escape), E::keyDown(Key::LeftAlt)});
  EXPECT_TRUE(Input::getKeyDown(Key::Escape));
  EXPECT_TRUE(Input::getKeyDown(Key::LeftAlt)) << "a key waiting for its release holds no other key back";
  frame();
  EXPECT_TRUE(Input::getKeyUp(Key::Escape));
  EXPECT_TRUE(Input::getKey(Key::LeftAlt));
}

TEST_F(InputTest, MouseButtonsOutsideTheThreeAreNeverPressed) {
  frame({E::mouseDown(7, {1, 1}), E::mouseDown(-1, {1, 1})});
  // Buttons run from 0 to 2, so this asks just below and just above the range as well as far
  // outside it.
  for (int b : {-1, 3, 7}) {
    EXPECT_FALSE(Input::getMouseButton(b));
    EXPECT_FALSE(Input::getMouseButtonDown(b));
  }
  EXPECT_EQ(Input::touchCount(), 0);
}

TEST_F(InputTest, MouseAxesAreThisFramesMovementScaled) {
  frame({E::mouseMove({500, 500})});
  EXPECT_EQ(Input::getAxis("Mouse X"), 0.0f) << "the first sighting of the mouse is not a movement";
  EXPECT_EQ(Input::getAxis("Mouse Y"), 0.0f);

  // The movement is the sum since the last frame: x goes from 500 to 530 and y from 500 to 480,
  // whatever the stop in between.
  frame({E::mouseMove({510, 490}), E::mouseMove({530, 480})});
  EXPECT_FLOAT_EQ(Input::getAxis("Mouse X"), 30 * Input::kMouseAxisScale);
  EXPECT_FLOAT_EQ(Input::getAxis("Mouse Y"), -20 * Input::kMouseAxisScale);
  // This repeats the x check as a plain number, so a changed scale fails as well.
  EXPECT_FLOAT_EQ(Input::getAxis("Mouse X"), 3.0f);

  frame();
  EXPECT_EQ(Input::getAxis("Mouse X"), 0.0f);
  EXPECT_EQ(Input::getAxis("Mouse Y"), 0.0f);
}

TEST_F(InputTest, ScrollAxisIsThisFramesWheel) {
  // The vertical turns add up to 1 + 1 - 0.5 = 1.5. The axis takes a tenth of that and leaves out
  // the sideways 0.5.
  frame({E::mouseWheel({0, 1}), E::mouseWheel({0, 1}), E::mouseWheel({0.5f, -0.5f})});
  EXPECT_EQ(Input::mouseScrollDelta(), glm::vec2(0.5f, 1.5f));
  EXPECT_FLOAT_EQ(Input::getAxis("Mouse ScrollWheel"), 0.15f);
  frame({E::mouseWheel({0, -2})});
  EXPECT_FLOAT_EQ(Input::getAxis("Mouse ScrollWheel"), -0.2f);
  frame();
  EXPECT_EQ(Input::getAxis("Mouse ScrollWheel"), 0.0f);
  EXPECT_EQ(Input::mouseScrollDelta(), glm::vec2(0.0f));
}

TEST_F(InputTest, AnUnknownAxisIsZeroAndLoggedOnce) {
  // Each name is logged once per process, so a repeated run needs names of its own.
  static int run = 0;
  const std::string name = "Wobble Axis " + std::to_string(run++);
  Log::clear();
  // The pointer moves between two sightings, so the zero for the misspelled "mouse x" below is
  // more than a mouse at rest.
  frame({E::mouseMove({1, 1}), E::mouseMove({50, 50})});
  EXPECT_EQ(Input::getAxis(name), 0.0f);
  EXPECT_EQ(Input::getAxis(name), 0.0f);
  int logged = 0;
  for (const LogEntry& e : Log::entries()) {
    // Only errors that contain this name count, so other log entries cannot disturb the result.
    if (e.level == LogLevel::Error && e.text.find(name) != std::string::npos) ++logged;
  }
  EXPECT_EQ(logged, 1);
  EXPECT_EQ(Input::getAxis("mouse x"), 0.0f) << "names are exact";
}

TEST_F(InputTest, ScreenSizeComesFromTheAppAndRejectsNonsense) {
  frame({E::screenSize(720, 1280)});
  EXPECT_EQ(Screen::width(), 720);
  EXPECT_EQ(Screen::height(), 1280);
  // One bad dimension rejects the whole call: the height stays 1280 although 500 alone would be
  // usable.
  Input::setScreenSize(0, 500);
  EXPECT_EQ(Screen::width(), 720);
  EXPECT_EQ(Screen::height(), 1280);
}

}  // namespace
}  // namespace bloc
