// Registration of the bus package's types: the vehicle physics and sound components and the
// settings of the two camera modes.
#pragma once

namespace pkg {

/// Registers VehiclePhysics, VehicleSound and the driver and orbit camera-mode settings; safe to
/// call twice.
void RegisterVehicleTypes();

}  // namespace pkg
