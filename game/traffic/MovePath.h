// A traffic car's place on its lane: the lane, the direction of travel and the lane points it is
// heading for. Attached by the spawner to every car it hands out.
#pragma once
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/math/Math.h"
#include "game/pooling/IPooled.h"

namespace trayek {

class TrafficManager;

class MovePath : public eng::Component, public IPooled {
  public:
    int w = 0;                                // lane index (row of the spawner's grid)
    bool forward = false;                     // travels towards higher column numbers
    eng::Ref<TrafficManager> trafficManager;  // whose grid the car follows; null once it is gone
    eng::Vec3 finishPos{0.0f};                // the current target lane point
    eng::Vec3 nextFinishPos{0.0f};  // the target after it; zero until the driver first sets it
    int targetPoint = 0;            // column of the current target
    int targetPointsTotal = 0;      // the number of path points
    bool loop = false;              // the lane is closed

    /// Places the record on `lane` at `column`, heading for the next point in its direction.
    void InitStartPosition(int lane, int column, bool isLoop, bool isForward);

    /// Belongs to one trip on the road: handed back, the car loses it (the next hand-out
    /// attaches a fresh one).
    void OnRecycle() override;

    static void Register();
};

}  // namespace trayek
