// The physics backend of an engine: owns the simulated world, runs one step per fixed step and
// then delivers trigger and collision callbacks to the components of both objects.
#pragma once
#include <memory>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/physics/Physics.h"

namespace eng {

class PhysicsWorld;

/// Counters of the last step, for benchmarks and the console.
struct PhysicsStats {
    int bodies = 0;  // simulated rigid bodies
    int staticColliders = 0;
    int triggers = 0;
    int wheels = 0;
    int contactPairs = 0;  // touching collider pairs after the step
    int triggerPairs = 0;
};

class PhysicsSystem : public System {
  public:
    explicit PhysicsSystem(Engine& engine);
    ~PhysicsSystem() override;

    /// One physics step per fixed step, after every FixedUpdate.
    FrameStages stages() const override { return {FrameStage::FixedSteps}; }
    void RunStage(FrameStage) override { FixedStep(engine_.time().fixedDeltaTime); }
    /// Syncs moved transforms, solves wheels, steps the world, writes bodies back, then calls
    /// OnTrigger* and OnCollision* on both sides.
    void FixedStep(float dt);
    void OnObjectDestroyed(GameObject& object) override;

    Engine& engine() const { return engine_; }
    PhysicsWorld& world() { return *world_; }

    /// The same settings and queries as Physics, for this engine's world.
    Vec3 gravity() const;
    void SetGravity(const Vec3& g);
    bool queriesHitTriggers() const { return queriesHitTriggers_; }
    void SetQueriesHitTriggers(bool hit) { queriesHitTriggers_ = hit; }
    void IgnoreLayerCollision(int layerA, int layerB, bool ignore);
    bool GetIgnoreLayerCollision(int layerA, int layerB) const;
    void IgnoreCollision(Collider* a, Collider* b, bool ignore);

    bool Raycast(const Vec3& origin, const Vec3& direction, RaycastHit& hit, float maxDistance,
                 int layerMask, QueryTriggerInteraction triggers);
    std::vector<RaycastHit> RaycastAll(const Vec3& origin, const Vec3& direction, float maxDistance,
                                       int layerMask, QueryTriggerInteraction triggers);
    bool SphereCast(const Vec3& origin, float radius, const Vec3& direction, RaycastHit& hit,
                    float maxDistance, int layerMask, QueryTriggerInteraction triggers);
    std::vector<Collider*> OverlapSphere(const Vec3& center, float radius, int layerMask,
                                         QueryTriggerInteraction triggers);

    void SyncTransforms();
    const PhysicsStats& stats() const;

    /// The system of the current engine, or null (one error line) when it has none.
    static PhysicsSystem* Current();

  private:
    Engine& engine_;
    std::unique_ptr<PhysicsWorld> world_;
    bool queriesHitTriggers_ = false;
};

}  // namespace eng
