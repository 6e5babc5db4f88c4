// The dashboard at the bottom centre. The needles' rest and full-scale angles come from the same
// scales as the dial artwork, so the needles point at the painted ticks.
#include <cmath>
#include <string>

#include "content/ModelKit.h"
#include "content/hud/HudArt.h"
#include "content/hud/HudParts.h"
#include "content/hud/Painter.h"
#include "engine/core/GameObject.h"
#include "engine/math/Math.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiImage.h"
#include "game/input/SpeedoMeter.h"
#include "game/trip/GameManager.h"

namespace trayek::content::hud {

namespace {

// Measures one dial on the dashboard. Label radius and needle size are in dashboard units and do
// not follow side, so changing side means changing them too.
struct DialLayout {
    const char* name;
    const char* texture;
    // A reference to one of the namespace's constant scales, the same one its artwork was painted
    // from.
    const DialScale& scale;
    eng::Vec2 at;        // the dial's bottom centre on the dashboard
    float side;          // the dial's width and height
    float labelRadius;   // where the numbers sit
    float labelDivisor;  // numbers are value / divisor
    int labelSize;
    eng::Vec2 needle;  // the needle image's width and height
};

// The 256 pixel artwork is shown at 236, so the major ticks lie about 83 to 102 from the centre.
// The numbers at 64 stay inside them, and the needle's tip, 108 * (0.975 - 0.15) = 89 out, reaches
// the ticks.
const DialLayout kSpeedDial{"DialKecepatan", art::SpeedDial, kSpeedScale, {40, 0}, 236, 64, 1, 17,
                            {22, 108}};
const DialLayout kRpmDial{"DialPutaran", art::RpmDial, kRpmScale, {-175, 8}, 156, 40,
                          1000,          13,           {16, 70}};

// Puts the needle's pivot on the dial's centre: anchors in the middle, no offset, and the pivot at
// the fraction the artwork was painted with. Turning the object about z then swings the tip around
// the dial.
eng::GameObject* Needle(HudContext& c, const std::string& name, eng::GameObject* dial,
                        const DialLayout& d) {
    eng::GameObject* needle = c.ui.kit().Empty(name, dial);
    auto& r = eng::RectTransform::Require(*needle);
    r.SetAnchors({0.5f, 0.5f}, {0.5f, 0.5f});
    r.SetPivot({0.5f, kNeedlePivotY});
    r.SetAnchoredPosition({0.0f, 0.0f});
    r.SetSizeDelta(d.needle);
    // At rest until the speedometer's first frame turns it.
    needle->transform().SetLocalEulerAngles({0.0f, 0.0f, d.scale.startAngle});
    // Takes no pointer hits, being only a picture.
    c.ui.Image(needle, art::Needle, eng::Color(1.0f))->raycastTarget = false;
    return needle;
}

// Lays the dial's picture and puts a number at each major step, zero and full scale included: 0 to
// 120 by 20 for speed, 0 to 3 for rpm.
eng::GameObject* Dial(HudContext& c, eng::GameObject* dashboard, const DialLayout& d) {
    eng::GameObject* dial = &c.ui.Picture(d.name, dashboard, {{0.5f, 0.0f}, d.at, {d.side, d.side}},
                                          d.texture, eng::Color(1.0f))
                                 ->gameObject();
    const int steps = static_cast<int>(std::round(d.scale.max / d.scale.majorStep));
    for (int i = 0; i <= steps; ++i) {
        const float value = static_cast<float>(i) * d.scale.majorStep;
        // For 60 km/h the angle is 135 - 0.5 * 270 = 0, so the number stands straight above the
        // centre.
        const eng::Vec2 at = DirectionOf(d.scale.AngleOf(value)) * d.labelRadius;
        const std::string text =
            std::to_string(static_cast<int>(std::round(value / d.labelDivisor)));
        c.ui.Label("Angka" + text, dial, {{0.5f, 0.5f}, at, {44, 22}}, text, d.labelSize);
    }
    return dial;
}

}  // namespace

// Returns the panel because BuildGearPanel hangs the parking lamp on it, so this has to run first.
eng::GameObject* BuildDashboard(HudContext& c, eng::GameObject* controls) {
    HudKit& ui = c.ui;
    GameManager& trip = c.trip;
    eng::GameObject* dashboard =
        ui.Rect("PanelDasbor", controls, {{0.5f, 0.0f}, {0, 10}, {520, 240}});
    // The speedometer gets its limits from the scales and its needles and texts from the dials
    // built below.
    auto* speedo = dashboard->AddComponent<SpeedoMeter>();
    speedo->maxSpeed = kSpeedScale.max;
    speedo->startAngleSpeed = kSpeedScale.startAngle;
    speedo->endAngleSpeed = kSpeedScale.endAngle;
    // The fields without a suffix, startAngle and endAngle, belong to the rpm needle; the speed
    // needle has startAngleSpeed and endAngleSpeed.
    speedo->maxRPM = kRpmScale.max;
    speedo->startAngle = kRpmScale.startAngle;
    speedo->endAngle = kRpmScale.endAngle;

    eng::GameObject* rpm = Dial(c, dashboard, kRpmDial);
    ui.Label("Satuan", rpm, {{0.5f, 0.5f}, {0, 20}, {80, 14}}, "x1000 rpm", 10, style::kCaption);
    speedo->needleRPM = Needle(c, "JarumPutaran", rpm, kRpmDial);
    ui.Picture("TutupJarum", rpm, {{0.5f, 0.5f}, {0, 0}, {22, 22}}, art::NeedleCap,
               eng::Color(1.0f));
    speedo->RPMText =
        ui.Label("TeksPutaran", rpm, {{0.5f, 0.5f}, {0, -44}, {90, 16}}, "0", 11, style::kCaption);

    eng::GameObject* speed = Dial(c, dashboard, kSpeedDial);
    ui.Label("Satuan", speed, {{0.5f, 0.5f}, {0, -36}, {60, 16}}, "km/h", 13, style::kCaption);
    speedo->needleSpeed = Needle(c, "JarumKecepatan", speed, kSpeedDial);
    // The cap is added after the needle, to sit over the root where it turns.
    ui.Picture("TutupJarum", speed, {{0.5f, 0.5f}, {0, 0}, {34, 34}}, art::NeedleCap,
               eng::Color(1.0f));
    speedo->GearText =
        ui.Label("TeksGigi", speed, {{0.5f, 0.5f}, {0, -72}, {60, 32}}, "1", 28, style::kAccent);

    // Dashboard lamps, dim until the trip controller lights them.
    trip.IndRetingKiri =
        ui.Picture("IndRetingKiri", dashboard, {{0.5f, 0.0f}, {-62, 196}, {38, 38}}, art::IconLeft,
                   style::kLampIdle);
    // The two arrows stand 102 either side of x = 40, the centre of the speed dial; move them
    // along with it.
    trip.IndRetingKanan =
        ui.Picture("IndRetingKanan", dashboard, {{0.5f, 0.0f}, {142, 196}, {38, 38}},
                   art::IconRight, style::kLampIdle);
    // Both headlamp lamps sit above the rpm dial, whose top edge is at 8 + 156 = 164.
    trip.IndLampu = ui.Picture("IndLampu", dashboard, {{0.5f, 0.0f}, {-205, 176}, {32, 32}},
                               art::IconHeadLamp, style::kLampIdle);
    trip.IndLampuJauh = ui.Picture("IndLampuJauh", dashboard, {{0.5f, 0.0f}, {-148, 176}, {32, 32}},
                                   art::IconHighBeam, style::kLampIdle);
    return dashboard;
}

}  // namespace trayek::content::hud
