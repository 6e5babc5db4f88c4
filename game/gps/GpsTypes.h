// Registration of the route-finding components with the type registry.
#pragma once

namespace trayek {

/// Registers Pathnet, PathnetNode and PathnetConnection (fields and callable methods).
void RegisterGpsTypes();

}  // namespace trayek
