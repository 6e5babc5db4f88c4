// PhysicsSystem: the engine-facing side of the physics world.
#include "engine/physics/PhysicsSystem.h"

#include "engine/core/Log.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/WheelCollider.h"
#include "engine/physics/detail/PhysicsWorld.h"

namespace eng {

// Connects the engine to the PhysicsWorld it owns: steps, settings and queries are passed on to
// that world, which holds the simulation state. The trigger setting is the exception, since it is
// kept here and each query turns its QueryTriggerInteraction into a plain yes or no before calling
// the world. Objects being destroyed have their physics components removed from the world. Static
// callers find the system through Current(), which depends on an engine being current and having
// this system.
PhysicsSystem::PhysicsSystem(Engine& engine)
    : engine_(engine), world_(std::make_unique<PhysicsWorld>(engine)) {
    world_->Adopt();
}

// Defined here because the header only forward-declares PhysicsWorld, and unique_ptr needs the
// complete type to delete it.
PhysicsSystem::~PhysicsSystem() = default;

void PhysicsSystem::FixedStep(float dt) {
    world_->Step(dt);
}

void PhysicsSystem::OnObjectDestroyed(GameObject& object) {
    // Components are normally gone through OnDisable; this catches any left registered.
    for (const auto& c : object.components()) {
        // A component matches at most one branch, and types outside these three are passed over.
        // Removal also runs for components that OnDisable has already taken out, so the world's
        // Remove has to accept ones it no longer holds.
        if (auto* col = dynamic_cast<Collider*>(c.get()))
            world_->Remove(*col);
        else if (auto* rb = dynamic_cast<Rigidbody*>(c.get()))
            world_->Remove(*rb);
        else if (auto* w = dynamic_cast<WheelCollider*>(c.get()))
            world_->Remove(*w);
    }
}

Vec3 PhysicsSystem::gravity() const {
    return world_->gravity();
}
void PhysicsSystem::SetGravity(const Vec3& g) {
    world_->SetGravity(g);
}

void PhysicsSystem::IgnoreLayerCollision(int layerA, int layerB, bool ignore) {
    // The world stores whether two layers collide, the opposite of the flag here: ignore = true is
    // passed on as collide = false. GetIgnoreLayerCollision negates again on the way back, so both
    // must change together.
    world_->SetLayersCollide(layerA, layerB, !ignore);
}
bool PhysicsSystem::GetIgnoreLayerCollision(int layerA, int layerB) const {
    return !world_->LayersCollide(layerA, layerB);
}
void PhysicsSystem::IgnoreCollision(Collider* a, Collider* b, bool ignore) {
    world_->IgnoreCollision(a, b, ignore);
}

bool PhysicsSystem::Raycast(const Vec3& origin, const Vec3& direction, RaycastHit& hit,
                            float maxDistance, int layerMask, QueryTriggerInteraction triggers) {
    // An explicit Ignore or Collide wins over the global setting: with queriesHitTriggers_ true,
    // Ignore still gives false, and UseGlobal gives true. RaycastAll, SphereCast and OverlapSphere
    // repeat this rule, so a new enum value must be handled in all four.
    bool hitTriggers = triggers == QueryTriggerInteraction::UseGlobal
                           ? queriesHitTriggers_
                           : triggers == QueryTriggerInteraction::Collide;
    return world_->Raycast(origin, direction, hit, maxDistance, layerMask, hitTriggers);
}

std::vector<RaycastHit> PhysicsSystem::RaycastAll(const Vec3& origin, const Vec3& direction,
                                                  float maxDistance, int layerMask,
                                                  QueryTriggerInteraction triggers) {
    bool hitTriggers = triggers == QueryTriggerInteraction::UseGlobal
                           ? queriesHitTriggers_
                           : triggers == QueryTriggerInteraction::Collide;
    return world_->RaycastAll(origin, direction, maxDistance, layerMask, hitTriggers);
}

bool PhysicsSystem::SphereCast(const Vec3& origin, float radius, const Vec3& direction,
                               RaycastHit& hit, float maxDistance, int layerMask,
                               QueryTriggerInteraction triggers) {
    bool hitTriggers = triggers == QueryTriggerInteraction::UseGlobal
                           ? queriesHitTriggers_
                           : triggers == QueryTriggerInteraction::Collide;
    return world_->SphereCast(origin, radius, direction, hit, maxDistance, layerMask, hitTriggers);
}

std::vector<Collider*> PhysicsSystem::OverlapSphere(const Vec3& center, float radius, int layerMask,
                                                    QueryTriggerInteraction triggers) {
    bool hitTriggers = triggers == QueryTriggerInteraction::UseGlobal
                           ? queriesHitTriggers_
                           : triggers == QueryTriggerInteraction::Collide;
    return world_->OverlapSphere(center, radius, layerMask, hitTriggers);
}

void PhysicsSystem::SyncTransforms() {
    world_->SyncTransforms();
}

const PhysicsStats& PhysicsSystem::stats() const {
    return world_->stats();
}

PhysicsSystem* PhysicsSystem::Current() {
    Engine* e = Engine::CurrentOrNull();
    if (!e) {
        // Logged on each call, so a query made every frame without an engine repeats this line
        // every frame.
        Log::Error("Physics: no engine is running");
        return nullptr;
    }
    auto* s = e->GetSystem<PhysicsSystem>();
    if (!s) Log::Error("Physics: the engine has no PhysicsSystem");
    return s;
}

}  // namespace eng
