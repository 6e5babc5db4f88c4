// Helpers shared by the camera modes.
#include "packages/vehicle/VehicleCameraMode.h"

#include "engine/core/GameObject.h"
#include "engine/render/Camera.h"

namespace pkg {

using namespace eng;

Camera* VehicleCameraMode::FindCamera(Transform& rig) {
    // Switched-off children count too: a rig may keep its camera object off until it is needed.
    return rig.gameObject().GetComponentInChildren<Camera>(true);
}

void VehicleCameraMode::ShowMirrors(GameObject* mirrors, bool show) {
    if (mirrors) mirrors->SetActive(show);
}

}  // namespace pkg
