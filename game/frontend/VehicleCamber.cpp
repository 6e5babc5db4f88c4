// Apply at creation: the bus's number from its view, the five stored values, the pose.
#include "game/frontend/VehicleCamber.h"

#include "engine/core/Reflect.h"
#include "engine/store/PlayerPrefs.h"
#include "game/common/SettingsKeys.h"
#include "game/frontend/VehicleView.h"

namespace trayek {

// Restores a bus's saved wheel angles and body height when it is created. Apply takes the bus
// number from the view beside it, reads the five values under that number's keys into the fields,
// and passes them to Pose, which writes the transforms.
void VehicleCamber::Awake() {
    Apply();
}

void VehicleCamber::Apply() {
    view = GetComponent<VehicleView>();
    // The number must be settled before the reads below, as it is part of each key; without a
    // view, carID keeps the value it already had.
    if (view) carID = view->carID;
    using eng::PlayerPrefs;
    CamberFL = PlayerPrefs::GetFloat(SettingsKeys::CamberFL(carID));
    CamberFR = PlayerPrefs::GetFloat(SettingsKeys::CamberFR(carID));
    CamberRL = PlayerPrefs::GetFloat(SettingsKeys::CamberRL(carID));
    CamberRR = PlayerPrefs::GetFloat(SettingsKeys::CamberRR(carID));
    AirSusValue = PlayerPrefs::GetFloat(SettingsKeys::AirSus(carID));
    Pose(CamberFL, CamberFR, CamberRL, CamberRR, AirSusValue);
}

// Works from its arguments alone and leaves the stored fields untouched, so other values can be
// shown without changing what was loaded.
void VehicleCamber::Pose(float fl, float fr, float rl, float rr, float height) const {
    PoseWheel(WheelFL, fl);
    PoseWheel(WheelFR, fr);
    PoseWheel(WheelRL, rl);
    PoseWheel(WheelRR, rr);
    // The whole local position is replaced, so x and z return to zero along with the new height.
    if (AirSus) AirSus->transform().SetLocalPosition({0.0f, height, 0.0f});
}

void VehicleCamber::PoseWheel(eng::GameObject* wheel, float angle) {
    // An angle of 5 gives a local rotation of (0, 0, 5) whatever the pivot held before, so
    // repeated calls do not add up.
    if (wheel) wheel->transform().SetLocalEulerAngles({0.0f, 0.0f, angle});
}

void VehicleCamber::Register() {
    eng::Reflect<VehicleCamber>("VehicleCamber")
        .Field("carID", &VehicleCamber::carID)
        .Field("AirSus", &VehicleCamber::AirSus)
        .Field("WheelFL", &VehicleCamber::WheelFL)
        .Field("WheelFR", &VehicleCamber::WheelFR)
        .Field("WheelRL", &VehicleCamber::WheelRL)
        .Field("WheelRR", &VehicleCamber::WheelRR)
        .Field("CamberFL", &VehicleCamber::CamberFL)
        .Field("CamberFR", &VehicleCamber::CamberFR)
        .Field("CamberRL", &VehicleCamber::CamberRL)
        .Field("CamberRR", &VehicleCamber::CamberRR)
        .Field("AirSusValue", &VehicleCamber::AirSusValue)
        .Method("Apply", &VehicleCamber::Apply);
}

}  // namespace trayek
