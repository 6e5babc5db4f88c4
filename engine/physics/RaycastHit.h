// The result of a ray or sweep query: where it hit, the surface normal and what was hit.
#pragma once
#include "engine/math/Math.h"

namespace eng {

class Collider;
class Rigidbody;
class Transform;
class GameObject;

struct RaycastHit {
    Vec3 point{0.0f};
    Vec3 normal{0.0f};
    float distance = 0.0f;
    Collider* collider = nullptr;
    /// The triangle hit on a mesh or terrain collider, -1 for other shapes.
    int triangleIndex = -1;

    /// The rigid body the hit collider belongs to, or null for a static collider.
    Rigidbody* rigidbody() const;
    /// The rigid body's transform when there is one, else the collider's own transform.
    Transform* transform() const;
    /// The object of transform().
    GameObject* gameObject() const;
    /// True when the body's object or the hit collider's own object carries `tag`: a car's body
    /// and a trigger child of it count as the same thing hit.
    bool CompareTag(const char* tag) const;
};

}  // namespace eng
