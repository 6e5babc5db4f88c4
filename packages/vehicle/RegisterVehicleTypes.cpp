// The bus package's type tables.
#include "packages/vehicle/RegisterVehicleTypes.h"

#include "packages/vehicle/DriverCameraMode.h"
#include "packages/vehicle/OrbitCameraMode.h"
#include "packages/vehicle/VehiclePhysics.h"
#include "packages/vehicle/VehicleSound.h"

namespace pkg {

using namespace eng;

void RegisterVehicleTypes() {
    // Struct tables append on every call, so registration must happen once.
    static bool done = false;
    if (done) return;
    done = true;
    VehiclePhysics::Register();
    VehicleSound::Register();
    DriverCameraMode::Register();
    OrbitCameraMode::Register();
}

}  // namespace pkg
