// Waypoint: registration of the per-point actions.
#include "packages/waypoints/Waypoint.h"

#include "engine/core/Reflect.h"

namespace pkg {

using namespace eng;

void Waypoint::Register() {
    Reflect<Waypoint>("Waypoint")
        .Field("onReach", &Waypoint::onReach)
        .Field("onLeave", &Waypoint::onLeave)
        .Field("waitSeconds", &Waypoint::waitSeconds);
}

}  // namespace pkg
