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
    struct Contact {
        WheelRecord* record = nullptr;
        bool grounded = false;
        btVector3 point, normal, up, forward, side, rel;
        btVector3 groundVelocity{0, 0, 0};
        btRigidBody* ground = nullptr;  // a dynamic body under the wheel, for the reaction
        float load = 0.0f;      // suspension force, newtons
        float preload = 0.0f;   // the weight share, carried as a plain force
        float bias = 0.0f;      // soft spring row: target speed from the distance to rest
        float gamma = 0.0f;     // soft spring row: softness from spring and damper
        float accSusp = 0.0f;
        float radius = 0.5f;
        float inertia = 1.0f;
        float spin = 0.0f;   // rad/s, after motor and spin damping, before tyre and brake
        float brake = 0.0f;  // brake impulse the wheel can take this step
        float maxX = 0.0f, maxY = 0.0f;
        float accX = 0.0f, accY = 0.0f, accStop = 0.0f;
        bool bottomed = false;
        btVector3 reaction{0, 0, 0};  // total impulse given to the body at this wheel
    };

    void SolveBody(BodyRecord& b, float dt);
    void SprungMasses(BodyRecord& b);

    PhysicsWorld& world_;
    std::vector<Contact> contacts_;
    std::vector<float> sprung_;
};

}  // namespace eng
