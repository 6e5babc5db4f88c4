// VehicleView: the view lookups of the assembly step, the hidden mirrors at creation and the
// steering-wheel model that follows the front wheels.
#include "game/frontend/VehicleView.h"

#include "engine/core/Reflect.h"
#include "game/frontend/PartLookup.h"
#include "packages/vehicle/VehiclePhysics.h"

namespace trayek {

void VehicleView::OnEnable() {
    vehicle = GetComponent<pkg::VehiclePhysics>();
    // The mirrors belong to the driver camera, which shows them when it takes over.
    if (Spion) Spion->SetActive(false);
}

float VehicleView::WheelAngle(float steerAngle, float maxSteerAngle) const {
    if (!(maxSteerAngle > 0.0f)) return 0.0f;
    return degreesOfRotation * -0.5f * steerAngle / maxSteerAngle;
}

void VehicleView::Update() {
    if (!steeringWheel || !vehicle) return;
    eng::Vec3 angles = steeringWheel->localEulerAngles();
    angles.z = WheelAngle(vehicle->currentSteerAngle(), vehicle->maxSteerAngle);
    steeringWheel->SetLocalEulerAngles(angles);
}

pkg::VehicleViewConfig VehicleView::ViewConfig() const {
    pkg::VehicleViewConfig config;
    config.driverView = driverView;
    config.mirrors = Spion;
    config.viewDistance = viewDistance;
    config.viewHeight = viewHeight;
    return config;
}

void VehicleView::Generate() {
    PartLookup parts(*this, "VehicleView");
    parts.Transform("Setir", steeringWheel);
    parts.Object("SpionSet", Spion);
    parts.Transform("CameraSopir", driverView);
}

void VehicleView::Register() {
    eng::Reflect<VehicleView>("VehicleView")
        .Field("carID", &VehicleView::carID)
        .Field("steeringWheel", &VehicleView::steeringWheel)
        .Field("degreesOfRotation", &VehicleView::degreesOfRotation)
        .Field("driverView", &VehicleView::driverView)
        .Field("Spion", &VehicleView::Spion)
        .Field("viewDistance", &VehicleView::viewDistance)
        .Field("viewHeight", &VehicleView::viewHeight)
        .Method("Generate", &VehicleView::Generate);
}

}  // namespace trayek
