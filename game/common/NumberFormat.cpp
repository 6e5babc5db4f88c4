// Grouping is done by hand so the text does not depend on the process's locale.
#include "game/common/NumberFormat.h"

namespace trayek {

std::string NumberFormat::Grouped(int64_t value) {
    // Work on the magnitude as unsigned so that the smallest int64 has a positive counterpart.
    uint64_t magnitude =
        value < 0 ? uint64_t{0} - static_cast<uint64_t>(value) : static_cast<uint64_t>(value);
    std::string digits = std::to_string(magnitude);
    std::string out;
    out.reserve(digits.size() + digits.size() / 3 + 1);
    if (value < 0) out.push_back('-');
    for (size_t i = 0; i < digits.size(); ++i) {
        if (i > 0 && (digits.size() - i) % 3 == 0) out.push_back(',');
        out.push_back(digits[i]);
    }
    return out;
}

std::string NumberFormat::Plain(int64_t value) {
    return std::to_string(value);
}

}  // namespace trayek
