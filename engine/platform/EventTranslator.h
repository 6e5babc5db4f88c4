// Turns device events into the engine's input state: keys by code, the mouse as pointer 0 (and
// touch 0 when mouseIsTouch), fingers as touches with ids from 1, gamepad buttons as
// "joystick N button M" (and "joystick button M"), gamepads of the standard layout as
// "gamepad a" ... buttons and "gamepad leftx" ... axes, the window size, quit.
#pragma once
#include <cstdint>
#include <map>

#include "engine/core/Input.h"
#include "engine/platform/PlatformEvent.h"

namespace eng {

class EventTranslator {
  public:
    /// The window's size in its own points and in drawable pixels (they differ on high-DPI
    /// screens).
    void SetWindowSize(Vec2 points, Vec2 pixels);
    /// Applies one event; returns false for Quit (the caller stops the engine).
    bool Apply(const PlatformEvent& e, InputState& input);
    /// Window points (origin top-left) to input pixels (origin bottom-left).
    Vec2 ToPixels(Vec2 windowPoints) const;
    int activeFingers() const { return static_cast<int>(fingers_.size()); }

  private:
    int TouchIdFor(int64_t finger, bool create, const InputState& input);
    Vec2 points_{1280, 720}, pixels_{1280, 720};
    std::map<int64_t, int> fingers_;  // device finger -> touch id
};

}  // namespace eng
