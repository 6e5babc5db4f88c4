// Registration of every game component type; each subsystem folder adds its one line.
#pragma once

namespace trayek {

/// Registers the component types of every game subsystem (fields and callable methods).
void RegisterGameTypes();

}  // namespace trayek
