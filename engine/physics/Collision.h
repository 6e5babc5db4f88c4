// What a collision callback receives: the other side of a touching pair and its contact points.
#pragma once
#include <vector>

#include "engine/math/Math.h"

namespace eng {

class Collider;
class Rigidbody;
class Transform;
class GameObject;

struct ContactPoint {
    Vec3 point{0.0f};
    /// Points from the other collider towards this one.
    Vec3 normal{0.0f};
    /// Negative while the shapes overlap.
    float separation = 0.0f;
    Collider* thisCollider = nullptr;
    Collider* otherCollider = nullptr;
};

/// Always seen from the receiving side: `collider` is the other collider.
struct Collision {
    Collider* collider = nullptr;
    Collider* thisCollider = nullptr;
    Rigidbody* rigidbody = nullptr;    // the other collider's body, or null when static
    GameObject* gameObject = nullptr;  // the other collider's object
    Transform* transform = nullptr;    // the other body's transform, else the other collider's
    /// Velocity of the other side relative to this side at the first contact point.
    Vec3 relativeVelocity{0.0f};
    /// Total impulse of the step's contact response (newton seconds).
    Vec3 impulse{0.0f};
    std::vector<ContactPoint> contacts;

    int contactCount() const { return static_cast<int>(contacts.size()); }
};

}  // namespace eng
