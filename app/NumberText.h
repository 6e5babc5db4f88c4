// Numbers typed by a person (the command line, console scripts): a whole finite number within a
// stated range, or one clear reason why not.
#pragma once
#include <string>
#include <string_view>

namespace trayek {

/// The longest run a command line or a script may ask for, in seconds of game time (a day).
inline constexpr double kMaxRunSeconds = 86400.0;
/// The most frames a command line or a script may ask for at once.
inline constexpr long long kMaxRunFrames = 10'000'000;

/// Reads all of `text` as a finite number in [lo, hi]. False with `why` set, e.g.
/// "\"nan\" is not a finite number" or "\"1e10\" is out of range (0 to 86400)".
bool ReadNumber(std::string_view text, double lo, double hi, double& out, std::string& why);
/// The same for a whole number.
bool ReadInteger(std::string_view text, long long lo, long long hi, long long& out,
                 std::string& why);

}  // namespace trayek
