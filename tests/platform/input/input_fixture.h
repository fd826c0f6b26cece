#pragma once
// Input is process-wide: every test starts and ends it clean, on a known screen.

#include <gtest/gtest.h>

#include <ostream>
#include <vector>

#include "platform/input/input.h"

namespace bloc {

inline void PrintTo(TouchPhase phase, std::ostream* out) {
  static constexpr const char* kNames[] = {"Began", "Moved", "Stationary", "Ended", "Canceled"};
  *out << kNames[static_cast<int>(phase)];
}

namespace test {

class InputTest : public ::testing::Test {
 protected:
  static constexpr int kWidth = 1080;
  static constexpr int kHeight = 1920;

  void SetUp() override {
    Input::reset();
    Input::setScreenSize(kWidth, kHeight);
    Input::setGestureEmulation(true);
  }
  // Leaves the defaults behind for whatever runs next in this process.
  void TearDown() override {
    Input::reset();
    Input::setScreenSize(kWidth, kHeight);
    Input::setGestureEmulation(true);
  }

  // Delivers the events between two frames, then starts the next frame.
  static void frame(const std::vector<InputEvent>& events = {}) {
    for (const InputEvent& e : events) Input::handleEvent(e);
    Input::beginFrame();
  }
};

}  // namespace test
}  // namespace bloc
