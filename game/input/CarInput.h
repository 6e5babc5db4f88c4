// The bus's input component: each physics step it moves its four outputs toward the on-screen
// targets by a bounded step and hands them to the bus's vehicle physics.
#pragma once
#include "engine/core/Component.h"

namespace pkg {
class VehiclePhysics;
}  // namespace pkg

namespace trayek {

class CarInput : public eng::Component {
  public:
    /// The vehicle physics component of this object, taken when the component starts.
    pkg::VehiclePhysics* vehicleController = nullptr;

    float Steer = 0.0f;   // -1 full left .. 1 full right
    float Accell = 0.0f;  // throttle
    float Brake = 0.0f;
    float Handbrake = 0.0f;

    static constexpr float kSteerStep = 0.1f;
    static constexpr float kAccelStep = 0.05f;
    static constexpr float kBrakeStep = 0.2f;
    static constexpr float kHandbrakeStep = 0.4f;

    /// `current` moved toward `target` by at most `step` (reaching the target when within a step).
    static float StepToward(float current, float target, float step);

    /// Computes the four outputs from the steering mode and the on-screen amounts.
    virtual void GetInput();
    /// Writes the four outputs to the vehicle physics component.
    virtual void ApplyInput();

    void Start() override;
    void FixedUpdate() override;

    static void Register();

  private:
    bool reportedMissingVehicle_ = false;
};

}  // namespace trayek
