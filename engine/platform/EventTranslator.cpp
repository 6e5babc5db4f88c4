// Device events into the input state.
#include "engine/platform/EventTranslator.h"

#include <algorithm>
#include <iterator>
#include <string>

namespace eng {
namespace {

// In the order of the standard layout's numbers (PlatformEvent.h).
constexpr const char* kPadButtonNames[] = {"a",
                                           "b",
                                           "x",
                                           "y",
                                           "back",
                                           "guide",
                                           "start",
                                           "leftstick",
                                           "rightstick",
                                           "leftshoulder",
                                           "rightshoulder",
                                           "dpup",
                                           "dpdown",
                                           "dpleft",
                                           "dpright"};
constexpr const char* kPadAxisNames[] = {"leftx",  "lefty",       "rightx",
                                         "righty", "lefttrigger", "righttrigger"};

}  // namespace

// Both sizes are raised to at least 1 in each direction, so ToPixels never divides by zero when
// the window reports no area.
void EventTranslator::SetWindowSize(Vec2 points, Vec2 pixels) {
    points_ = glm::max(points, Vec2(1));
    pixels_ = glm::max(pixels, Vec2(1));
}

// Scales points to pixels, then flips y. With 1280x720 points over 2560x1440 pixels, the point
// (100, 50) becomes (200, 1440 - 100) = (200, 1340).
Vec2 EventTranslator::ToPixels(Vec2 p) const {
    Vec2 scale = pixels_ / points_;
    return Vec2(p.x * scale.x, pixels_.y - p.y * scale.y);
}

// A known finger keeps its id until FingerUp erases it. An unknown one gets -1 unless `create` is
// set, so a move or lift without a FingerDown before it is ignored.
int EventTranslator::TouchIdFor(int64_t finger, bool create, const InputState& input) {
    auto it = fingers_.find(finger);
    if (it != fingers_.end()) return it->second;
    if (!create) return -1;
    // Touch 0 belongs to the mouse on desktops; real fingers take the lowest free id after it.
    int id = input.mouseIsTouch ? 1 : 0;
    // The map is ordered by finger and not by touch id, so the scan starts over after each raise.
    // With fingers 7 -> 2 and 9 -> 1 held and id starting at 1, the passes try 1, 2 and then 3,
    // which is free.
    for (bool taken = true; taken;) {
        taken = false;
        for (const auto& [f, t] : fingers_)
            if (t == id) {
                taken = true;
                ++id;
                break;
            }
    }
    fingers_[finger] = id;
    return id;
}

bool EventTranslator::Apply(const PlatformEvent& e, InputState& input) {
    switch (e.type) {
        case PlatformEventType::Quit:
            return false;
        case PlatformEventType::Resize:
            pixels_ = glm::max(e.size, Vec2(1));
            // For Resize `position` carries the window's size in points; when it isn't positive
            // both ways, the former size in points stays.
            if (e.position.x > 0 && e.position.y > 0) points_ = e.position;
            input.SetScreenSize(static_cast<int>(pixels_.x), static_cast<int>(pixels_.y));
            break;
        case PlatformEventType::KeyDown:
            if (!e.repeat) input.SetKey(e.code, true);
            break;
        case PlatformEventType::KeyUp:
            input.SetKey(e.code, false);
            break;
        case PlatformEventType::MouseMove:
            if (!e.fromTouch) input.SetMousePosition(ToPixels(e.position));
            break;
        case PlatformEventType::MouseDown:
        case PlatformEventType::MouseUp:
            if (e.fromTouch) break;
            // The position goes first, so that the press is seen where it happened even when no
            // move came before it.
            input.SetMousePosition(ToPixels(e.position));
            input.SetMouseButton(e.button, e.type == PlatformEventType::MouseDown);
            break;
        case PlatformEventType::MouseWheel:
            input.AddScroll(e.amount);
            break;
        case PlatformEventType::FingerDown: {
            int id = TouchIdFor(e.finger, true, input);
            // Fingers come as fractions of the window, so they scale by pixels alone and bypass
            // ToPixels. At 1280x720 the finger (0.25, 0.25) lands on (320, 540).
            input.TouchDown(id, Vec2(e.position.x * pixels_.x, (1.0f - e.position.y) * pixels_.y));
            break;
        }
        case PlatformEventType::FingerMove: {
            int id = TouchIdFor(e.finger, false, input);
            if (id >= 0)
                input.TouchMove(id,
                                Vec2(e.position.x * pixels_.x, (1.0f - e.position.y) * pixels_.y));
            break;
        }
        case PlatformEventType::FingerUp: {
            int id = TouchIdFor(e.finger, false, input);
            if (id >= 0) {
                // Moves to the lift position before ending the touch; erasing the finger then
                // frees its id for the next FingerDown.
                input.TouchMove(id,
                                Vec2(e.position.x * pixels_.x, (1.0f - e.position.y) * pixels_.y));
                input.TouchUp(id);
                fingers_.erase(e.finger);
            }
            break;
        }
        case PlatformEventType::JoyButtonDown:
        case PlatformEventType::JoyButtonUp: {
            bool down = e.type == PlatformEventType::JoyButtonDown;
            input.SetButton(
                "joystick " + std::to_string(e.joystick) + " button " + std::to_string(e.button),
                down);
            // The name without a player number lets a binding take the button from whichever
            // joystick sends it.
            input.SetButton("joystick button " + std::to_string(e.button), down);
            break;
        }
        case PlatformEventType::PadButtonDown:
        case PlatformEventType::PadButtonUp:
            // Numbers past the table are dropped, since the name is read straight from the array.
            if (e.button >= 0 && e.button < static_cast<int>(std::size(kPadButtonNames)))
                input.SetButton(std::string("gamepad ") + kPadButtonNames[e.button],
                                e.type == PlatformEventType::PadButtonDown);
            break;
        case PlatformEventType::PadAxis:
            // For axes `button` holds the axis number.
            if (e.button >= 0 && e.button < static_cast<int>(std::size(kPadAxisNames)))
                input.SetAxis(std::string("gamepad ") + kPadAxisNames[e.button],
                              std::clamp(e.amount, -1.0f, 1.0f));
            break;
        case PlatformEventType::Acceleration:
            input.SetAcceleration(e.vector);
            break;
    }
    return true;
}

}  // namespace eng
