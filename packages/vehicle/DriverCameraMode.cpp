// The driver's-seat camera mode.
#include "packages/vehicle/DriverCameraMode.h"

#include "engine/core/GameObject.h"
#include "engine/core/Reflect.h"
#include "engine/render/Camera.h"

namespace pkg {

using namespace eng;

// Holds the camera rig at the driver's eye point and shows the bus's mirrors while this view is
// active. SetViewConfig supplies the eye point and mirrors, Initialize finds the camera, and Step
// copies the eye's pose to the rig.
void DriverCameraMode::Register() {
    ReflectStruct<DriverCameraMode>().Field("fieldOfView", &DriverCameraMode::fieldOfView);
}

void DriverCameraMode::SetViewConfig(const VehicleViewConfig& view) {
    driverView_ = Ref<Transform>(view.driverView);
    mirrors_ = Ref<Transform>(view.mirrors ? &view.mirrors->transform() : nullptr);
}

GameObject* DriverCameraMode::mirrors() const {
    Transform* t = mirrors_.get();
    return t ? &t->gameObject() : nullptr;
}

void DriverCameraMode::Initialize(Transform& rig) {
    camera_ = Ref<Camera>(FindCamera(rig));
}

void DriverCameraMode::Activate(Transform& /*rig*/, Transform* /*target*/) {
    ShowMirrors(mirrors(), true);
}

void DriverCameraMode::Step(Transform& rig, Transform* target) {
    if (!target) return;
    // Written on every step, so a change to the setting shows at once; without a camera the rig
    // still moves.
    if (Camera* cam = camera_.get()) cam->fieldOfView = fieldOfView;
    const Transform* eye = driverView_.get();
    // A bus without an eye point is viewed from the target's own position.
    if (!eye) eye = target;
    rig.SetPositionAndRotation(eye->position(), eye->rotation());
}

}  // namespace pkg
