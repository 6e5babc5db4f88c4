// A device event in the platform's own terms (SDL's events are converted at the edge), so that
// the translation into the input state can be tested without a window.
#pragma once
#include <cstdint>

#include "engine/math/Math.h"

namespace eng {

enum class PlatformEventType {
    Quit,
    Resize,   // size: the new drawable size in pixels
    KeyDown,  // code: key code (letters are lowercase character codes); repeat set for auto-repeat
    KeyUp,
    MouseMove,  // position: window pixels, origin top-left (as the device reports)
    MouseDown,  // button: 0 left, 1 right, 2 middle
    MouseUp,
    MouseWheel,  // amount: notches, positive away from the user
    FingerDown,  // finger: device finger id; position: 0..1 of the window, origin top-left
    FingerMove,
    FingerUp,
    JoyButtonDown,  // joystick: 1-based player number; button: 0-based
    JoyButtonUp,
    /// A gamepad with the standard layout. button: 0 A, 1 B, 2 X, 3 Y, 4 back, 5 guide, 6 start,
    /// 7 left stick, 8 right stick, 9 left shoulder, 10 right shoulder, 11-14 pad up, down, left,
    /// right.
    PadButtonDown,
    PadButtonUp,
    /// button: 0 left x, 1 left y, 2 right x, 3 right y, 4 left trigger, 5 right trigger;
    /// amount: sticks -1..1 (y down positive), triggers 0..1.
    PadAxis,
    Acceleration,  // vector: device acceleration in g (already in screen axes)
};

inline constexpr int kPadButtonCount = 15, kPadAxisCount = 6;

struct PlatformEvent {
    PlatformEventType type = PlatformEventType::Quit;
    int code = 0;
    bool repeat = false;
    int button = 0;
    int joystick = 0;
    int64_t finger = 0;
    Vec2 position{0};
    Vec2 size{0};
    float amount = 0;
    Vec3 vector{0};
    /// True for mouse events that the device made up from a touch (dropped: touches come as
    /// fingers).
    bool fromTouch = false;
};

}  // namespace eng
