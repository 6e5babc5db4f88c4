// Type-registry table of the car motor.
#include "engine/core/Reflect.h"
#include "engine/physics/WheelCollider.h"
#include "packages/carmotor/CarMotor.h"

// Exposes the car motor to the type registry, so its settings can be reached as named fields and
// its single-input setters as named methods. The drive enum gets its text names through a
// specialisation, and RegisterCarMotorTypes is the entry point that runs the registration.
template <>
const std::vector<std::string>& eng::EnumNames<pkg::CarDrive>() {
    // Kept in the order of the CarDrive enumerators: RearWheels has value 1 and stands at index 1.
    static const std::vector<std::string> names{"FrontWheels", "RearWheels", "AllWheels"};
    return names;
}

namespace pkg {

using namespace eng;

// Each exposed setter goes through Move with the other three stored inputs, so changing one keeps
// the rest and still gets the clamping.
void CarMotor::Register() {
    Reflect<CarMotor>("CarMotor")
        .Field("wheelColliders", &CarMotor::wheelColliders)
        .Field("tyreMeshes", &CarMotor::tyreMeshes)
        .Field("drive", &CarMotor::drive)
        .Field("maxMotorTorque", &CarMotor::maxMotorTorque)
        .Field("maxBrakeTorque", &CarMotor::maxBrakeTorque)
        .Field("handbrakeTorque", &CarMotor::handbrakeTorque)
        .Field("maxSteerAngle", &CarMotor::maxSteerAngle)
        .Field("topSpeed", &CarMotor::topSpeed)
        .Field("reverseTopSpeed", &CarMotor::reverseTopSpeed)
        .Field("gearCount", &CarMotor::gearCount)
        .Field("maxEngineRpm", &CarMotor::maxEngineRpm)
        .Field("minEngineRpm", &CarMotor::minEngineRpm)
        .Field("tractionControl", &CarMotor::tractionControl)
        .Field("steerHelper", &CarMotor::steerHelper)
        .Field("downforce", &CarMotor::downforce)
        .Field("defaultMass", &CarMotor::defaultMass)
        .Method("SetThrottle", &CarMotor::SetThrottle)
        .Method("SetSteering", &CarMotor::SetSteering)
        .Method("SetFootBrake", &CarMotor::SetFootBrake)
        .Method("SetHandbrake", &CarMotor::SetHandbrake);
}

void RegisterCarMotorTypes() {
    CarMotor::Register();
}

}  // namespace pkg
