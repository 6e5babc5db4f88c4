// What the autopilot does to the bus, in the form a recorded trip stores and plays back: the four
// input amounts of GameInput and presses of on-screen buttons, by the button's object path.
#pragma once
#include <array>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace trayek {

struct DriverCommand {
    enum class Kind { Amounts, Press };
    Kind kind = Kind::Amounts;
    std::array<float, 4> amounts{};  // accel, steer, brake, handbrake
    std::string path;                // the pressed button's object path from its scene root

    bool operator==(const DriverCommand&) const = default;
};

/// The seam between the autopilot and a trip recording. A recorder hears every command as the
/// autopilot gives it; a playback hands the autopilot each frame's commands to give instead of
/// driving itself, at the same point of the same frame, so a replay takes the same path.
struct DriverCommands {
    static inline std::function<void(int64_t frame, const DriverCommand&)> recorder;
    static inline std::function<std::vector<DriverCommand>(int64_t frame)> playback;
};

}  // namespace trayek
