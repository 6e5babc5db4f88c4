// Input as the game reads it: touches, the mouse as pointer 0, keys by key code, gamepad buttons
// by name ("joystick 1 button 0"), device acceleration. The platform (or a test, or the console)
// feeds InputState; the static Input class reads the current engine's state.
#pragma once
#include <string>
#include <string_view>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "engine/math/Math.h"

namespace eng {

enum class TouchPhase { Began, Moved, Stationary, Ended, Canceled };

struct Touch {
    int fingerId = 0;
    Vec2 position{0};       // pixels, origin bottom-left
    Vec2 deltaPosition{0};  // movement since the last frame
    float deltaTime = 0;    // time since the last change
    TouchPhase phase = TouchPhase::Began;
};

/// Key codes: letters are their lowercase character codes; the rest follow SDL's key codes.
namespace key {
inline constexpr int Backspace = 8, Tab = 9, Return = 13, Escape = 27, Space = 32;
inline constexpr int Delete = 127;
inline constexpr int Right = 0x4000004F, Left = 0x40000050, Down = 0x40000051, Up = 0x40000052;
inline constexpr int F1 = 0x4000003A, F3 = 0x4000003C, F11 = 0x40000044, F12 = 0x40000045;
inline constexpr int LeftShift = 0x400000E1, LeftCtrl = 0x400000E0;
}  // namespace key

class InputState {
  public:
    // ---- fed by the platform, a test or the console ----
    /// Ends a frame (the engine calls it last): its down/up edges are cleared, ended touches
    /// dropped and the others age by `dt`.
    void EndFrame(float dt);
    void SetKey(int code, bool down);
    void SetButton(const std::string& name, bool down);  // "joystick 1 button 0"
    /// A gamepad axis by name ("gamepad leftx"): sticks -1..1, triggers 0..1.
    void SetAxis(const std::string& name, float value);
    void SetMouseButton(int button, bool down);
    void SetMousePosition(Vec2 pixels);
    void AddScroll(float amount) { scroll_ += amount; }
    /// Touches: a finger goes down, moves or lifts (position in pixels, origin bottom-left).
    void TouchDown(int fingerId, Vec2 position);
    void TouchMove(int fingerId, Vec2 position);
    void TouchUp(int fingerId);
    void SetAcceleration(Vec3 a) { acceleration_ = a; }
    void SetScreenSize(int width, int height) { screenW_ = width, screenH_ = height; }
    /// When true (the default on desktop) the mouse with button 0 down is also touch 0.
    bool mouseIsTouch = true;

    // ---- read by the game ----
    bool GetKey(int code) const { return keys_.count(code) != 0; }
    bool GetKeyDown(int code) const { return keysDown_.count(code) != 0; }
    bool GetKeyUp(int code) const { return keysUp_.count(code) != 0; }
    bool GetButton(std::string_view name) const;
    bool GetButtonDown(std::string_view name) const;
    bool GetButtonUp(std::string_view name) const;
    /// 0 for an axis that never moved.
    float GetAxis(std::string_view name) const;
    /// What went down this frame, for a control that waits for "press the new key".
    const std::unordered_set<int>& keysDown() const { return keysDown_; }
    const std::unordered_set<std::string>& buttonsDown() const { return buttonsDown_; }
    const std::unordered_map<std::string, float>& axes() const { return axes_; }
    bool GetMouseButton(int b) const { return b >= 0 && b < 3 && mouse_[b]; }
    bool GetMouseButtonDown(int b) const { return b >= 0 && b < 3 && mouseDown_[b]; }
    bool GetMouseButtonUp(int b) const { return b >= 0 && b < 3 && mouseUp_[b]; }
    Vec2 mousePosition() const { return mousePos_; }
    float mouseScroll() const { return scroll_; }
    int touchCount() const { return static_cast<int>(touches_.size()); }
    Touch GetTouch(int index) const;
    const std::vector<Touch>& touches() const { return touches_; }
    Vec3 acceleration() const { return acceleration_; }
    int screenWidth() const { return screenW_; }
    int screenHeight() const { return screenH_; }

  private:
    std::unordered_set<int> keys_, keysDown_, keysUp_;
    std::unordered_set<std::string> buttons_, buttonsDown_, buttonsUp_;
    std::unordered_map<std::string, float> axes_;
    bool mouse_[3]{}, mouseDown_[3]{}, mouseUp_[3]{};
    Vec2 mousePos_{0};
    float scroll_ = 0;
    std::vector<Touch> touches_;
    std::unordered_map<int, float> sinceChange_;
    Vec3 acceleration_{0, -1, 0};
    int screenW_ = 1280, screenH_ = 720;
    int mouseTouchId_ = -1;
};

/// Static accessors on the current engine's input.
class Input {
  public:
    static bool GetKey(int code);
    static bool GetKeyDown(int code);
    static bool GetKeyUp(int code);
    static bool GetKey(std::string_view buttonName);
    static bool GetKeyDown(std::string_view buttonName);
    static bool GetKeyUp(std::string_view buttonName);
    static float GetAxis(std::string_view axisName);
    static bool GetMouseButton(int b);
    static bool GetMouseButtonDown(int b);
    static bool GetMouseButtonUp(int b);
    static Vec3 mousePosition();
    static int touchCount();
    static Touch GetTouch(int index);
    static Vec3 acceleration();
};

class Screen {
  public:
    static int width();
    static int height();
};

}  // namespace eng
