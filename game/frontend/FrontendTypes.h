// Registration of the front end's component types (the bus assembly).
#pragma once

namespace trayek {

/// Registers the lamp, door, wiper and view assemblies of the bus.
void RegisterFrontendTypes();

}  // namespace trayek
