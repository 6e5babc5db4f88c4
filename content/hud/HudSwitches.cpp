// The switches under the top bar and the door buttons down the left edge. The high-beam switch
// is held (it flashes the beam while pressed); the others click.
#include <vector>

#include "content/hud/HudArt.h"
#include "content/hud/HudParts.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/ui/UiImage.h"
#include "game/trip/ColorImg.h"

namespace trayek::content::hud {

namespace {

// Doubles as the height of the door buttons, so both groups step by the same 76 pixels.
constexpr float kSide = 68.0f;       // a switch button, square
constexpr float kDoorWidth = 80.0f;  // door buttons, wide enough for their captions
constexpr float kGap = 8.0f;

// One entry of either table below: the object's name, its icon and caption, and the GameManager
// method it calls. A null handler picks out the held switch in the first table. The door loop has
// no such case, so each door entry must name a method.
struct Switch {
    const char* name;
    const char* icon;
    const char* caption;
    const char* handler;
};

}  // namespace

// Lays out two tables of switches with a running offset, the row to the right and the column
// downwards. A new click switch needs only a table entry, since the panel sizes follow from the
// entry counts.
void BuildSwitches(HudContext& c, eng::GameObject* controls) {
    HudKit& ui = c.ui;
    eng::GameObject* trip = c.tripObject();
    // Captures the local trip object by reference, so it must not outlive this function. The call
    // is wrapped in a list because the button helpers take several calls.
    auto handler = [&](const char* method) { return Calls{ui.Call(trip, "GameManager", method)}; };

    const std::vector<Switch> row = {
        {"TombolLampu", art::IconHeadLamp, "Lampu", "TombolLampuUtama"},
        {"TombolLampuJauh", art::IconHighBeam, "Jauh", nullptr},
        {"TombolRetingKiri", art::IconLeft, "Kiri", "TombolLampuKiri"},
        {"TombolHazard", art::IconHazard, "Hazard", "TombolLampuHazard"},
        {"TombolRetingKanan", art::IconRight, "Kanan", "TombolLampuKanan"},
        {"TombolKlakson", art::IconHorn, "Klakson", "TombolHorn"},
        {"TombolTelolet", art::IconTune, "Telolet", "TombolSpecialHorn"},
        {"TombolWiper", art::IconWiper, "Wiper", "TombolWiper"},
        {"TombolStrobo", art::IconStrobe, "Strobo", "TombolLampuStrobo"},
    };
    // The last button has no gap after it: nine switches give 9 * 76 - 8 = 676.
    const float width = static_cast<float>(row.size()) * (kSide + kGap) - kGap;
    eng::GameObject* panel =
        ui.Rect("PanelSaklar", controls, {{0.5f, 1.0f}, {0, -84}, {width, kSide}});
    float x = 0.0f;
    for (const Switch& s : row) {
        const Place place{{0.0f, 0.5f}, {x, 0}, {kSide, kSide}};
        x += kSide + kGap;
        // The held switch needs a second call for the release, which the table has no column for,
        // so both of its methods are named here.
        if (s.handler) {
            IconButton(c, s.name, panel, place, s.icon, s.caption, handler(s.handler));
            continue;
        }
        IconHold(c, s.name, panel, place, s.icon, s.caption, handler("TombolLampuJauh"),
                 handler("TombolLampuJauhMati"));
    }
    // The head-lamp switch's icon glows while the lamps are on.
    eng::GameObject* lampIcon = &panel->transform().Find("TombolLampu/Ikon")->gameObject();
    // The path above repeats the switch's name from the table, so renaming that entry means
    // changing the path too. The lookup has to follow the loop that creates the button.
    auto* follow = lampIcon->AddComponent<ColorImg>();
    follow->image = lampIcon->GetComponent<eng::UiImage>();
    follow->colors = {style::kIcon, style::kAccent};

    const std::vector<Switch> doors = {
        {"TombolPintuKiri", art::IconDoor, "Pintu Kiri", "BukaPintuKiri"},
        {"TombolPintuKanan", art::IconDoor, "Pintu Kanan", "BukaPintuKanan"},
        {"TombolPintuMesin", art::IconEngine, "Mesin", "BukaPintuAtas"},
        {"TombolPintuBagasi", art::IconLuggage, "Bagasi", "BukaPintuBawah"},
    };
    const float height = static_cast<float>(doors.size()) * (kSide + kGap) - kGap;
    eng::GameObject* column =
        ui.Rect("PanelPintu", controls, {{0.0f, 1.0f}, {14, -96}, {kDoorWidth, height}});
    // The column is anchored at its top, so the offsets run negative: 0, -76, -152, -228.
    float y = 0.0f;
    for (const Switch& s : doors) {
        IconButton(c, s.name, column, {{0.5f, 1.0f}, {0, y}, {kDoorWidth, kSide}}, s.icon,
                   s.caption, handler(s.handler));
        y -= kSide + kGap;
    }
}

}  // namespace trayek::content::hud
