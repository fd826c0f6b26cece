#pragma once
// Two-finger gestures with a mouse, for desktop builds (switch: Input::setGestureEmulation).
//
// Desktop gestures
// ----------------
// A mouse has one pointer, so the desktop build turns some mouse actions into two-finger
// touches, the same touches a phone would report:
//
// - Left button: one finger (touch id 0) that goes down, moves and lifts with the button.
// - Right button drag: two-finger pan. Two fingers 120 px apart, side by side around the
//   pointer, go down with the button, move together with the mouse and lift with the button.
// - Mouse wheel: pinch around the pointer. Each notch up spreads the two fingers 36 px further
//   apart (zoom in), each notch down brings them 36 px closer (zoom out). The fingers go down
//   on the frame of the first notch, move 12 px per frame until the notches are used up, then
//   lift; more notches meanwhile extend the same pinch.
// - Left Ctrl + left drag: pinch around the point where the button went down. Moving the mouse
//   up spreads the fingers (zoom in), moving it down brings them together (zoom out), one pixel
//   of spacing per pixel of movement.
//
// One gesture at a time: a button pressed while another gesture runs makes no touches until it
// is released, and the one-finger left button is not reported while a gesture runs. The mouse
// buttons, position and wheel are reported as mouse state either way. Where a real touch
// screen is used (Android), the emulation is off and right button and wheel make no touches.

namespace bloc::desktop_gestures {

inline constexpr float kSpacing = 120.0f;             // pixels between the fingers at the start
inline constexpr float kMinSpacing = 20.0f;           // a pinch never brings them closer
inline constexpr float kWheelNotchSpread = 36.0f;     // spacing change per wheel notch
inline constexpr float kWheelSpreadPerFrame = 12.0f;  // how much of it one frame plays out
inline constexpr float kDragSpreadPerPixel = 1.0f;    // Ctrl-drag: spacing per pixel moved up

}  // namespace bloc::desktop_gestures
