// The list of camera component types.
#include "game/camera/CameraTypes.h"

#include "game/camera/CamInvert.h"
#include "game/camera/CameraController.h"
#include "game/camera/CameraMenu.h"
#include "game/camera/CameraMinimap.h"
#include "game/camera/CameraRotate.h"
#include "packages/vehicle/RegisterVehicleTypes.h"

namespace trayek {

void RegisterCameraTypes() {
    // The controller's driver and orbit modes are the bus package's records.
    pkg::RegisterVehicleTypes();
    CameraController::Register();
    CameraMenu::Register();
    CameraRotate::Register();
    CameraMinimap::Register();
    CamInvert::Register();
}

}  // namespace trayek
