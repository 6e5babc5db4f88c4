// Conversions between the engine's GLM types and Bullet's, kept at the module's edge.
#pragma once
#include <btBulletDynamicsCommon.h>

#include "engine/math/Math.h"

namespace eng::bt {

inline btVector3 ToBt(const Vec3& v) {
    return btVector3(v.x, v.y, v.z);
}
inline Vec3 ToVec(const btVector3& v) {
    return Vec3(v.x(), v.y(), v.z());
}
inline btQuaternion ToBt(const Quat& q) {
    return btQuaternion(q.x, q.y, q.z, q.w);
}
inline Quat ToQuat(const btQuaternion& q) {
    return Quat(q.w(), q.x(), q.y(), q.z());
}
inline btTransform Pose(const Vec3& p, const Quat& q) {
    return btTransform(ToBt(q), ToBt(p));
}
inline btTransform Offset(const Vec3& p) {
    btTransform t;
    t.setIdentity();
    t.setOrigin(ToBt(p));
    return t;
}

}  // namespace eng::bt
