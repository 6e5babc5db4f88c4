// A car's lane record. A backward car starts with its own spawn column as target, so it moves on
// to the next point at once.
#include "game/traffic/MovePath.h"

#include "engine/core/Engine.h"
#include "engine/core/Reflect.h"
#include "game/traffic/TrafficManager.h"

namespace trayek {

void MovePath::InitStartPosition(int lane, int column, bool isLoop, bool isForward) {
    forward = isForward;
    w = lane;
    loop = isLoop;
    TrafficManager* manager = trafficManager.get();
    targetPointsTotal = manager ? manager->getPointsTotal(0) - 2 : 0;
    const int n = targetPointsTotal;
    int target = forward ? column + 1 : column;
    if (loop && (column < 1 || column >= n)) target = forward ? 1 : n;
    targetPoint = target;
    finishPos = manager ? manager->getNextPoint(lane, target) : eng::Vec3(0.0f);
}

// Switched off before it goes at the end of the frame, so that a copy handed out again meanwhile
// does not wake it.
void MovePath::OnRecycle() {
    SetEnabled(false);
    eng::Destroy(this);
}

void MovePath::Register() {
    eng::Reflect<MovePath>("MovePath")
        .Field("w", &MovePath::w)
        .Field("forward", &MovePath::forward)
        .Field("trafficManager", &MovePath::trafficManager)
        .Field("finishPos", &MovePath::finishPos)
        .Field("nextFinishPos", &MovePath::nextFinishPos)
        .Field("targetPoint", &MovePath::targetPoint)
        .Field("targetPointsTotal", &MovePath::targetPointsTotal)
        .Field("loop", &MovePath::loop);
}

}  // namespace trayek
