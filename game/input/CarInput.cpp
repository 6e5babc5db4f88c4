// Steering comes from the stored mode, read every step so that a change in the menu or the
// console takes effect at once; the pedals and handbrake always come from the on-screen amounts.
#include "game/input/CarInput.h"

#include <fmt/format.h>
#include <cmath>

#include "engine/core/Input.h"
#include "engine/core/Log.h"
#include "engine/core/Reflect.h"
#include "engine/store/PlayerPrefs.h"
#include "game/common/SettingsKeys.h"
#include "game/input/GameInput.h"
#include "game/input/Setir.h"
#include "packages/vehicle/VehiclePhysics.h"

namespace trayek {

float CarInput::StepToward(float current, float target, float step) {
    if (std::abs(target - current) <= step) return target;
    return target - current >= 0.0f ? current + step : current - step;
}

void CarInput::GetInput() {
    const std::string mode = eng::PlayerPrefs::GetString(SettingsKeys::Setir, "");
    if (mode == SettingsKeys::kSetirButtons)
        Steer = StepToward(Steer, GameInput::steerAmount, kSteerStep);
    else if (mode == SettingsKeys::kSetirTilt)
        Steer = StepToward(Steer, eng::Input::acceleration().x, kSteerStep);
    else
        Steer = Setir::GetInput();  // the wheel: taken as it is, it has its own spring
    Accell = StepToward(Accell, GameInput::accelAmount, kAccelStep);
    Brake = StepToward(Brake, GameInput::brakeAmount, kBrakeStep);
    Handbrake = StepToward(Handbrake, GameInput::handbrakeAmount, kHandbrakeStep);
}

void CarInput::ApplyInput() {
    if (!vehicleController) return;
    vehicleController->SetSteerInput(Steer);
    vehicleController->SetThrottleInput(Accell);
    vehicleController->SetBrakeInput(Brake);
    // The vehicle keeps the largest handbrake written in the last frame for its steps, so the
    // gear panel's park hold (written once per frame) is not undone by this per-step write.
    vehicleController->SetHandbrakeInput(Handbrake);
}

void CarInput::Start() {
    vehicleController = GetComponent<pkg::VehiclePhysics>();
}

void CarInput::FixedUpdate() {
    if (!vehicleController && !reportedMissingVehicle_) {
        reportedMissingVehicle_ = true;
        eng::Log::Error(fmt::format(
            "CarInput on \"{}\": no VehiclePhysics on its object; the bus gets no input", name()));
    }
    GetInput();
    ApplyInput();
}

void CarInput::Register() {
    eng::Reflect<CarInput>("CarInput")
        .Field("Steer", &CarInput::Steer)
        .Field("Accell", &CarInput::Accell)
        .Field("Brake", &CarInput::Brake)
        .Field("Handbrake", &CarInput::Handbrake)
        .Method("GetInput", &CarInput::GetInput)
        .Method("ApplyInput", &CarInput::ApplyInput);
}

}  // namespace trayek
