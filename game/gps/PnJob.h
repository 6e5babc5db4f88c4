// One route request waiting in the road graph's queue.
#pragma once
#include <functional>
#include <optional>
#include <vector>

#include "engine/math/Math.h"
#include "game/gps/PnWaypoint.h"

namespace trayek {

/// The route, or nothing when no route exists.
using PnPath = std::optional<std::vector<PnWaypoint>>;
using PnCallback = std::function<void(const PnPath&)>;

struct PnJob {
    eng::Vec3 origin{0.0f};
    eng::Vec3 targetPosition{0.0f};
    PnCallback callback;
    /// Who asked; a requester with a request still pending cannot queue another. Null: anonymous.
    const void* requester = nullptr;
};

}  // namespace trayek
