// The traffic car motor: turns throttle, brakes and steering into wheel torques and steer angles,
// with an automatic gearbox, a top-speed limit, traction control, steering help and downforce.
// Added to a bare car it finds (or builds) its body and four wheels with default settings.
#pragma once
#include <vector>

#include "engine/core/Component.h"
#include "engine/physics/WheelSet.h"

namespace eng {
class Rigidbody;
class WheelCollider;
}  // namespace eng

namespace pkg {

enum class CarDrive { FrontWheels, RearWheels, AllWheels };

class CarMotor : public eng::Component {
  public:
    // ---- the wheel set: collider i turns tyre mesh i (a missing mesh is allowed) ----
    std::vector<eng::WheelCollider*> wheelColliders;
    std::vector<eng::Transform*> tyreMeshes;

    // ---- settings ----
    CarDrive drive = CarDrive::FrontWheels;
    float maxMotorTorque = 1800.0f;   // newton metres over all driven wheels, at the wheels
    float maxBrakeTorque = 3000.0f;   // per wheel
    float handbrakeTorque = 6000.0f;  // per rear wheel
    float maxSteerAngle = 30.0f;      // degrees, for the motor's own steering input
    float topSpeed = 40.0f;           // metres per second; above it no torque, velocity capped
    float reverseTopSpeed = 8.0f;
    int gearCount = 5;
    float maxEngineRpm = 6000.0f;
    float minEngineRpm = 900.0f;
    /// 0 = off .. 1 = full: cuts drive torque while the driven wheels spin faster than the road.
    float tractionControl = 1.0f;
    /// 0 = off .. 1 = full: turns the velocity toward the heading while the wheels grip.
    float steerHelper = 0.6f;
    /// Downward force per (metre per second) of speed, newtons, pressing the car on the road.
    float downforce = 100.0f;
    /// Body mass used when the motor has to create the car's Rigidbody.
    float defaultMass = 1200.0f;

    // ---- input ----
    /// steering -1..1 (0 leaves the steer angles to whoever sets them), throttle -1..1 (negative
    /// reverses once stopped), footBrake 0..1, handbrake 0..1. Applied at the next physics step.
    void Move(float steering, float throttle, float footBrake, float handbrake);
    /// Single inputs, for bindings and the console.
    void SetThrottle(float throttle) { Move(steering_, throttle, footBrake_, handbrake_); }
    void SetSteering(float steering) { Move(steering, throttle_, footBrake_, handbrake_); }
    void SetFootBrake(float footBrake) { Move(steering_, throttle_, footBrake, handbrake_); }
    void SetHandbrake(float handbrake) { Move(steering_, throttle_, footBrake_, handbrake); }

    // ---- output ----
    /// Speed of the body, metres per second (signed: negative while rolling backward).
    float currentSpeed() const { return currentSpeed_; }
    float speedKmh() const { return currentSpeed_ * 3.6f; }
    int currentGear() const { return gear_; }
    float engineRpm() const { return engineRpm_; }
    /// 0..1 engine revolutions for sound.
    float revs() const;
    float throttleInput() const { return throttle_; }
    float brakeInput() const { return footBrake_; }
    const eng::WheelSet& wheels() const { return wheelSet_; }
    eng::Rigidbody* body() const { return body_; }

    void Awake() override;
    void Start() override;
    void FixedUpdate() override;
    void LateUpdate() override;

    static void Register();

  private:
    void EnsureParts();
    void CreateWheels();
    void BuildWheelSet();
    void ApplyDrive(float dt);
    void ApplySteerHelp();
    void UpdateGear();
    bool IsDriven(int slot) const;

    eng::Rigidbody* body_ = nullptr;
    eng::WheelSet wheelSet_;
    std::vector<char> front_;  // per slot: ahead of the body's centre (wheels do not move)
    float steering_ = 0.0f;
    float throttle_ = 0.0f;
    float footBrake_ = 0.0f;
    float handbrake_ = 0.0f;
    float currentSpeed_ = 0.0f;
    float engineRpm_ = 0.0f;
    int gear_ = 0;
    float lastYaw_ = 0.0f;
    bool haveYaw_ = false;
    float tractionScale_ = 1.0f;
};

/// Registers CarMotor with the type registry.
void RegisterCarMotorTypes();

}  // namespace pkg
