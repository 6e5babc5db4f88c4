// Registration of the route-finding components with the type registry.
#pragma once

namespace trayek {

/// Registers Pathnet, PathnetNode, PathnetConnection and PathnetGPS (fields and callable methods).
void RegisterGpsTypes();

}  // namespace trayek
