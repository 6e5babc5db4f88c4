// Shortest round-trip digits first, then the decimal point placed by hand, so that large and
// small values are written out in full instead of with an exponent.
#include "game/input/PlainDecimal.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace trayek {

std::string PlainDecimal::Format(float value) {
    if (std::isnan(value)) return "NaN";
    if (std::isinf(value)) return value > 0.0f ? "Infinity" : "-Infinity";
    if (value == 0.0f) return "0";
    char buf[64];
    for (int d = 1; d <= 9; ++d) {
        std::snprintf(buf, sizeof buf, "%.*e", d - 1, static_cast<double>(std::abs(value)));
        if (std::strtof(buf, nullptr) == std::abs(value)) break;
    }
    // buf is "D.DDDe±XX" (or "De±XX"): the significant digits and the power of ten of the first.
    std::string digits;
    const char* e = std::strchr(buf, 'e');
    for (const char* p = buf; p < e; ++p)
        if (*p != '.') digits += *p;
    const int exponent = std::atoi(e + 1);
    const int count = static_cast<int>(digits.size());

    std::string out = value < 0.0f ? "-" : "";
    if (exponent >= count - 1) {
        out += digits + std::string(static_cast<size_t>(exponent - (count - 1)), '0');
    } else if (exponent >= 0) {
        out += digits.substr(0, static_cast<size_t>(exponent + 1)) + "." +
               digits.substr(static_cast<size_t>(exponent + 1));
    } else {
        out += "0." + std::string(static_cast<size_t>(-exponent - 1), '0') + digits;
    }
    return out;
}

}  // namespace trayek
