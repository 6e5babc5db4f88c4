// A ray-cast wheel on a child object of a Rigidbody: suspension, tyre grip and wheel spin, solved
// each physics step as forces on the owning body. The wheel's object sits at the top of the
// suspension travel; the wheel hangs below it along the body's down axis.
#pragma once
#include "engine/core/Component.h"
#include "engine/math/Math.h"

namespace eng {

class Rigidbody;
class Collider;
class PhysicsWorld;
struct WheelRecord;

/// Suspension spring: force = spring * (compression - rest compression) + damper * speed, on
/// top of the share of the body's weight that the wheel carries.
struct JointSpring {
    float spring = 35000.0f;      // newtons per metre
    float damper = 4500.0f;       // newton seconds per metre
    float targetPosition = 0.5f;  // rest point: 0 fully extended .. 1 fully compressed
};

/// Grip against slip: rises from 0 to the extremum, then falls to the asymptote and stays.
/// Slip is dimensionless (slip speed over rolling speed); values are friction coefficients.
struct WheelFrictionCurve {
    float extremumSlip = 0.4f;
    float extremumValue = 1.0f;
    float asymptoteSlip = 0.8f;
    float asymptoteValue = 0.5f;
    float stiffness = 1.0f;  // scales the whole curve (wet road, ice)

    /// Friction coefficient at this slip (sign ignored).
    float Evaluate(float slip) const;
};

/// What a grounded wheel touches.
struct WheelHit {
    Vec3 point{0.0f};
    Vec3 normal{0.0f};
    Vec3 forwardDir{0.0f};   // rolling direction on the ground
    Vec3 sidewaysDir{0.0f};  // to the wheel's right on the ground
    float force = 0.0f;      // suspension force, newtons
    float forwardSlip = 0.0f;
    float sidewaysSlip = 0.0f;
    Collider* collider = nullptr;
};

class WheelCollider : public Component {
  public:
    WheelCollider();
    ~WheelCollider() override;

    // ---- settings ----
    Vec3 center{0.0f};  // top of the suspension, local to the wheel's object
    float radius = 0.5f;
    float mass = 20.0f;              // wheel mass, for its spin inertia
    float wheelDampingRate = 0.25f;  // spin damping torque per rad/s
    float suspensionDistance = 0.3f;
    /// Height above the contact patch (along the suspension) where tyre forces act; 0 = at the
    /// patch. Raising it towards the centre of mass reduces body roll.
    float forceAppPointDistance = 0.0f;
    JointSpring suspensionSpring;
    WheelFrictionCurve forwardFriction;
    WheelFrictionCurve sidewaysFriction{0.2f, 1.0f, 0.5f, 0.75f, 1.0f};
    /// Layers the wheel rests on.
    int layerMask = ~(1 << 2);

    // ---- inputs ----
    float motorTorque = 0.0f;  // newton metres, positive drives forward
    float brakeTorque = 0.0f;  // newton metres, >= 0
    float steerAngle = 0.0f;   // degrees about the body's up axis, positive turns right

    // ---- outputs ----
    bool isGrounded() const { return grounded_; }
    /// Wheel spin, revolutions per minute (positive rolling forward).
    float rpm() const { return rpm_; }
    /// The body's mass share carried by this wheel, kilograms.
    float sprungMass() const { return sprungMass_; }
    /// Suspension compression 0 (extended) .. 1 (fully compressed).
    float compression() const { return compression_; }
    /// False (and the hit untouched) while in the air.
    bool GetGroundHit(WheelHit& hit) const;
    /// World position and rotation of the wheel centre, with steering and spin, for a tyre mesh.
    void GetWorldPose(Vec3& position, Quat& rotation) const;
    Rigidbody* attachedRigidbody() const;

    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

    static void Register();

  private:
    friend class PhysicsWorld;
    friend class WheelSolver;
    WheelRecord* record_ = nullptr;  // owned by the world
    bool grounded_ = false;
    float rpm_ = 0.0f;
    float sprungMass_ = 0.0f;
    float compression_ = 0.0f;
    float spinAngle_ = 0.0f;        // degrees, for the tyre pose
    float travel_ = -1.0f;          // distance from the top to the wheel centre; < 0 before a step
    float angularVelocity_ = 0.0f;  // rad/s
    WheelHit hit_;
};

}  // namespace eng
