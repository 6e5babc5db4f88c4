// The scene's holder of up to ten waypoint paths for the roadside figures. It is the same record
// as the bus's seat-path holder of the waypoint package ("WaypointManager" in scene files, with
// waypoint1 .. waypoint10): both name their paths and neither is read by the ambience code.
#pragma once
#include "packages/waypoints/WaypointManager.h"

namespace trayek {

using WaypointManager = pkg::WaypointManager;

}  // namespace trayek
