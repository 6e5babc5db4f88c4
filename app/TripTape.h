// A recorded trip: what the run started from (game version, seed, start scene, the settings),
// what was given to it frame by frame (button presses between frames, the autopilot's commands
// within them, the frame times) and the states it reached, closed by a checksum. Written as text
// so that a damaged or foreign file is told apart from a good one with a single clear line.
#pragma once
#include <cstdint>
#include <istream>
#include <map>
#include <ostream>
#include <string>
#include <utility>
#include <vector>

#include "engine/store/SettingValue.h"
#include "game/autopilot/DriverCommand.h"

namespace trayek {

struct TripTape {
    static constexpr const char* kMagic = "trayek-trip 1";

    struct Frame {
        float dt = 0.0f;                     // this frame's time, seconds
        std::vector<std::string> presses;    // buttons pressed before the frame, by path
        std::vector<DriverCommand> driving;  // the autopilot's commands during the frame
    };

    std::string version;  // the game version that wrote it
    uint32_t seed = 0;
    std::string scene;  // the scene the run started in
    int bus = 0;        // CarID, origin and destination, for the reader's information
    std::string origin, destination;
    std::vector<std::pair<std::string, eng::SettingValue>> settings;  // at the start, sorted
    std::vector<Frame> frames;                 // frames[0] is the run's first frame
    std::map<int64_t, std::string> snapshots;  // the state after frame N (1-based), as text

    /// The text of the tape with its checksum line.
    std::string Write() const;
    /// Reads a tape; false with one line in `why` when it is damaged, truncated or foreign.
    static bool Read(std::istream& in, TripTape& tape, std::string& why);

    /// FNV-1a, 64 bits, of the text.
    static uint64_t Checksum(const std::string& text);
};

/// This build's game version, as tapes record it.
std::string GameVersion();

/// A float as hexadecimal text ("0x1.8p+1"), which reads back to the same bits: the states a tape
/// records compare exactly.
std::string HexFloat(float v);

}  // namespace trayek
