// A walking cow: walks while its waypoint follower moves and grazes ("eat") while it stands.
#pragma once
#include "engine/core/Component.h"

namespace eng {
class Animator;
}  // namespace eng

namespace pkg {
class WaypointMover;
}

namespace trayek {

class SapiWalk : public eng::Component {
  public:
    pkg::WaypointMover* mover = nullptr;  // authored, or the one on this object
    eng::Animator* anim = nullptr;        // the animator of this object

    void Run();
    /// Switches the figure's own object off for good.
    void Hilang();

    void Start() override;
    void Update() override;

    static void Register();
};

}  // namespace trayek
