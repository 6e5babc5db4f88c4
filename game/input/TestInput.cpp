// The handbrake shown is the one the bus applied in its last physics step: the input itself flips
// between the gear panel's per-frame hold and the input component's per-step value.
#include "game/input/TestInput.h"

#include <fmt/format.h>

#include "engine/core/Log.h"
#include "engine/core/Reflect.h"
#include "engine/ui/Text.h"
#include "game/common/Tags.h"
#include "game/input/PlainDecimal.h"
#include "packages/vehicle/VehiclePhysics.h"

namespace trayek {

namespace {
void Write(eng::Text* text, float value) {
    if (text) text->text = PlainDecimal::Format(value);
}
}  // namespace

bool TestInput::FindBus(bool report) {
    player = eng::GameObject::FindWithTag(tag::Player);
    vehicleController = player ? player->GetComponent<pkg::VehiclePhysics>() : nullptr;
    if (!vehicleController && report && !reportedNoBus_) {
        reportedNoBus_ = true;
        eng::Log::Error(fmt::format(
            "TestInput on \"{}\": no bus tagged \"{}\" with a VehiclePhysics; nothing to show",
            name(), tag::Player));
    }
    return vehicleController != nullptr;
}

void TestInput::Start() {
    FindBus(false);
}

void TestInput::Update() {
    // The bus may be created by a component that starts after this one in the same frame.
    if (!vehicleController && !FindBus(true)) return;
    Write(Setir, vehicleController->steerInput());
    Write(Gas, vehicleController->throttleInput());
    Write(rem, vehicleController->brakeInput());
    Write(Handrem, vehicleController->appliedHandbrake());
}

void TestInput::Register() {
    eng::Reflect<TestInput>("TestInput")
        .Field("Setir", &TestInput::Setir)
        .Field("Gas", &TestInput::Gas)
        .Field("rem", &TestInput::rem)
        .Field("Handrem", &TestInput::Handrem);
}

}  // namespace trayek
