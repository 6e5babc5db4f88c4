// The bus's holder of its ten seat paths (the object tagged "Waypoint"); a passenger's follower
// takes the path of its seat number when it starts.
#pragma once
#include <array>

#include "engine/core/Component.h"

namespace pkg {

class WaypointPath;

class WaypointManager : public eng::Component {
  public:
    static constexpr int kSeats = 10;
    static void Register();

    WaypointPath* waypoint1 = nullptr;
    WaypointPath* waypoint2 = nullptr;
    WaypointPath* waypoint3 = nullptr;
    WaypointPath* waypoint4 = nullptr;
    WaypointPath* waypoint5 = nullptr;
    WaypointPath* waypoint6 = nullptr;
    WaypointPath* waypoint7 = nullptr;
    WaypointPath* waypoint8 = nullptr;
    WaypointPath* waypoint9 = nullptr;
    WaypointPath* waypoint10 = nullptr;

    /// The path of seat 1..10, or null (unset, or a seat number out of range).
    WaypointPath* SeatPath(int seat) const;
};

}  // namespace pkg
