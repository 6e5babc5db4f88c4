// The eight cities of the world, numbered 1 to 8: the city word the menu stores, the key of the
// display name, and the number that also measures the distance of a trip.
#pragma once
#include <string>
#include <string_view>

namespace trayek {

class Cities {
  public:
    static constexpr int kCount = 8;

    /// The city number (1..8) of a city word ("Satu" .. "Delapan"), 0 for anything else.
    static int NumberOf(std::string_view word);
    /// The city word of a number, empty outside 1..8.
    static std::string_view WordOf(int number);
    /// The settings key of the city's display name: "Kota" + number.
    static std::string DisplayNameKey(int number);
};

}  // namespace trayek
