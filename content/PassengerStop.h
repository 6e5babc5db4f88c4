// A passenger stop as the stop sensors expect it: the stop root, its sign (a trigger tagged
// "Penumpang") as child 0 and the group of waiting passengers as child 1, the stop a little
// ahead of the root on the kerb side of the road.
#pragma once
#include <string>

#include "game/common/LajurTraffic.h"

namespace eng {
class GameObject;
}

namespace trayek::content {

class ModelKit;

struct PassengerStopLayout {
    std::string name = "HalteKiri";
    LajurTraffic side = LajurTraffic::LajurKiri;  // the kerb is on the left when traffic keeps left
    float ahead = 45.0f;  // metres from the root (where the bus starts) to the stop
    int passengers = 3;   // they take seats 1, 2, 3 ...
};

/// A waiting passenger: animator (idle, walk, sit, run), voice, a follower that boarding switches
/// on (it takes seat `seat` in the bus) and the passenger's animation component.
eng::GameObject* BuildPassenger(ModelKit& kit, const std::string& name, eng::GameObject* parent,
                                int seat, const char* shirt);

/// Builds the stop at the origin (a template: copies are placed where the bus starts).
eng::GameObject* BuildPassengerStop(ModelKit& kit, const PassengerStopLayout& layout = {});

}  // namespace trayek::content
