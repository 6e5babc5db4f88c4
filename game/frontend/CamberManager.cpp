// Load on activation, preview every frame, save on the button. The rear slider shows the stored
// left-hand value; the right-hand values are the stored negations.
#include "game/frontend/CamberManager.h"

#include "engine/core/Reflect.h"
#include "engine/store/PlayerPrefs.h"
#include "engine/ui/Slider.h"
#include "game/common/SettingsKeys.h"
#include "game/common/SndPlayer.h"
#include "game/common/Tags.h"
#include "game/frontend/MenuManager.h"
#include "game/frontend/VehicleCamber.h"

namespace trayek {

namespace {
// Moves tuning values between the settings store, three sliders and the wheels of the tagged bus.
// Activation loads the stored values into the sliders and poses the bus; after that the sliders
// are the source, for the preview in each update and for saving. A missing slider reads as 0.
float ValueOf(const eng::Slider* slider) {
    return slider ? slider->value() : 0.0f;
}
void Show(eng::Slider* slider, float value) {
    if (slider) slider->SetValue(value);
}
}  // namespace

void CamberManager::OnEnable() {
    Load();
}

// Clears the raw part pointers whose objects are gone. The order of this array must match the one
// in Load, because entry i of keptParts_ guards entry i here.
void CamberManager::DropLostParts() {
    eng::GameObject** parts[] = {&AirSus, &WheelFL, &WheelFR, &WheelRL, &WheelRR};
    // lost() is true only for a part that was set and then deleted, so entries that were never
    // filled are left alone.
    for (int i = 0; i < 5; ++i)
        if (keptParts_[i].lost()) *parts[i] = nullptr;
}

void CamberManager::Load() {
    DropLostParts();
    // Without a menu manager carID keeps its current value, which the scene can set.
    if (menuManager) carID = menuManager->ID;
    player = eng::GameObject::FindWithTag(tag::Player);
    vehicleCamber = player ? player->GetComponent<VehicleCamber>() : nullptr;
    // A bus without the component keeps the parts of the previous one; nothing applies to it.
    if (vehicleCamber) {
        AirSus = vehicleCamber->AirSus;
        WheelFL = vehicleCamber->WheelFL;
        WheelFR = vehicleCamber->WheelFR;
        WheelRL = vehicleCamber->WheelRL;
        WheelRR = vehicleCamber->WheelRR;
        eng::GameObject* parts[] = {AirSus, WheelFL, WheelFR, WheelRL, WheelRR};
        // The raw pointers cannot tell that their object was deleted; these copies remember the
        // instance id, which DropLostParts checks before the parts are used.
        for (int i = 0; i < 5; ++i) keptParts_[i] = parts[i];
    }
    using eng::PlayerPrefs;
    // Keys carry the bus number, so bus 2 reads CamberFL2; a bus that was never tuned reads 0
    // throughout.
    const float a = PlayerPrefs::GetFloat(SettingsKeys::CamberFL(carID));
    const float b = PlayerPrefs::GetFloat(SettingsKeys::CamberFR(carID));
    const float c = PlayerPrefs::GetFloat(SettingsKeys::CamberRL(carID));
    const float d = PlayerPrefs::GetFloat(SettingsKeys::CamberRR(carID));
    const float e = PlayerPrefs::GetFloat(SettingsKeys::AirSus(carID));
    // The sliders must take the stored values here, since the next Update poses the bus from them
    // and would otherwise undo the loaded pose.
    Show(airSusSlider, e);
    Show(frontChamberSlider, a);
    Show(rearChamberSlider, c);
    VehicleCamber::PoseWheel(WheelFL, a);
    VehicleCamber::PoseWheel(WheelFR, b);
    VehicleCamber::PoseWheel(WheelRL, c);
    VehicleCamber::PoseWheel(WheelRR, d);
    if (AirSus) AirSus->transform().SetLocalPosition({0.0f, e, 0.0f});
}

void CamberManager::Update() {
    DropLostParts();
    // Right-hand wheels mirror the left: a front slider at 3 poses the left wheel at 3 and the
    // right at -3.
    const float f = ValueOf(frontChamberSlider), r = ValueOf(rearChamberSlider);
    VehicleCamber::PoseWheel(WheelFL, f);
    VehicleCamber::PoseWheel(WheelFR, -f);
    VehicleCamber::PoseWheel(WheelRL, r);
    VehicleCamber::PoseWheel(WheelRR, -r);
    // Replaces the whole local position, so x and z are held at 0 and only the height follows the
    // slider.
    if (AirSus) AirSus->transform().SetLocalPosition({0.0f, ValueOf(airSusSlider), 0.0f});
}

void CamberManager::SaveCamber() {
    const float f = ValueOf(frontChamberSlider), r = ValueOf(rearChamberSlider);
    using eng::PlayerPrefs;
    // Stores under the carID taken by the last Load, with the same signs as the preview, so that
    // loading gives back the pose that was on show.
    PlayerPrefs::SetFloat(SettingsKeys::CamberFL(carID), f);
    PlayerPrefs::SetFloat(SettingsKeys::CamberFR(carID), -f);
    PlayerPrefs::SetFloat(SettingsKeys::CamberRL(carID), r);
    PlayerPrefs::SetFloat(SettingsKeys::CamberRR(carID), -r);
    PlayerPrefs::SetFloat(SettingsKeys::AirSus(carID), ValueOf(airSusSlider));
    SndPlayer::playClick();
}

void CamberManager::Register() {
    eng::Reflect<CamberManager>("CamberManager")
        .Field("menuManager", &CamberManager::menuManager)
        .Field("carID", &CamberManager::carID)
        .Field("airSusSlider", &CamberManager::airSusSlider)
        .Field("frontChamberSlider", &CamberManager::frontChamberSlider)
        .Field("rearChamberSlider", &CamberManager::rearChamberSlider)
        .Method("SaveCamber", &CamberManager::SaveCamber);
}

}  // namespace trayek
