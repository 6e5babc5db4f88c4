// Physics queries and world settings for game code: rays, sweeps, overlaps, gravity and the layer
// collision matrix, all on the current engine's physics system.
#pragma once
#include <limits>
#include <vector>

#include "engine/math/Math.h"
#include "engine/physics/Layers.h"
#include "engine/physics/RaycastHit.h"

namespace eng {

class Collider;

/// Whether a query sees trigger colliders.
enum class QueryTriggerInteraction { UseGlobal, Ignore, Collide };

class Physics {
  public:
    static constexpr float kInfinity = std::numeric_limits<float>::infinity();
    /// Every layer but "Ignore Raycast".
    static constexpr int kDefaultRaycastLayers = ~(1 << LayerMask::kIgnoreRaycast);
    static constexpr int kAllLayers = ~0;

    static Vec3 gravity();
    static void SetGravity(const Vec3& g);
    /// The global answer for QueryTriggerInteraction::UseGlobal (default: triggers not hit).
    static bool queriesHitTriggers();
    static void SetQueriesHitTriggers(bool hit);

    /// The nearest hit along the ray within maxDistance on the mask. The "Ignore Raycast" layer is
    /// never hit. `direction` need not be normalised.
    static bool Raycast(const Vec3& origin, const Vec3& direction, RaycastHit& hit,
                        float maxDistance = kInfinity, int layerMask = kDefaultRaycastLayers,
                        QueryTriggerInteraction triggers = QueryTriggerInteraction::UseGlobal);
    static bool Raycast(const Vec3& origin, const Vec3& direction, float maxDistance = kInfinity,
                        int layerMask = kDefaultRaycastLayers,
                        QueryTriggerInteraction triggers = QueryTriggerInteraction::UseGlobal);
    /// The first hit on the segment from start to end.
    static bool Linecast(const Vec3& start, const Vec3& end, RaycastHit& hit,
                         int layerMask = kDefaultRaycastLayers,
                         QueryTriggerInteraction triggers = QueryTriggerInteraction::UseGlobal);
    /// Every collider the ray passes, nearest first.
    static std::vector<RaycastHit> RaycastAll(
        const Vec3& origin, const Vec3& direction, float maxDistance = kInfinity,
        int layerMask = kDefaultRaycastLayers,
        QueryTriggerInteraction triggers = QueryTriggerInteraction::UseGlobal);
    /// Sweeps a sphere along the ray; the nearest collider it would touch. A collider already
    /// overlapping the sphere at the start is not reported.
    static bool SphereCast(const Vec3& origin, float radius, const Vec3& direction, RaycastHit& hit,
                           float maxDistance = kInfinity, int layerMask = kDefaultRaycastLayers,
                           QueryTriggerInteraction triggers = QueryTriggerInteraction::UseGlobal);
    /// Every collider on the mask that touches or lies inside the sphere.
    static std::vector<Collider*> OverlapSphere(
        const Vec3& center, float radius, int layerMask = kAllLayers,
        QueryTriggerInteraction triggers = QueryTriggerInteraction::UseGlobal);
    static bool CheckSphere(const Vec3& center, float radius, int layerMask = kAllLayers,
                            QueryTriggerInteraction triggers = QueryTriggerInteraction::UseGlobal);

    /// Moves colliders whose objects moved since the last step, so that queries see them there
    /// at once (the step does this by itself).
    static void SyncTransforms();

    /// Layer collision matrix: colliders on ignored layer pairs pass through each other and
    /// raise no trigger or collision callbacks.
    static void IgnoreLayerCollision(int layerA, int layerB, bool ignore = true);
    static bool GetIgnoreLayerCollision(int layerA, int layerB);
    /// Two particular colliders pass through each other (or collide again).
    static void IgnoreCollision(Collider* a, Collider* b, bool ignore = true);
};

/// Registers Rigidbody, the colliders and WheelCollider with the type registry.
void RegisterPhysicsTypes();

}  // namespace eng
