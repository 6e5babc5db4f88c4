// The bus's vehicle physics: steer, throttle, brake and handbrake in; wheel torques, Ackermann
// steer angles, anti-roll and road resistance out, through the engine and automatic gearbox.
#pragma once
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/physics/WheelSet.h"
#include "packages/vehicle/Powertrain.h"

namespace eng {
class Rigidbody;
class WheelCollider;
}  // namespace eng

namespace pkg {

/// One wheel slot: the wheel collider and the tyre model it turns (the model may be missing).
struct VehicleWheel {
    eng::WheelCollider* collider = nullptr;
    eng::Transform* model = nullptr;
};

class VehiclePhysics : public eng::Component {
  public:
    // ---- wheels: front-left, front-right, rear-left, rear-right, then a second rear axle ----
    std::vector<VehicleWheel> wheels;
    /// Whether the second rear axle (slots 5 and 6) is driven too; otherwise it only rolls,
    /// brakes and takes the handbrake.
    bool driveSecondRearAxle = false;

    // ---- body ----
    /// Body mass given to the Rigidbody at start, kilograms; 0 leaves the Rigidbody's own.
    float mass = 12000.0f;
    /// Centre of mass in the bus's local space, given to the Rigidbody at start (a low centre
    /// keeps a tall bus on its wheels).
    eng::Vec3 centerOfMass{0.0f, 0.85f, -0.4f};
    bool overrideCenterOfMass = true;
    /// Drag coefficient times frontal area, square metres.
    float dragArea = 4.5f;
    float rollingResistance = 0.008f;
    /// Anti-roll bar per axle: newtons per unit of compression difference between its wheels.
    float antiRoll = 40000.0f;

    // ---- suspension tuning applied to the wheel colliders at start ----
    /// Natural frequency of each wheel's spring with its share of the mass, hertz; 0 keeps the
    /// springs as authored on the colliders.
    float suspensionFrequency = 1.4f;
    /// Damping as a fraction of critical damping.
    float suspensionDamping = 0.5f;

    // ---- steering ----
    float maxSteerAngle = 37.0f;  // degrees at the front wheels, at rest
    /// The lock available at `steerLimitSpeed` and above; in between it falls linearly.
    float highSpeedSteerAngle = 8.0f;
    float steerLimitSpeed = 25.0f;  // metres per second
    float steerSpeed = 120.0f;      // degrees per second the front wheels turn at most
    /// Turn the inner front wheel more than the outer one, about the rear axle's centre.
    bool ackermann = true;

    // ---- brakes ----
    float maxBrakeTorque = 9000.0f;  // per wheel at full brake, newton metres
    /// Of the braking, the front axle's share against one rear axle.
    float frontBrakeShare = 0.55f;
    float handbrakeTorque = 25000.0f;  // per rear wheel at full handbrake
    /// Below this speed with no throttle the brakes apply at least `holdBrakeTorque` per wheel
    /// (metres per second), so a resting bus neither creeps nor rocks.
    float holdSpeed = 0.4f;
    float holdBrakeTorque = 4000.0f;
    /// Speed below which throttle against the travel direction changes direction instead of
    /// braking, metres per second.
    float directionChangeSpeed = 0.6f;
    float maxReverseSpeed = 5.5f;

    Powertrain powertrain;

    // ---- inputs ----
    /// -1 full left .. 1 full right.
    float steerInput() const { return steer_; }
    void SetSteerInput(float v);
    /// -1 .. 1: positive drives forward, negative drives in reverse (and brakes while the bus
    /// still rolls forward).
    float throttleInput() const { return throttle_; }
    void SetThrottleInput(float v);
    float brakeInput() const { return brake_; }
    void SetBrakeInput(float v);
    /// 0..1. A value written once per frame holds for the physics steps of the next frame even
    /// when another writer sets a lower one each step, so a parking brake written every frame is
    /// not undone by an input component that writes every step.
    float handbrakeInput() const { return handbrake_; }
    void SetHandbrakeInput(float v);
    /// All four at once.
    void SetInputs(float steer, float throttle, float brake, float handbrake);

    // ---- outputs ----
    /// Speed along the bus's heading, metres per second (negative when going backward).
    float speed() const { return speed_; }
    float speedKmh() const { return speed_ * 3.6f; }
    /// Current steer angle of the front wheels, degrees (positive right).
    float currentSteerAngle() const { return steerAngle_; }
    float engineRpm() const { return powertrain.engineRpm(); }
    /// 1..n forward, -1 reverse.
    int gear() const { return powertrain.gear(); }
    bool reversing() const { return powertrain.reverse(); }
    /// The handbrake the last physics step applied.
    float appliedHandbrake() const { return appliedHandbrake_; }
    /// The drive torque at the wheels in the last step, newton metres.
    float driveTorque() const { return driveTorque_; }
    int groundedWheels() const { return wheelSet_.GroundedCount(); }
    const eng::WheelSet& wheelSet() const { return wheelSet_; }
    eng::Rigidbody* body() const { return body_; }

    /// Authoring: binds the wheel slots to the objects named "WheelFL_Colliders"/"WheelFL" and
    /// so on. Four slots bind four wheels, six bind six; stops at the first missing name.
    void Generate();
    /// Takes up changes to `wheels` made after start.
    void RebuildWheelSet();

    void Awake() override;
    void Start() override;
    void FixedUpdate() override;
    void Update() override;

    static void Register();

  private:
    void ApplyBodySettings();
    void TuneSuspension();
    void MeasureGeometry();
    float AppliedHandbrakeNow() const;
    float DrivenWheelRpm() const;
    void ApplySteering(float dt);
    void ApplyAntiRoll();
    void ApplyResistance();
    bool IsDriven(int slot) const;
    bool IsRear(int slot) const { return slot >= 2; }

    eng::Rigidbody* body_ = nullptr;
    eng::WheelSet wheelSet_;
    bool reportedNoBody_ = false;

    float steer_ = 0.0f, throttle_ = 0.0f, brake_ = 0.0f, handbrake_ = 0.0f;
    // The handbrake's per-frame hold: the largest value written in the frame `hbFrame_` and in
    // the frame before it.
    int64_t hbFrame_ = -1;
    float hbFrameMax_ = 0.0f;
    float hbPreviousFrameMax_ = 0.0f;

    float speed_ = 0.0f;
    float steerAngle_ = 0.0f;
    float appliedHandbrake_ = 0.0f;
    float driveTorque_ = 0.0f;
    float wheelbase_ = 6.0f;
    float track_ = 2.1f;
    float rearAxleZ_ = 0.0f;
};

}  // namespace pkg
