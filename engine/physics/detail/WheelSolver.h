// Ray-cast wheels: suspension as a force, tyre grip and brakes as impulses solved together for
// all wheels of a body, so a heavy bus and a light car stay steady at the fixed step.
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
        float load = 0.0f;
        float radius = 0.5f;
        float inertia = 1.0f;
        float spin = 0.0f;  // rad/s
        float maxX = 0.0f, maxY = 0.0f;
        float accX = 0.0f, accY = 0.0f, accBrake = 0.0f, accStop = 0.0f;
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
