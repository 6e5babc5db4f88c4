// Registration of the trip-control components with the type registry.
#pragma once

namespace trayek {

/// Registers GameManager, Keuangan, ColorImg and Blinker (fields and callable methods).
void RegisterTripTypes();

}  // namespace trayek
