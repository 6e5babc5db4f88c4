// One thing a player can press: a key, a gamepad button or one direction of a gamepad axis, with
// the name a bindings file and the help screen use for it ("W", "Space", "Pad A",
// "Pad LeftStickLeft", "Pad RightTrigger").
#pragma once
#include <optional>
#include <string>
#include <string_view>

#include "engine/core/Input.h"

namespace eng {

class InputSource {
  public:
    enum class Kind { Key, PadButton, PadAxis };

    /// Reads a name, any letter case; nothing when the name is unknown.
    static std::optional<InputSource> Parse(std::string_view name);
    static InputSource Key(int code);
    /// The first key or gamepad button that went down this frame, or an axis pushed past
    /// `axisThreshold`; nothing when none did.
    static std::optional<InputSource> FirstPressed(const InputState& input,
                                                   float axisThreshold = 0.6f);

    Kind kind() const { return kind_; }
    int keyCode() const { return code_; }
    /// The canonical name, as Parse reads it back.
    const std::string& name() const { return name_; }
    /// How far it is pressed, 0..1 (keys and buttons 0 or 1; sticks past a small dead zone).
    float Amount(const InputState& input) const;
    bool Held(const InputState& input) const { return Amount(input) >= 0.5f; }
    /// A key or button that went down this frame (even when it came up again in the same
    /// frame). Axes have no edge of their own: their user compares Held with the last frame.
    bool Pressed(const InputState& input) const;
    bool operator==(const InputSource& o) const { return name_ == o.name_; }

  private:
    Kind kind_ = Kind::Key;
    int code_ = 0;
    std::string device_;  // the input state's button or axis name
    float direction_ = 1.0f;
    std::string name_;
};

/// The dead zone of the sticks: resting sticks drift a little.
inline constexpr float kStickDeadZone = 0.15f;

}  // namespace eng
