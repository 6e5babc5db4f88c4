// Small pose helpers shared by the world's files.
#pragma once
#include <btBulletDynamicsCommon.h>

#include <cmath>

#include "engine/core/Transform.h"
#include "engine/physics/detail/BulletConvert.h"

namespace eng {

// Turns engine transforms into Bullet poses, keeps scales away from zero and compares poses within
// a tolerance.
inline btTransform ObjectPose(const Transform& t) {
    return bt::Pose(t.position(), t.rotation());
}

inline Vec3 SafeScale(const Transform& t) {
    Vec3 s = t.lossyScale();
    // A scale of (0, 2, -1) becomes (1e-6, 2, -1); mirrored axes keep their sign.
    for (int i = 0; i < 3; ++i)
        if (!std::isfinite(s[i]) || std::fabs(s[i]) < 1e-6f) s[i] = 1e-6f;
    return s;
}

inline bool SameTransform(const btTransform& a, const btTransform& b) {
    // Squared length: about 1e-5 units of distance.
    if ((a.getOrigin() - b.getOrigin()).length2() > 1e-10f) return false;
    btQuaternion qa = a.getRotation(), qb = b.getRotation();
    // q and -q are the same rotation, hence the inner absolute value.
    return std::fabs(std::fabs(qa.dot(qb)) - 1.0f) < 1e-7f;
}

}  // namespace eng
