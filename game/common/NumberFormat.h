// How the game writes numbers on screen: money with digit grouping, fares as plain integers.
#pragma once
#include <cstdint>
#include <string>

namespace trayek {

class NumberFormat {
  public:
    /// Digit groups of three separated by commas, no decimals: 4000 -> "4,000", -1234567 ->
    /// "-1,234,567".
    static std::string Grouped(int64_t value);
    /// A plain integer: 2000 -> "2000".
    static std::string Plain(int64_t value);
};

}  // namespace trayek
