// Placing things beside the plan's road: points measured from its centre line across to one
// side, and the turns that face a model's front (+z) along a direction on the ground.
#pragma once
#include <cmath>

#include "content/world/WorldPlan.h"
#include "engine/math/Math.h"

namespace trayek::content {

/// The turn about the vertical that points a model's +z along `dir` (left-handed frame).
inline float YawAlong(eng::Vec3 dir) {
    return std::atan2(dir.x, dir.z) * 57.2957795f;
}

/// The direction to the left of a driver heading `dir`, on the ground.
inline eng::Vec3 LeftOf(eng::Vec3 dir) {
    const eng::Vec3 flat(dir.x, 0.0f, dir.z);
    const float n = std::sqrt(flat.x * flat.x + flat.z * flat.z);
    return n > 0.0f ? eng::Vec3(-flat.z / n, 0.0f, flat.x / n) : eng::Vec3(0, 0, 1);
}

/// A point `out` metres from the centre line at `x` towards `side` (+1 left of eastbound), at
/// the road's height: the towns and the road corridor are flat at it.
inline eng::Vec3 Beside(const WorldPlan& plan, float x, int side, float out) {
    const RoadFrame f = plan.RoadAt(x);
    return f.centre + f.left * (static_cast<float>(side) * out);
}

/// The turn that faces a model's front towards the road from `side`.
inline float YawTowardRoad(const WorldPlan& plan, float x, int side) {
    return YawAlong(plan.RoadAt(x).left * static_cast<float>(-side));
}

/// +1 where traffic keeps left, -1 where it keeps right.
inline int KeepSign(LajurTraffic traffic) {
    return traffic == LajurTraffic::LajurKiri ? 1 : -1;
}

}  // namespace trayek::content
