// The side of the road a map's traffic keeps to; a scene setting of the trip controller read by the
// passenger stops, the map change, the traffic spawners and the junction lights.
#pragma once
#include <string>
#include <vector>

#include "engine/core/Reflect.h"

namespace trayek {

enum class LajurTraffic : int {
    LajurKiri = 0,   // traffic keeps to the left
    LajurKanan = 1,  // traffic keeps to the right
};

}  // namespace trayek

// Scene files may write the side by name ("LajurKanan") as well as by number.
template <>
inline const std::vector<std::string>& eng::EnumNames<trayek::LajurTraffic>() {
    static const std::vector<std::string> names{"LajurKiri", "LajurKanan"};
    return names;
}
