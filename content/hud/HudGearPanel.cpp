// The pedals and the automatic gear selector. The selector shows one of three accelerator
// pedals: forward in D, reverse in R, and in P and N one that only asks for a gear. The brake
// pedal is always there and lights the brake lamps while held; R lights the reversing lamp.
#include "content/hud/HudArt.h"
#include "content/hud/HudParts.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiImage.h"
#include "game/common/WarnaAman.h"
#include "game/input/Transmisi.h"

namespace trayek::content::hud {

namespace {

// The pedals keep the proportions of their artwork: 112 by 224 for 128 by 256, and 156 by 130 for
// 192 by 160. Changing one side alone would stretch the picture.
constexpr float kGasWidth = 112.0f, kGasHeight = 224.0f;
constexpr float kBrakeWidth = 156.0f, kBrakeHeight = 130.0f;
constexpr float kKeyWidth = 76.0f, kKeyHeight = 54.0f, kKeyGap = 6.0f;

// Builds a hidden banner for the gear selector to hold. It ignores the pointer, so it does not
// block a control beneath it.
eng::GameObject* Warning(HudContext& c, const std::string& name, eng::GameObject* controls, float y,
                         const std::string& text) {
    eng::GameObject* w = c.ui.Rect(name, controls, {{0.5f, 0.5f}, {0, y}, {560, 52}});
    c.ui.Image(w, art::ButtonWide, style::kStop)->raycastTarget = false;
    w->AddComponent<WarnaAman>()->peran = PaletteRole::Warning;  // colour-blind players' red
    c.ui.Label("Teks", w, {{0.5f, 0.5f}, {0, 0}, {540, 52}}, text, 20);
    w->SetActive(false);
    return w;
}

// One selector key, placed by its height above the panel's lower right corner. The flag sets only
// the starting colour, taken from Transmisi's own constants so that the first look matches the
// colours it uses.
eng::GameObject* GearKey(HudContext& c, const std::string& name, eng::GameObject* parent, float y,
                         const char* letter, bool selected, Calls calls) {
    eng::GameObject* key =
        c.ui.Button(name, parent, {{1.0f, 0.0f}, {0, y}, {kKeyWidth, kKeyHeight}}, art::GearKey,
                    selected ? Transmisi::kSelected : Transmisi::kUnselected, std::move(calls));
    c.ui.Label("Teks", key, {{0.5f, 0.5f}, {0, 0}, {kKeyWidth, kKeyHeight}}, letter, 30,
               style::kKeyText);
    return key;
}

}  // namespace

// Creates the selector first, then hands it the keys, lamps, warnings and pedal groups it works
// with. The dashboard must exist already, since the parking lamp becomes its child.
void BuildGearPanel(HudContext& c, eng::GameObject* controls, eng::GameObject* dashboard) {
    HudKit& ui = c.ui;
    eng::GameObject* trip = c.tripObject();

    // Four keys and three gaps make 4 * 54 + 3 * 6 = 234 high. The bottom edge at 268 clears the
    // pedals, which end at 22 + 224 = 246.
    eng::GameObject* gearPanel =
        ui.Rect("PanelTransmisi", controls,
                {{1.0f, 0.0f}, {-24, 268}, {170, 4 * kKeyHeight + 3 * kKeyGap}});
    auto* gears = gearPanel->AddComponent<Transmisi>();
    // Methods are named by strings here and below, so renaming one in Transmisi or GameManager
    // means changing its name here as well.
    auto gear = [&](const char* method) { return ui.Call(gearPanel, "Transmisi", method); };
    auto lamp = [&](const char* method) { return ui.Call(trip, "GameManager", method); };

    // The bus starts in drive, with the forward pedal showing.
    const float step = kKeyHeight + kKeyGap;
    // Keys stand 60 apart, from D at the bottom to P at 180. Each one makes two calls, to the
    // selector and to the trip controller. P, N and D all switch the reversing lamp off, so
    // leaving R by any of them puts it out.
    gears->persenelengP = GearKey(c, "TombolP", gearPanel, 3 * step, "P", false,
                                  {gear("buttonP"), lamp("TombolLampuMundurMati")});
    gears->persenelengR = GearKey(c, "TombolR", gearPanel, 2 * step, "R", false,
                                  {gear("buttonR"), lamp("TombolLampuMundur")});
    gears->persenelengN = GearKey(c, "TombolN", gearPanel, step, "N", false,
                                  {gear("buttonN"), lamp("TombolLampuMundurMati")});
    gears->persenelengD = GearKey(c, "TombolD", gearPanel, 0, "D", true,
                                  {gear("buttonD"), lamp("TombolLampuMundurMati")});

    // As high as two keys and the gap between them, 114, so its top lines up with the N key's.
    gears->handBrake = ui.Button("TombolRemTangan", gearPanel,
                                 {{0.0f, 0.0f}, {0, 0}, {kKeyWidth, 2 * kKeyHeight + kKeyGap}},
                                 art::GearKey, Transmisi::kUnselected, {gear("tombolHandbrake")});
    ui.Picture("Ikon", gears->handBrake, {{0.5f, 0.5f}, {0, 10}, {50, 50}}, art::IconPark,
               style::kKeyText);
    ui.Label("Teks", gears->handBrake, {{0.5f, 0.0f}, {0, 8}, {kKeyWidth, 16}}, "Rem Tangan", 11,
             style::kKeyText);

    gears->IndParkir = ui.Picture("IndParkir", dashboard, {{0.5f, 0.0f}, {205, 30}, {34, 34}},
                                  art::IconPark, Transmisi::kUnselected);
    gears->warningGear =
        Warning(c, "PeringatanGigi", controls, 40, "Pindahkan tuas gigi ke D atau R");
    // The warnings are 60 apart and 52 high, so both can show at once without overlapping.
    gears->warningBrake =
        Warning(c, "PeringatanRemTangan", controls, -20, "Turunkan rem tangan dulu");

    eng::GameObject* pedals =
        ui.Rect("PanelPedal", controls,
                {{1.0f, 0.0f}, {-24, 22}, {kBrakeWidth + 40 + kGasWidth, kGasHeight}});
    const Place brakePlace{{0.0f, 0.0f}, {0, 0}, {kBrakeWidth, kBrakeHeight}};
    // Press and release mirror each other: the brake goes to 1 and back to 0, the lamps on and
    // off. Dropping a release call would leave the brake or its lamps on after the finger lifts.
    ui.Hold("TombolRem", pedals, brakePlace, art::BrakePedal, eng::Color(1.0f),
            {ui.Call(c.input, "GameInput", "VehicleBrake", 1.0f), lamp("TombolLampuRem")},
            {ui.Call(c.input, "GameInput", "VehicleBrake", 0.0f), lamp("TombolLampuRemMati")});

    const Place gasPlace{{1.0f, 0.0f}, {0, 0}, {kGasWidth, kGasHeight}};
    // Makes one accelerator in a group of its own. The three share the same place, so only one
    // group may be active at a time.
    auto pedalGroup = [&](const char* name, float throttle, const char* letter, eng::Color tint) {
        eng::GameObject* group = ui.Stretch(name, pedals);
        Calls press, release;
        // The exact comparison holds because the callers pass only the literals 1, -1 and 0. With
        // 0 the pedal sends no throttle and its release list stays empty.
        if (throttle != 0.0f) {
            press = {ui.Call(c.input, "GameInput", "VehicleAccel", throttle),
                     gear("tombolWarningHandbrake")};
            release = {ui.Call(c.input, "GameInput", "VehicleAccel", 0.0f)};
        } else {
            press = {gear("showWarningGear")};
        }
        eng::GameObject* gas = ui.Hold("TombolGas", group, gasPlace, art::GasPedal, tint,
                                       std::move(press), std::move(release));
        ui.Label("Teks", gas, {{0.5f, 1.0f}, {0, -10}, {kGasWidth, 24}}, letter, 18,
                 style::kCaption);
        return group;
    };
    gears->Maju = pedalGroup("Maju", 1.0f, "D", eng::Color(1.0f));
    gears->Mundur = pedalGroup("Mundur", -1.0f, "R", {1.0f, 0.82f, 0.6f, 1.0f});
    gears->Netral = pedalGroup("Netral", 0.0f, "N", {0.7f, 0.7f, 0.72f, 0.7f});
    // Leaves only the forward group showing, to agree with the D key built as selected. Starting
    // in another gear means changing both.
    gears->Mundur->SetActive(false);
    gears->Netral->SetActive(false);
}

}  // namespace trayek::content::hud
