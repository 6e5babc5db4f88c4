// The on-screen controls' hooks: each stores its amount unchanged for the bus's input component.
#include "game/input/GameInput.h"

#include "engine/core/Reflect.h"

namespace trayek {

void GameInput::VehicleAccel(float amount) {
    accelAmount = amount;
}
void GameInput::VehicleSteer(float amount) {
    steerAmount = amount;
}
void GameInput::VehicleBrake(float amount) {
    brakeAmount = amount;
}
void GameInput::VehicleHandbrake(float amount) {
    handbrakeAmount = amount;
}

void GameInput::Register() {
    eng::Reflect<GameInput>("GameInput")
        .Method("VehicleAccel", &GameInput::VehicleAccel)
        .Method("VehicleSteer", &GameInput::VehicleSteer)
        .Method("VehicleBrake", &GameInput::VehicleBrake)
        .Method("VehicleHandbrake", &GameInput::VehicleHandbrake);
}

}  // namespace trayek
