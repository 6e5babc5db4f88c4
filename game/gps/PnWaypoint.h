// One point of a route answered by the road graph.
#pragma once
#include "engine/math/Math.h"

namespace trayek {

struct PnWaypoint {
    eng::Vec3 position{0.0f};

    bool operator==(const PnWaypoint&) const = default;
};

}  // namespace trayek
