// Strict number reading: the whole text, finite, in range.
#include "app/NumberText.h"

#include <cmath>
#include <cstdlib>

#include <fmt/format.h>

namespace trayek {
namespace {

std::string Range(double lo, double hi) {
    return fmt::format("{:g} to {:g}", lo, hi);
}

}  // namespace

// On failure `out` stays as it was and `why` holds the reason; the comma returns false after
// setting it.
bool ReadNumber(std::string_view text, double lo, double hi, double& out, std::string& why) {
    const std::string s(text);
    char* end = nullptr;
    const double v = s.empty() ? 0.0 : std::strtod(s.c_str(), &end);
    // strtod skips leading blanks and stops at the first character it can't use, so " 5" and "5x"
    // both need this test to be refused.
    if (s.empty() || end != s.c_str() + s.size() || std::isspace(static_cast<unsigned char>(s[0])))
        return why = "\"" + s + "\" is not a number", false;
    // This must come before the range test: strtod accepts "nan", and every comparison with NaN is
    // false, so it would pass as in range.
    if (!std::isfinite(v)) return why = "\"" + s + "\" is not a finite number", false;
    if (v < lo || v > hi)
        return why = "\"" + s + "\" is out of range (" + Range(lo, hi) + ")", false;
    out = v;
    return true;
}

bool ReadInteger(std::string_view text, long long lo, long long hi, long long& out,
                 std::string& why) {
    double v;
    // Infinite bounds leave the range to the test below, whose message prints whole numbers. "1e3"
    // reads as 1000, while "2.5" stops at the floor test.
    if (!ReadNumber(text, -HUGE_VAL, HUGE_VAL, v, why)) return false;
    const std::string s(text);
    if (v != std::floor(v)) return why = "\"" + s + "\" is not a whole number", false;
    if (v < static_cast<double>(lo) || v > static_cast<double>(hi))
        return why = "\"" + s + "\" is out of range (" + std::to_string(lo) + " to " +
                     std::to_string(hi) + ")",
               false;
    out = static_cast<long long>(v);
    return true;
}

}  // namespace trayek
