// Ray-cast wheels: suspension springs as soft constraints, tyre grip and brakes as impulses, all
// solved together for the wheels of a body, so a heavy bus and a light car stay steady at 50 Hz.
#pragma once
#include <btBulletDynamicsCommon.h>

#include <vector>

namespace eng {

class PhysicsWorld;
struct BodyRecord;
struct WheelRecord;

class WheelSolver {
  public:
    explicit WheelSolver(PhysicsWorld& world) : world_(world) {}

    /// Runs inside the step, after forces are known and before Bullet's own solver.
    void Solve(float dt);

  private:
    /// One direction of impulse at a contact, with what the body's response to it costs.
    struct Row {
        btVector3 dir{0, 0, 0};
        btVector3 cross{0, 0, 0};    // rel x dir
        btVector3 angular{0, 0, 0};  // the spin one unit of impulse gives
        float k = 1.0f;              // inverse effective mass along dir
        float groundSpeed = 0.0f;    // the ground's own speed along dir
    };
    struct Contact {
        WheelRecord* record = nullptr;
        bool grounded = false;
        bool bottomed = false;
        btVector3 point{0, 0, 0}, rel{0, 0, 0};
        Row up, normal, forward, side;
        btRigidBody* ground = nullptr;  // a dynamic body under the wheel, for the reaction
        float load = 0.0f;              // suspension force, newtons
        float preload = 0.0f;           // the weight share, carried as a plain force
        float bias = 0.0f;              // soft spring row: target speed from the distance to rest
        float gamma = 0.0f;             // soft spring row: softness from spring and damper
        float muX = 0.0f, muY = 0.0f;
        float radius = 0.5f;
        float inertia = 1.0f;
        float spin = 0.0f;   // rad/s, after motor and spin damping, before tyre and brake
        float brake = 0.0f;  // brake impulse the wheel can take this step
        float accSusp = 0.0f, accX = 0.0f, accY = 0.0f, accStop = 0.0f;
    };
    /// The nearest ground under one wheel among the candidates found for its body.
    struct GroundHit {
        const btCollisionObject* object = nullptr;
        int child = -1;
        float fraction = 1.0f;
        btVector3 point{0, 0, 0}, normal{0, 1, 0};
    };

    void SolveBody(BodyRecord& b, float dt);
    void SprungMasses(BodyRecord& b);
    void FindCandidates(const BodyRecord& b, const btVector3& lo, const btVector3& hi);
    bool CastWheel(const btVector3& from, const btVector3& to, int mask, GroundHit& hit) const;

    PhysicsWorld& world_;
    std::vector<Contact> contacts_;
    std::vector<float> sprung_;
    std::vector<const btCollisionObject*> candidates_;
    std::vector<btVector3> tops_, downs_;
};

}  // namespace eng
