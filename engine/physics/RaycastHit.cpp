// What a hit leads to: the body and the transform game code tests tags and speeds on.
#include "engine/physics/RaycastHit.h"

#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"

namespace eng {

Rigidbody* RaycastHit::rigidbody() const {
    return collider ? collider->attachedRigidbody() : nullptr;
}

Transform* RaycastHit::transform() const {
    if (Rigidbody* rb = rigidbody()) return &rb->transform();
    return collider ? &collider->transform() : nullptr;
}

GameObject* RaycastHit::gameObject() const {
    Transform* t = transform();
    return t ? &t->gameObject() : nullptr;
}

bool RaycastHit::CompareTag(const char* tag) const {
    const GameObject* body = gameObject();
    return (body && body->CompareTag(tag)) || (collider && collider->gameObject().CompareTag(tag));
}

}  // namespace eng
