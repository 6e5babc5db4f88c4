// A simulated body: colliders on its object and on child objects (without a body of their own)
// form its shape. Settings are public fields, taken up at the next physics step; velocities and
// forces act on the simulation at once.
#pragma once
#include <cstdint>

#include "engine/core/Component.h"
#include "engine/math/Math.h"

namespace eng {

class PhysicsWorld;
struct BodyRecord;

/// How AddForce and its kin interpret their vector.
enum class ForceMode {
    Force,          // newtons, applied over the step (mass-dependent)
    Acceleration,   // metres per second squared, over the step (mass-independent)
    Impulse,        // newton seconds, at once (mass-dependent)
    VelocityChange  // metres per second, at once (mass-independent)
};

/// Bits of Rigidbody::constraints.
struct RigidbodyConstraints {
    enum : int {
        None = 0,
        FreezePositionX = 1 << 1,
        FreezePositionY = 1 << 2,
        FreezePositionZ = 1 << 3,
        FreezeRotationX = 1 << 4,
        FreezeRotationY = 1 << 5,
        FreezeRotationZ = 1 << 6,
        FreezePosition = FreezePositionX | FreezePositionY | FreezePositionZ,
        FreezeRotation = FreezeRotationX | FreezeRotationY | FreezeRotationZ,
        FreezeAll = FreezePosition | FreezeRotation
    };
};

class Rigidbody : public Component {
  public:
    Rigidbody();
    ~Rigidbody() override;

    // ---- settings (scene fields) ----
    float mass = 1.0f;          // kilograms
    float drag = 0.0f;          // linear damping per second: v *= max(0, 1 - drag * dt)
    float angularDrag = 0.05f;  // angular damping per second, same law
    bool useGravity = true;
    bool isKinematic = false;  // moved only by its transform, MovePosition and MoveRotation
    int constraints = RigidbodyConstraints::None;
    bool automaticCenterOfMass = true;  // centre of the colliders' volumes, else centerOfMass
    Vec3 centerOfMass{0.0f};            // local to the body's object; used when not automatic
    float maxAngularVelocity = 50.0f;   // radians per second
    /// Mass-normalised kinetic energy below which the body may fall asleep.
    float sleepThreshold = 0.005f;
    bool detectCollisions = true;

    // ---- state ----
    /// World velocity of the centre of mass, metres per second.
    Vec3 velocity() const;
    void SetVelocity(const Vec3& v);
    /// World angular velocity, radians per second.
    Vec3 angularVelocity() const;
    void SetAngularVelocity(const Vec3& w);
    /// The simulated pose of the body's object (equal to its transform after each step).
    Vec3 position() const;
    Quat rotation() const;
    /// Teleports the body (and its object) at once; velocities are kept.
    void SetPosition(const Vec3& p);
    void SetRotation(const Quat& q);
    /// Moves the body to this pose during the next step: kinematic bodies sweep there (pushing
    /// what they meet), dynamic ones are placed there.
    void MovePosition(const Vec3& p);
    void MoveRotation(const Quat& q);
    /// Centre of mass in world space, and in the object's local space.
    Vec3 worldCenterOfMass() const;
    Vec3 localCenterOfMass() const;
    /// Diagonal of the inertia tensor about the centre of mass (kg m^2), body axes.
    Vec3 inertiaTensor() const;

    // ---- forces ----
    void AddForce(const Vec3& force, ForceMode mode = ForceMode::Force);
    /// The force given in the body's local axes.
    void AddRelativeForce(const Vec3& force, ForceMode mode = ForceMode::Force);
    void AddTorque(const Vec3& torque, ForceMode mode = ForceMode::Force);
    void AddRelativeTorque(const Vec3& torque, ForceMode mode = ForceMode::Force);
    /// A world force at a world point: pushes and turns the body.
    void AddForceAtPosition(const Vec3& force, const Vec3& position,
                            ForceMode mode = ForceMode::Force);
    /// Velocity of the body at a world point (linear plus angular part).
    Vec3 GetPointVelocity(const Vec3& worldPoint) const;
    /// The same for a point given in the object's local space.
    Vec3 GetRelativePointVelocity(const Vec3& localPoint) const;

    // ---- sleeping ----
    void WakeUp();
    void Sleep();
    bool IsSleeping() const;

    // ---- lifecycle ----
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

    static void Register();

  private:
    friend class PhysicsWorld;
    BodyRecord* record_ = nullptr;  // owned by the world while the body is simulated
    // Values kept while the body is not in a world (before the physics system picks it up).
    Vec3 pendingVelocity_{0.0f};
    Vec3 pendingAngularVelocity_{0.0f};
};

}  // namespace eng
