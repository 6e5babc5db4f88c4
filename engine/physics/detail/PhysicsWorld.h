// The simulated world behind PhysicsSystem: Bullet objects for every registered body, collider
// and wheel, the sync between transforms and Bullet, the step, and the queries.
#pragma once
#include <btBulletDynamicsCommon.h>

#include <array>
#include <cstdint>
#include <memory>
#include <unordered_map>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/physics/Physics.h"
#include "engine/physics/PhysicsSystem.h"
#include "engine/physics/RaycastHit.h"

namespace eng {

class Collider;
class Rigidbody;
class WheelCollider;
class ContactTracker;
class WheelSolver;
struct BodyRecord;
struct ColliderRecord;

enum class ObjectRole : uint8_t { Static, Body, Trigger };

/// What a Bullet collision object stands for (its user pointer).
struct ObjectInfo {
    ObjectRole role = ObjectRole::Static;
    BodyRecord* body = nullptr;          // the body, or the body a trigger moves with
    ColliderRecord* collider = nullptr;  // static colliders and triggers
    int layer = 0;
};

struct ColliderRecord {
    Collider* collider = nullptr;
    uint32_t serial = 0;
    BodyRecord* body = nullptr;  // null while static
    int childIndex = -1;         // in the body's compound (solid colliders of a body)
    bool trigger = false;
    bool placed = false;
    bool hasShape = false;
    std::unique_ptr<btCollisionShape> shape;
    std::unique_ptr<btStridingMeshInterface> mesh;
    std::vector<btScalar> vertexData;
    std::vector<int> indexData;
    std::vector<float> heightData;
    std::unique_ptr<btCollisionObject> object;  // static colliders and triggers
    ObjectInfo info;
    btTransform shapeOffset = btTransform::getIdentity();  // shape frame in the object's frame
    btTransform relToBody = btTransform::getIdentity();    // shape frame in the body's frame
    float volume = 0.0f;
    uint64_t shapeKey = 0;
    uint64_t shapeVersion = ~0ull;
    Vec3 scale{1.0f};
    uint64_t seenVersion = 0;
    int layer = 0;
};

struct WheelRecord {
    WheelCollider* wheel = nullptr;
    uint32_t serial = 0;
    BodyRecord* body = nullptr;
    float lastMotor = 0.0f, lastBrake = 0.0f, lastSteer = 0.0f;
    float slipX = 0.0f, slipY = 0.0f;  // slips left after the last solve
};

struct BodyRecord {
    Rigidbody* rb = nullptr;
    uint32_t serial = 0;
    std::unique_ptr<btCompoundShape> compound;
    std::unique_ptr<btRigidBody> body;
    ObjectInfo info;
    std::vector<ColliderRecord*> solids;  // compound child order
    std::vector<ColliderRecord*> triggers;
    std::vector<WheelRecord*> wheels;
    Vec3 com{0.0f};  // centre of mass in the body object's frame
    bool shapeDirty = true;
    bool inWorld = false;
    bool kinematicInWorld = false;
    uint64_t writtenVersion = 0;
    // The settings as last handed to Bullet.
    float mass = -1.0f;
    bool useGravity = true, isKinematic = false, detectCollisions = true, autoCom = true;
    int constraints = -1;
    float sleepThreshold = -1.0f;
    Vec3 comSetting{0.0f};
    int layer = 0;
    std::vector<float> sprung;  // wheel weight shares, kept while the wheels stay put
    uint64_t sprungKey = 0;
    bool wasAwake = false;                              // awake when the step began
    btVector3 preLinear{0, 0, 0}, preAngular{0, 0, 0};  // velocities when the step began
    // A MovePosition / MoveRotation waiting for the next step.
    bool movePos = false, moveRot = false;
    Vec3 movePosTarget{0.0f};
    Quat moveRotTarget{1, 0, 0, 0};
};

class PhysicsWorld {
  public:
    explicit PhysicsWorld(Engine& engine);
    ~PhysicsWorld();
    PhysicsWorld(const PhysicsWorld&) = delete;
    PhysicsWorld& operator=(const PhysicsWorld&) = delete;

    /// The world of the engine the component lives in, or null when it has no physics system.
    static PhysicsWorld* Of(const Component& c);

    // ---- registration, from the components' enable hooks ----
    void Add(Collider& c);
    void Remove(Collider& c);
    void Add(Rigidbody& r);
    void Remove(Rigidbody& r);
    void Add(WheelCollider& w);
    void Remove(WheelCollider& w);
    /// Registers every enabled component of the engine's active objects (a late system).
    void Adopt();

