// SDL's events go through the same path as InputEvent once converted. SDL's own stand-ins for
// the other device must not count twice.

#include <SDL2/SDL.h>

#include "input_fixture.h"

namespace bloc {
namespace {

using test::InputTest;

// SDL gives finger positions as fractions of the window from 0 to 1, with y growing downwards.
// SDL_Event is a union, so it is zeroed first and only the fields a test needs are filled in.
SDL_Event fingerEvent(Uint32 type, SDL_TouchID device, SDL_FingerID finger, float x, float y) {
  SDL_Event e{};
  e.type = type;
  e.tfinger.touchId = device;
  e.tfinger.fingerId = finger;
  e.tfinger.x = x;
  e.tfinger.y = y;
  return e;
}

// Mouse positions are in window pixels, unlike those of fingers. The which field names the mouse,
// and is how SDL marks events it made up from a touch.
SDL_Event buttonEvent(Uint32 type, Uint32 which, Uint8 button, int x, int y) {
  SDL_Event e{};
  e.type = type;
  e.button.which = which;
  e.button.button = button;
  e.button.x = x;
  e.button.y = y;
  return e;
}

SDL_Event motionEvent(Uint32 which, int x, int y) {
  SDL_Event e{};
  e.type = SDL_MOUSEMOTION;
  e.motion.which = which;
  e.motion.x = x;
  e.motion.y = y;
  return e;
}

// SDL describes a key both by its place on the keyboard and by its meaning; the tests set the two
// separately. A repeat other than 0 marks a press generated by holding the key.
SDL_Event keyEvent(Uint32 type, SDL_Scancode scancode, SDL_Keycode sym, Uint8 repeat = 0) {
  SDL_Event e{};
  e.type = type;
  e.key.keysym.scancode = scancode;
  e.key.keysym.sym = sym;
  e.key.repeat = repeat;
  return e;
}

// Hands over one event without starting a frame, so a test can send several before it calls
// beginFrame().
void send(const SDL_Event& e) { Input::handleSdlEvent(&e); }

TEST_F(InputTest, SdlFingersBecomePixelTouchesWithYUp) {
  // On the 1080 by 1920 screen x is 0.25 * 1080 = 270, and y is flipped to (1 - 0.25) * 1920 =
  // 1440.
  send(fingerEvent(SDL_FINGERDOWN, 3, 11, 0.25f, 0.25f));
  Input::beginFrame();
  ASSERT_EQ(Input::touchCount(), 1);
  EXPECT_EQ(Input::getTouch(0).position, glm::vec2(270, 1440));

  send(fingerEvent(SDL_FINGERMOTION, 3, 11, 0.5f, 1.0f));
  Input::beginFrame();
  EXPECT_EQ(Input::getTouch(0).position, glm::vec2(540, 0));
  EXPECT_EQ(Input::getTouch(0).phase, TouchPhase::Moved);

  // The same finger number on another device is another finger.
  send(fingerEvent(SDL_FINGERDOWN, 4, 11, 0.0f, 0.0f));
  send(fingerEvent(SDL_FINGERUP, 3, 11, 0.5f, 1.0f));
  Input::beginFrame();
  // The lifted finger is still listed in the frame that reports its end, next to the new one.
  ASSERT_EQ(Input::touchCount(), 2);
  EXPECT_EQ(Input::getTouch(0).phase, TouchPhase::Ended);
  EXPECT_EQ(Input::getTouch(1).phase, TouchPhase::Began);
  EXPECT_EQ(Input::getTouch(1).position, glm::vec2(0, kHeight));
}

TEST_F(InputTest, SdlMouseFromATouchIsNotASecondTouch) {
  send(fingerEvent(SDL_FINGERDOWN, 3, 1, 0.5f, 0.5f));
  // SDL also reports a touch as mouse events under SDL_TOUCH_MOUSEID. They must leave buttons and
  // axes alone too, not just the number of touches.
  send(motionEvent(SDL_TOUCH_MOUSEID, 540, 960));
  send(buttonEvent(SDL_MOUSEBUTTONDOWN, SDL_TOUCH_MOUSEID, SDL_BUTTON_LEFT, 540, 960));
  Input::beginFrame();
  EXPECT_EQ(Input::touchCount(), 1);
  EXPECT_FALSE(Input::getMouseButton(kMouseLeft));
  EXPECT_EQ(Input::getAxis("Mouse X"), 0.0f);
}

TEST_F(InputTest, SdlTouchFromTheMouseIsNotASecondTouch) {
  send(buttonEvent(SDL_MOUSEBUTTONDOWN, 0, SDL_BUTTON_LEFT, 100, 20));
  // The reverse case: SDL repeats a real mouse press as a finger under SDL_MOUSE_TOUCHID. The one
  // touch expected comes from the mouse event.
  send(fingerEvent(SDL_FINGERDOWN, SDL_MOUSE_TOUCHID, 0, 100.0f / kWidth, 20.0f / kHeight));
  Input::beginFrame();
  ASSERT_EQ(Input::touchCount(), 1);
  EXPECT_EQ(Input::getTouch(0).fingerId, 0);
  EXPECT_EQ(Input::getTouch(0).position, glm::vec2(100, kHeight - 20));
  EXPECT_TRUE(Input::getMouseButtonDown(kMouseLeft));

  // The pointer goes from 20 to 10 in SDL's downward y, which is 10 pixels up, hence the positive
  // delta and an axis value of 10 * 0.1 = 1.
  send(motionEvent(0, 130, 10));
  send(fingerEvent(SDL_FINGERMOTION, SDL_MOUSE_TOUCHID, 0, 130.0f / kWidth, 10.0f / kHeight));
  Input::beginFrame();
  EXPECT_EQ(Input::getTouch(0).deltaPosition, glm::vec2(30, 10));
  EXPECT_FLOAT_EQ(Input::getAxis("Mouse Y"), 1.0f);
}

TEST_F(InputTest, SdlMouseButtonsMapToLeftRightMiddle) {
  struct Case {
    Uint8 sdl;
    int ours;
  };
  // SDL numbers the middle button before the right one, so the numbers have to be translated and
  // not merely shifted.
  for (const Case c : {Case{SDL_BUTTON_LEFT, kMouseLeft}, Case{SDL_BUTTON_RIGHT, kMouseRight},
                       Case{SDL_BUTTON_MIDDLE, kMouseMiddle}}) {
    // Without the reset the button from the previous case would still be held and spoil the
    // comparison over all buttons.
    Input::reset();
    send(buttonEvent(SDL_MOUSEBUTTONDOWN, 0, c.sdl, 10, 10));
    Input::beginFrame();
    for (int b = 0; b < kMouseButtonCount; ++b)
      EXPECT_EQ(Input::getMouseButton(b), b == c.ours) << int(c.sdl);
  }
}

TEST_F(InputTest, SdlKeysMapAndTheBackKeyIsEscape) {
  struct Case {
    SDL_Scancode scancode;
    SDL_Keycode sym;
    Key key;
  };
  // The third case has no usable scancode, so the back key must be recognised by its key code
  // alone.
  for (const Case c :
       {Case{SDL_SCANCODE_ESCAPE, SDLK_ESCAPE, Key::Escape},
        Case{SDL_SCANCODE_AC_BACK, SDLK_AC_BACK, Key::Escape},
        Case{SDL_SCANCODE_UNKNOWN, SDLK_AC_BACK, Key::Escape},
        Case{SDL_SCANCODE_LEFT, SDLK_LEFT, Key::LeftArrow},
        Case{SDL_SCANCODE_RIGHT, SDLK_RIGHT, Key::RightArrow}, Case{SDL_SCANCODE_UP, SDLK_UP, Key::UpArrow},
        Case{SDL_SCANCODE_DOWN, SDLK_DOWN, Key::DownArrow}, Case{SDL_SCANCODE_LALT, SDLK_LALT, Key::LeftAlt},
        Case{SDL_SCANCODE_LCTRL, SDLK_LCTRL, Key::LeftControl},
        Case{SDL_SCANCODE_SPACE, SDLK_SPACE, Key::Space}, Case{SDL_SCANCODE_E, SDLK_e, Key::E}}) {
    SCOPED_TRACE(SDL_GetScancodeName(c.scancode));
    Input::reset();
    send(keyEvent(SDL_KEYDOWN, c.scancode, c.sym));
    Input::beginFrame();
    EXPECT_TRUE(Input::getKeyDown(c.key));
    // The repeat arrives while the key is held and must not count as a new press, or the release
    // after it would not show in this frame.
    send(keyEvent(SDL_KEYDOWN, c.scancode, c.sym, 1));
    send(keyEvent(SDL_KEYUP, c.scancode, c.sym));
    Input::beginFrame();
    EXPECT_TRUE(Input::getKeyUp(c.key));
  }
}

TEST_F(InputTest, SdlKeyRepeatsAndOtherKeysChangeNothing) {
  // A repeat without a press before it does not press the key. The other two are keys with no
  // mapping, and the right Ctrl in particular does not pass for the left one.
  send(keyEvent(SDL_KEYDOWN, SDL_SCANCODE_ESCAPE, SDLK_ESCAPE, 1));
  send(keyEvent(SDL_KEYDOWN, SDL_SCANCODE_A, SDLK_a));
  send(keyEvent(SDL_KEYDOWN, SDL_SCANCODE_RCTRL, SDLK_RCTRL));
  Input::beginFrame();
  for (int k = 0; k < kKeyCount; ++k) EXPECT_FALSE(Input::getKey(static_cast<Key>(k))) << k;
}

TEST_F(InputTest, SdlWheelIsUpPositiveEvenWhenFlipped) {
  SDL_Event e{};
  e.type = SDL_MOUSEWHEEL;
  // The precise value and the whole-number one differ on purpose: the expected 1.5 shows that the
  // precise one is used.
  e.wheel.preciseY = 1.5f;
  e.wheel.y = 1;
  e.wheel.direction = SDL_MOUSEWHEEL_NORMAL;
  send(e);
  Input::beginFrame();
  EXPECT_EQ(Input::mouseScrollDelta(), glm::vec2(0, 1.5f));

  // With the flipped direction SDL reports the opposite sign, so the same value has to come out
  // negated.
  e.wheel.direction = SDL_MOUSEWHEEL_FLIPPED;
  send(e);
  Input::beginFrame();
  EXPECT_EQ(Input::mouseScrollDelta(), glm::vec2(0, -1.5f));
}

TEST_F(InputTest, SdlWindowSizeChangeSetsTheScreen) {
  SDL_Event e{};
  e.type = SDL_WINDOWEVENT;
  e.window.event = SDL_WINDOWEVENT_SIZE_CHANGED;
  e.window.data1 = 600;
  e.window.data2 = 1000;
  send(e);
  // The new size holds at once, without waiting for a frame.
  EXPECT_EQ(Screen::width(), 600);
  EXPECT_EQ(Screen::height(), 1000);

  // The middle of the window now lands on (300, 500), so finger positions are scaled by the new
  // size and not by the fixture's.
  send(fingerEvent(SDL_FINGERDOWN, 1, 1, 0.5f, 0.5f));
  Input::beginFrame();
  ASSERT_EQ(Input::touchCount(), 1);
  EXPECT_EQ(Input::getTouch(0).position, glm::vec2(300, 500));
}

TEST_F(InputTest, SdlDroppedFilesShowFromTheNextFrameAndAreTakenOnce) {
  // SDL declares the file name as a plain char pointer, hence the writable arrays. They live on
  // the stack, so the handler must not free them.
  char first[] = "/home/player/deer.vox";
  char second[] = "/tmp/a b/house.vox";
  SDL_Event e{};
  e.type = SDL_DROPFILE;
  e.drop.file = first;
  send(e);
  EXPECT_TRUE(Input::takeDroppedFiles().empty()) << "not before the frame that sees it";
  e.drop.file = second;
  send(e);
  // A drop without a name adds nothing to the list.
  e.drop.file = nullptr;
  send(e);
  Input::beginFrame();
  // Frames pass without anyone taking them (a scene loads): they wait.
  Input::beginFrame();
  // Taking hands over both files in the order they were dropped and empties the list.
  const std::vector<std::filesystem::path> taken = Input::takeDroppedFiles();
  EXPECT_EQ(taken, (std::vector<std::filesystem::path>{first, second}));
  EXPECT_TRUE(Input::takeDroppedFiles().empty());

  Input::handleEvent(InputEvent::fileDrop("/tmp/cat.vox"));
  // The reset comes before the frame that would have shown the file, so it has to clear drops that
  // are still waiting.
  Input::reset();
  Input::beginFrame();
  EXPECT_TRUE(Input::takeDroppedFiles().empty()) << "a reset forgets drops too";
}

}  // namespace
}  // namespace bloc
