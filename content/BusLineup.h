// The buses of the game, in the order of their numbers: the driving scene's template list and the
// menu's showroom lists both follow it, so that a bus number means the same bus everywhere.
#pragma once
#include <string>
#include <vector>

#include "content/BusModel.h"

namespace trayek::content {

struct BusOffer {
    std::string name;  // shown in the showroom
    int price;         // coins
    BusModelLayout layout;
};

/// Bus 0 costs exactly the starting money, so a new player can buy it and nothing more.
std::vector<BusOffer> BusLineup();

}  // namespace trayek::content
