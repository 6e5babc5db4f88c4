// Registration of the route subsystem's component types (stops, passengers, bus sensors).
#pragma once

namespace trayek {

/// Registers the passenger-stop and pick-up sensors, the passenger animation and the tables of
/// the ferry and map-change sensors of the bus.
void RegisterRouteTypes();

}  // namespace trayek
