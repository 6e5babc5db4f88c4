// WaypointManager: the seat table and its registration.
#include "packages/waypoints/WaypointManager.h"

#include "engine/core/Reflect.h"
#include "packages/waypoints/WaypointPath.h"

namespace pkg {

using namespace eng;

// Maps a seat number to one of ten separate path fields, which are registered under their own
// names and gathered into an array only for the lookup.
void WaypointManager::Register() {
    Reflect<WaypointManager>("WaypointManager")
        .Field("waypoint1", &WaypointManager::waypoint1)
        .Field("waypoint2", &WaypointManager::waypoint2)
        .Field("waypoint3", &WaypointManager::waypoint3)
        .Field("waypoint4", &WaypointManager::waypoint4)
        .Field("waypoint5", &WaypointManager::waypoint5)
        .Field("waypoint6", &WaypointManager::waypoint6)
        .Field("waypoint7", &WaypointManager::waypoint7)
        .Field("waypoint8", &WaypointManager::waypoint8)
        .Field("waypoint9", &WaypointManager::waypoint9)
        .Field("waypoint10", &WaypointManager::waypoint10);
}

WaypointPath* WaypointManager::SeatPath(int seat) const {
    // Built anew on each call, so a field reassigned at run time is seen by the next lookup. The
    // order here is what ties a seat number to its field.
    const std::array<WaypointPath*, kSeats> seats = {waypoint1, waypoint2, waypoint3, waypoint4,
                                                     waypoint5, waypoint6, waypoint7, waypoint8,
                                                     waypoint9, waypoint10};
    // Must come before the indexing: seat 1 reads element 0 and seat 10 element 9, while 0 and 11
    // return null.
    if (seat < 1 || seat > kSeats) return nullptr;
    return seats[seat - 1];
}

}  // namespace pkg
