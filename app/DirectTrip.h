// Starting the driving scene straight from the command line skips the menu, and with it what the
// menu writes before a trip: a new player's money and the trip's two cities, each as its word and
// its number. Without the numbers the trip pays no fare (the finish, tripled or not, adds
// nothing), so a direct start writes what the menu would have, and nothing the store already
// holds.
#pragma once
#include <string>

namespace trayek {

class DirectTrip {
  public:
    /// For a start in "Play": makes a store without money a new player, then completes the trip:
    /// a city whose word or number is missing gets it from the other, and a city with neither gets
    /// the default trip's (city 1 to city 2). Any other scene is left alone.
    static void Prepare(const std::string& scene);
};

}  // namespace trayek
