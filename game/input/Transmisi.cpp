// The selector sets no gear in the vehicle: the shown control group decides which pedals feed the
// input amounts, and park is a handbrake hold.
#include "game/input/Transmisi.h"

#include <fmt/format.h>

#include "engine/core/Log.h"
#include "engine/core/Reflect.h"
#include "engine/ui/UiImage.h"
#include "game/common/SndPlayer.h"
#include "game/common/Tags.h"
#include "packages/vehicle/VehiclePhysics.h"

namespace trayek {

namespace {
// Scene references may be left empty; an empty one is skipped.
void Show(eng::GameObject* object, bool on) {
    if (object) object->SetActive(on);
}
}  // namespace

// The error is logged once per component, but each later call still searches, so a bus that
// appears afterwards is picked up.
bool Transmisi::FindBus(bool report) {
    player = eng::GameObject::FindWithTag(tag::Player);
    vehicleController = player ? player->GetComponent<pkg::VehiclePhysics>() : nullptr;
    if (!vehicleController && report && !reportedNoBus_) {
        reportedNoBus_ = true;
        eng::Log::Error(
            fmt::format("Transmisi on \"{}\": no bus tagged \"{}\" with a VehiclePhysics; park and "
                        "the handbrake do not hold",
                        name(), tag::Player));
    }
    return vehicleController != nullptr;
}

void Transmisi::Start() {
    // Tries quietly; Update reports a bus that is still missing once a hold needs it.
    FindBus(false);
}

void Transmisi::Update() {
    // With neither hold on, nothing is written, which leaves the handbrake input to whatever else
    // sets it. It also means no search and no error until a hold is wanted.
    if (!RemStatus && !isHandbrake) return;
    // The bus may be created by a component that starts after this one in the same frame.
    if (!vehicleController && !FindBus(true)) return;
    // Both holds are sent again every frame while they are on. With both on, the handbrake's full
    // value is written last.
    if (RemStatus) vehicleController->SetHandbrakeInput(kParkHold);
    if (isHandbrake) vehicleController->SetHandbrakeInput(1.0f);
}

// A button without an image on its own object keeps its look.
void Transmisi::Paint(eng::GameObject* button, const eng::Color& color) {
    if (!button) return;
    if (auto* image = button->GetComponent<eng::UiImage>()) image->color = color;
}

// The four gear buttons all end here. Every button and group is set on each call, so exactly one
// gear is highlighted and one group shown whatever was selected before; selecting D, for example,
// lights D, shows Maju and hides Mundur and Netral.
void Transmisi::Select(Gear gear) {
    Paint(persenelengP, gear == Gear::P ? kSelected : kUnselected);
    Paint(persenelengR, gear == Gear::R ? kSelected : kUnselected);
    Paint(persenelengN, gear == Gear::N ? kSelected : kUnselected);
    Paint(persenelengD, gear == Gear::D ? kSelected : kUnselected);
    Show(Maju, gear == Gear::D);
    Show(Mundur, gear == Gear::R);
    // P and N share one group; what sets them apart is the hold below.
    Show(Netral, gear == Gear::P || gear == Gear::N);
    SndPlayer::playClick();
    // Update acts on this flag. Leaving P for any other gear ends the park hold, but the handbrake
    // toggle is separate and stays as it was.
    RemStatus = gear == Gear::P;
    // Driving off clears the gear warning; P and N leave it as it is.
    if (gear == Gear::R || gear == Gear::D) Show(warningGear, false);
}

// The button handlers take no argument, so Register can expose each gear as a method of its own.
void Transmisi::buttonP() {
    Select(Gear::P);
}
void Transmisi::buttonR() {
    Select(Gear::R);
}
void Transmisi::buttonN() {
    Select(Gear::N);
}
void Transmisi::buttonD() {
    Select(Gear::D);
}

void Transmisi::tombolHandbrake() {
    // Flipped first, because the colour and the warning below follow the new state.
    isHandbrake = !isHandbrake;
    const eng::Color& color = isHandbrake ? kEngaged : kUnselected;
    if (IndParkir) IndParkir->color = color;
    Paint(handBrake, color);
    // Releasing the handbrake removes its warning; engaging it does not raise one, which is left
    // to tombolWarningHandbrake.
    if (!isHandbrake) Show(warningBrake, false);
    SndPlayer::playClick();
}

// Reflects the handbrake at the moment of the call: engaged, it shows the warning and beeps on
// every call; released, it hides the warning without a sound.
void Transmisi::tombolWarningHandbrake() {
    if (isHandbrake) {
        Show(warningBrake, true);
        SndPlayer::playBeep();
    } else {
        Show(warningBrake, false);
    }
}

// Shows the warning whatever the gear; Select takes it down again on R or D.
void Transmisi::showWarningGear() {
    Show(warningGear, true);
    SndPlayer::playBeep();
}

// RemStatus and isHandbrake are registered as fields too, so either hold can be on from the start,
// before any button is pressed.
void Transmisi::Register() {
    eng::Reflect<Transmisi>("Transmisi")
        .Field("persenelengP", &Transmisi::persenelengP)
        .Field("persenelengR", &Transmisi::persenelengR)
        .Field("persenelengN", &Transmisi::persenelengN)
        .Field("persenelengD", &Transmisi::persenelengD)
        .Field("Maju", &Transmisi::Maju)
        .Field("Mundur", &Transmisi::Mundur)
        .Field("Netral", &Transmisi::Netral)
        .Field("handBrake", &Transmisi::handBrake)
        .Field("IndParkir", &Transmisi::IndParkir)
        .Field("warningGear", &Transmisi::warningGear)
        .Field("warningBrake", &Transmisi::warningBrake)
        .Field("RemStatus", &Transmisi::RemStatus)
        .Field("isHandbrake", &Transmisi::isHandbrake)
        .Method("buttonP", &Transmisi::buttonP)
        .Method("buttonR", &Transmisi::buttonR)
        .Method("buttonN", &Transmisi::buttonN)
        .Method("buttonD", &Transmisi::buttonD)
        .Method("tombolHandbrake", &Transmisi::tombolHandbrake)
        .Method("tombolWarningHandbrake", &Transmisi::tombolWarningHandbrake)
        .Method("showWarningGear", &Transmisi::showWarningGear);
}

}  // namespace trayek