    /// Builds what was registered since the last step (also before queries).
    void SyncStructure();
    void Step(float dt);

    // ---- settings ----
    Vec3 gravity() const { return gravity_; }
    void SetGravity(const Vec3& g);
    bool LayersCollide(int a, int b) const;
    void SetLayersCollide(int a, int b, bool collide);
    void IgnoreCollision(Collider* a, Collider* b, bool ignore);

    // ---- queries ----
    bool Raycast(const Vec3& origin, const Vec3& direction, RaycastHit& hit, float maxDistance,
                 int layerMask, bool hitTriggers);
    std::vector<RaycastHit> RaycastAll(const Vec3& origin, const Vec3& direction, float maxDistance,
                                       int layerMask, bool hitTriggers);
    bool SphereCast(const Vec3& origin, float radius, const Vec3& direction, RaycastHit& hit,
                    float maxDistance, int layerMask, bool hitTriggers);
    std::vector<Collider*> OverlapSphere(const Vec3& center, float radius, int layerMask,
                                         bool hitTriggers);

    /// The collider a Bullet object (and compound child index) stands for, or null.
    Collider* ColliderOf(const btCollisionObject* object, int childIndex) const;
    ColliderRecord* RecordOf(const btCollisionObject* object, int childIndex) const;
    /// The record of a live collider serial, or null once it is gone.
    ColliderRecord* FindCollider(uint32_t serial) const;

    // ---- used by the components ----
    void SetBodyPose(BodyRecord& b, const Vec3& p, const Quat& q, bool keepKinematicVelocity);
    void WriteBack(BodyRecord& b);
    /// Brings a body's object pose into Bullet when something else moved it.
    void PullPose(BodyRecord& b);
    /// Puts the body where its transform now is, without sweeping (SetPosition, SetRotation).
    void Teleport(BodyRecord& b);
    /// Moves every collider whose transform changed since the last step (as a step would).
    void SyncTransforms();

    Engine& engine() const { return engine_; }
    btDiscreteDynamicsWorld& dynamics() { return *dynamics_; }
    const PhysicsStats& stats() const { return stats_; }
    float stepTime() const { return stepTime_; }
    int64_t stepCount() const { return stepCount_; }

  private:
    friend class ContactTracker;
    friend class WheelSolver;
    static void PreTick(btDynamicsWorld* world, btScalar dt);

    void PlaceCollider(ColliderRecord& r);
    void UnplaceCollider(ColliderRecord& r);
    BodyRecord* FindOwner(const GameObject& object) const;
    void RebuildBody(BodyRecord& b);
    void ApplySettings(BodyRecord& b);
    void SyncStaticCollider(ColliderRecord& r);
    void SyncBodyColliders(BodyRecord& b);
    void PlaceTriggersOf(BodyRecord& b);
    void ReresolveBelow(GameObject& root);
    void ApplyDrag(float dt);
    void WakeAround(const btVector3& min, const btVector3& max);
    void DropShapeless(BodyRecord& b);
    void RefreshFiltering(btCollisionObject* object);
    bool RayClosest(const btVector3& from, const btVector3& to, int layerMask, bool hitTriggers,
                    RaycastHit& hit);

    Engine& engine_;
    std::unique_ptr<btDefaultCollisionConfiguration> config_;
    std::unique_ptr<btCollisionDispatcher> dispatcher_;
    std::unique_ptr<btBroadphaseInterface> broadphase_;
    std::unique_ptr<btSequentialImpulseConstraintSolver> solver_;
    std::unique_ptr<btOverlapFilterCallback> filter_;
    std::unique_ptr<btDiscreteDynamicsWorld> dynamics_;
    std::unique_ptr<btEmptyShape> emptyShape_;
    std::unique_ptr<ContactTracker> contacts_;
    std::unique_ptr<WheelSolver> wheels_;

    std::vector<std::unique_ptr<BodyRecord>> bodies_;
    std::vector<std::unique_ptr<ColliderRecord>> colliders_;
    std::vector<std::unique_ptr<WheelRecord>> wheelRecords_;
    std::unordered_map<uint32_t, ColliderRecord*> colliderBySerial_;
    std::vector<ColliderRecord*> pendingColliders_;
    std::vector<WheelRecord*> pendingWheels_;
    bool structureDirty_ = false;
    uint32_t nextSerial_ = 1;
    std::array<uint32_t, 32> collide_{};
    Vec3 gravity_{0.0f, -9.81f, 0.0f};
    PhysicsStats stats_;
    float stepTime_ = 0.02f;
    int64_t stepCount_ = 0;
};

}  // namespace eng
