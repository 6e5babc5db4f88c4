// Both steering groups sit in the lower left corner; the trip controller shows the one of the
// stored steering mode (the wheel when none is stored) and hides both for tilt steering.
#include "content/hud/HudArt.h"
#include "content/hud/HudParts.h"
#include "engine/core/GameObject.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/PointerEventTrigger.h"
#include "engine/ui/UiImage.h"
#include "game/input/Setir.h"
#include "game/trip/GameManager.h"

namespace trayek::content::hud {

namespace {
constexpr float kWheelSide = 290.0f;
constexpr float kButtonSide = 132.0f;
}  // namespace

void BuildSteering(HudContext& c, eng::GameObject* controls) {
    HudKit& ui = c.ui;
    const eng::Vec2 corner{0.0f, 0.0f};

    eng::GameObject* wheelGroup =
        ui.Rect("KontrolSetir", controls, {corner, {34, 24}, {kWheelSide, kWheelSide}});
    eng::GameObject* wheel = ui.Stretch("RodaSetir", wheelGroup);
    // The wheel turns its own image; the group and trigger are what Setir works through.
    eng::UiImage* image = ui.Image(wheel, art::Wheel, eng::Color(1.0f));
    wheel->AddComponent<eng::CanvasGroup>();
    wheel->AddComponent<eng::PointerEventTrigger>();
    wheelGroup->AddComponent<Setir>()->setir = image;
    c.trip.KontrolSetir = wheelGroup;

    eng::GameObject* buttons = ui.Rect(
        "KontrolTombol", controls, {corner, {34, 24}, {2.0f * kButtonSide + 24.0f, kButtonSide}});
    auto steer = [&](float amount) {
        return Calls{ui.Call(c.input, "GameInput", "VehicleSteer", amount)};
    };
    IconHold(c, "TombolKiri", buttons, {{0.0f, 0.0f}, {0, 0}, {kButtonSide, kButtonSide}},
             art::IconChevronLeft, "", steer(-1.0f), steer(0.0f));
    IconHold(c, "TombolKanan", buttons, {{1.0f, 0.0f}, {0, 0}, {kButtonSide, kButtonSide}},
             art::IconChevronRight, "", steer(1.0f), steer(0.0f));
    c.trip.KontrolTombol = buttons;
}

}  // namespace trayek::content::hud
