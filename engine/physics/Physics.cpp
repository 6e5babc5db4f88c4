// The static face of physics for game code: everything goes to the current engine's system.
#include "engine/physics/Physics.h"

#include "engine/physics/PhysicsSystem.h"

namespace eng {

// Forwards game code's static calls to the PhysicsSystem of the current engine. The system is
// looked up again on each call and never stored, so calls follow whichever engine is current. When
// there is none, setters do nothing and queries report no hit or an empty list, while Current()
// logs the error. The short Raycast and Linecast go through the full Raycast, and CheckSphere
// through OverlapSphere, so they share its filtering by layer and trigger.
Vec3 Physics::gravity() {
    PhysicsSystem* s = PhysicsSystem::Current();
    return s ? s->gravity() : Vec3(0.0f, -9.81f, 0.0f);
}

void Physics::SetGravity(const Vec3& g) {
    if (PhysicsSystem* s = PhysicsSystem::Current()) s->SetGravity(g);
}

bool Physics::queriesHitTriggers() {
    PhysicsSystem* s = PhysicsSystem::Current();
    // Without a system this gives false, the same as the default setting of a new PhysicsSystem.
    return s && s->queriesHitTriggers();
}

void Physics::SetQueriesHitTriggers(bool hit) {
    if (PhysicsSystem* s = PhysicsSystem::Current()) s->SetQueriesHitTriggers(hit);
}

bool Physics::Raycast(const Vec3& origin, const Vec3& direction, RaycastHit& hit, float maxDistance,
                      int layerMask, QueryTriggerInteraction triggers) {
    PhysicsSystem* s = PhysicsSystem::Current();
    return s && s->Raycast(origin, direction, hit, maxDistance, layerMask, triggers);
}

bool Physics::Raycast(const Vec3& origin, const Vec3& direction, float maxDistance, int layerMask,
                      QueryTriggerInteraction triggers) {
    RaycastHit hit;
    // The hit details are dropped; the cost is that of the full query.
    return Raycast(origin, direction, hit, maxDistance, layerMask, triggers);
}

bool Physics::Linecast(const Vec3& start, const Vec3& end, RaycastHit& hit, int layerMask,
                       QueryTriggerInteraction triggers) {
    Vec3 d = end - start;
    float len = glm::length(d);
    // Equal end points have no direction, and dividing by a zero length would give NaN components.
    // `hit` is left as the caller passed it.
    if (len <= 0.0f) return false;
    // The segment becomes a unit direction plus a distance limit: from (0, 0, 0) to (0, 0, 5)
    // casts along (0, 0, 1) with a maxDistance of 5, so nothing beyond `end` is reported.
    return Raycast(start, d / len, hit, len, layerMask, triggers);
}

std::vector<RaycastHit> Physics::RaycastAll(const Vec3& origin, const Vec3& direction,
                                            float maxDistance, int layerMask,
                                            QueryTriggerInteraction triggers) {
    PhysicsSystem* s = PhysicsSystem::Current();
    return s ? s->RaycastAll(origin, direction, maxDistance, layerMask, triggers)
             : std::vector<RaycastHit>{};
}

bool Physics::SphereCast(const Vec3& origin, float radius, const Vec3& direction, RaycastHit& hit,
                         float maxDistance, int layerMask, QueryTriggerInteraction triggers) {
    PhysicsSystem* s = PhysicsSystem::Current();
    return s && s->SphereCast(origin, radius, direction, hit, maxDistance, layerMask, triggers);
}

std::vector<Collider*> Physics::OverlapSphere(const Vec3& center, float radius, int layerMask,
                                              QueryTriggerInteraction triggers) {
    PhysicsSystem* s = PhysicsSystem::Current();
    return s ? s->OverlapSphere(center, radius, layerMask, triggers) : std::vector<Collider*>{};
}

bool Physics::CheckSphere(const Vec3& center, float radius, int layerMask,
                          QueryTriggerInteraction triggers) {
    // Collects the full list of overlaps just to test whether it is empty, so it is no cheaper
    // than OverlapSphere.
    return !OverlapSphere(center, radius, layerMask, triggers).empty();
}

void Physics::SyncTransforms() {
    if (PhysicsSystem* s = PhysicsSystem::Current()) s->SyncTransforms();
}

void Physics::IgnoreLayerCollision(int layerA, int layerB, bool ignore) {
    if (PhysicsSystem* s = PhysicsSystem::Current())
        s->IgnoreLayerCollision(layerA, layerB, ignore);
}

bool Physics::GetIgnoreLayerCollision(int layerA, int layerB) {
    PhysicsSystem* s = PhysicsSystem::Current();
    // False means "not ignored", which is also the answer when there is no system.
    return s && s->GetIgnoreLayerCollision(layerA, layerB);
}

void Physics::IgnoreCollision(Collider* a, Collider* b, bool ignore) {
    if (PhysicsSystem* s = PhysicsSystem::Current()) s->IgnoreCollision(a, b, ignore);
}

}  // namespace eng
