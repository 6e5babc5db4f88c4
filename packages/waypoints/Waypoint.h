// One point of a waypoint path that names what happens there: a method sent to the follower's
// object on arrival, another on departure, and how long the follower stands before going on.
#pragma once
#include <string>

#include "engine/core/Component.h"

namespace pkg {

class Waypoint : public eng::Component {
  public:
    static void Register();

    std::string onReach;       // sent to the follower's object when it arrives; empty: nothing
    std::string onLeave;       // sent when it moves on; empty: nothing
    float waitSeconds = 0.0f;  // standing time before moving on (the follower is not moving)
};

}  // namespace pkg
