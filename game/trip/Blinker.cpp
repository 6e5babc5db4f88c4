// Label blinking on the engine's repeated calls, so it stops with the component.
#include "game/trip/Blinker.h"

#include <fmt/format.h>

#include "engine/core/Log.h"
#include "engine/core/Reflect.h"

namespace trayek {

void Blinker::FlashLabel() {
    if (flashing_Label) flashing_Label->SetActive(!flashing_Label->activeSelf());
}

void Blinker::activeBlinker() {
    FlashLabel();
    if (!(waktu > 0.0f)) {
        // A zero or negative period would toggle every frame (or never settle); refuse it.
        eng::Log::Error(fmt::format(
            "Blinker on \"{}\": waktu must be above 0 seconds, not {}; the label is not blinked",
            gameObject().name(), waktu));
        return;
    }
    // A second call restarts the one schedule instead of adding another that would undo it.
    CancelInvoke("FlashLabel");
    InvokeRepeating("FlashLabel", waktu, waktu);
}

void Blinker::disableBlinker() {
    CancelInvoke("FlashLabel");
    if (flashing_Label) flashing_Label->SetActive(true);
}

void Blinker::Register() {
    eng::Reflect<Blinker>("Blinker")
        .Field("flashing_Label", &Blinker::flashing_Label)
        .Field("waktu", &Blinker::waktu)
        .Method("FlashLabel", &Blinker::FlashLabel)
        .Method("activeBlinker", &Blinker::activeBlinker)
        .Method("disableBlinker", &Blinker::disableBlinker);
}

}  // namespace trayek
