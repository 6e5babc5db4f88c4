// A cyclist: rides ("Take 001") while its waypoint follower moves, stands ("idle1") otherwise.
#pragma once
#include "engine/core/Component.h"

namespace eng {
class Animator;
}  // namespace eng

namespace pkg {
class WaypointMover;
}

namespace trayek {

class BicycleRun : public eng::Component {
  public:
    pkg::WaypointMover* mover = nullptr;  // authored, or the one on this object
    eng::Animator* anim = nullptr;        // the animator of this object

    void Run();

    void Start() override;
    void Update() override;

    static void Register();
};

}  // namespace trayek
