// Exact ray tests against boxes and spheres (alone or as children of a body's compound), which
// Bullet answers only approximately: a ray against a long road slab could miss by centimetres.
#pragma once
#include <btBulletDynamicsCommon.h>

#include <cmath>

namespace eng {

namespace exact {

/// Entry fraction of the segment into a box centred at the origin of `pose`, or < 0 for a miss
/// (a segment that starts inside does not hit). `normal` gets the world normal of the face.
inline float RayBox(const btTransform& pose, const btVector3& half, const btVector3& from,
                    const btVector3& to, btVector3& normal) {
    btTransform inv = pose.inverse();
    btVector3 a = inv * from, b = inv * to, d = b - a;
    float enter = 0.0f, leave = 1.0f;
    int axis = -1;
    float sign = 0.0f;
    for (int i = 0; i < 3; ++i) {
        if (std::fabs(d[i]) < 1e-12f) {
            if (a[i] < -half[i] || a[i] > half[i]) return -1.0f;
            continue;
        }
        float t1 = (-half[i] - a[i]) / d[i], t2 = (half[i] - a[i]) / d[i];
        float s = -1.0f;
        if (t1 > t2) {
            std::swap(t1, t2);
            s = 1.0f;
        }
        if (t1 > enter) {
            enter = t1;
            axis = i;
            sign = s;
        }
        leave = std::min(leave, t2);
        if (enter > leave) return -1.0f;
    }
    if (axis < 0) return -1.0f;  // starts inside
    btVector3 n(0, 0, 0);
    n[axis] = sign;
    normal = pose.getBasis() * n;
    return enter;
}

inline float RaySphere(const btVector3& centre, float radius, const btVector3& from,
                       const btVector3& to, btVector3& normal) {
    btVector3 d = to - from, m = from - centre;
    float a = d.dot(d), b = m.dot(d), c = m.dot(m) - radius * radius;
    if (c <= 0.0f || a <= 0.0f) return -1.0f;  // starts inside, or no length
    float disc = b * b - a * c;
    if (disc < 0.0f) return -1.0f;
    float t = (-b - std::sqrt(disc)) / a;
    if (t < 0.0f || t > 1.0f) return -1.0f;
    normal = (m + d * t).normalized();
    return t;
}

/// A primitive shape's hit, or false when the shape is not one this file knows.
inline bool RayShape(const btCollisionShape* shape, const btTransform& pose, const btVector3& from,
                     const btVector3& to, float& fraction, btVector3& normal) {
    switch (shape->getShapeType()) {
        case BOX_SHAPE_PROXYTYPE:
            fraction =
                RayBox(pose, static_cast<const btBoxShape*>(shape)->getHalfExtentsWithMargin(),
                       from, to, normal);
            return true;
        case SPHERE_SHAPE_PROXYTYPE:
            fraction =
                RaySphere(pose.getOrigin(), static_cast<const btSphereShape*>(shape)->getRadius(),
                          from, to, normal);
            return true;
        default:
            return false;
    }
}

}  // namespace exact

/// Tests a whole collision object when every shape in it is a box or sphere: calls
/// onHit(childIndex, fraction, worldNormal) for each shape hit (child -1 for a plain object)
/// and returns true. Returns false, calling nothing, when Bullet must test the object.
template <class OnHit>
bool ExactRay(const btCollisionObject& object, const btVector3& from, const btVector3& to,
              OnHit&& onHit) {
    const btCollisionShape* shape = object.getCollisionShape();
    const btTransform& pose = object.getWorldTransform();
    if (shape->getShapeType() == COMPOUND_SHAPE_PROXYTYPE) {
        const auto* compound = static_cast<const btCompoundShape*>(shape);
        int n = compound->getNumChildShapes();
        for (int i = 0; i < n; ++i) {
            int type = compound->getChildShape(i)->getShapeType();
            if (type != BOX_SHAPE_PROXYTYPE && type != SPHERE_SHAPE_PROXYTYPE) return false;
        }
        for (int i = 0; i < n; ++i) {
            float f = -1.0f;
            btVector3 normal(0, 0, 0);
            exact::RayShape(compound->getChildShape(i), pose * compound->getChildTransform(i), from,
                            to, f, normal);
            if (f >= 0.0f) onHit(i, f, normal);
        }
        return true;
    }
    float f = -1.0f;
    btVector3 normal(0, 0, 0);
    if (!exact::RayShape(shape, pose, from, to, f, normal)) return false;
    if (f >= 0.0f) onHit(-1, f, normal);
    return true;
}

}  // namespace eng
