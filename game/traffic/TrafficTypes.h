// Registration of the traffic components with the type registry.
#pragma once

namespace trayek {

/// Registers the lanes and spawner, the lane record and markers, the driver, the horn sensor and
/// the junction lights (fields and callable methods).
void RegisterTrafficTypes();

}  // namespace trayek
