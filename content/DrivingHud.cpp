// The HUD is laid out for a 1280 x 720 landscape screen and scales with the window. Controls the
// trip controller switches (the board-passengers button, the finish dialog) start as it expects.
#include "content/DrivingHud.h"

#include <string>

#include "content/ModelKit.h"
#include "engine/core/Engine.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/PointerEventTrigger.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiImage.h"
#include "game/input/GameInput.h"
#include "game/trip/GameManager.h"

namespace trayek::content {
namespace {

using eng::Vec2;

// Builds the on-screen controls of a trip and hands the ones that change during play to the
// GameManager through its public fields. Hud wraps the repeated work: it makes rectangles, labels
// and buttons and binds them by component and method name. Ordinary buttons call the trip
// controller, while pedals and steering call the GameInput placed on the HUD canvas. Three
// canvases are stacked by order: the HUD at 0, loading at 10 and the fade at 20.
const eng::Color kPanel{0.05f, 0.08f, 0.12f, 0.55f};
const eng::Color kButton{0.16f, 0.4f, 0.75f, 0.9f};
const eng::Color kPedal{0.25f, 0.25f, 0.28f, 0.9f};
const eng::Color kIndicatorIdle{0.35f, 0.35f, 0.35f, 1.0f};

class Hud {
  public:
    // Keeps references only, so the kit and the trip controller must outlive this helper.
    Hud(ModelKit& kit, GameManager& trip) : kit_(kit), trip_(trip) {}

    eng::GameObject* Canvas(const std::string& name, int order) {
        eng::GameObject* o = kit_.Empty(name, nullptr);
        o->AddComponent<eng::Canvas>()->sortingOrder = order;
        eng::RectTransform::Require(*o);
        return o;
    }

    // A rectangle anchored at `anchor` (0..1 of the parent), placed by its pivot at `at`.
    eng::GameObject* Rect(const std::string& name, eng::GameObject* parent, Vec2 anchor, Vec2 at,
                          Vec2 size) {
        eng::GameObject* o = kit_.Empty(name, parent);
        auto& r = eng::RectTransform::Require(*o);
        r.SetAnchors(anchor, anchor);
        // The pivot equals the anchor, so `at` is the distance between matching points of child
        // and parent. With anchor {1, 0} and at {-30, 30}, the child's lower right corner lies 30
        // in from the parent's right edge and 30 above its bottom.
        r.SetPivot(anchor);
        r.SetAnchoredPosition(at);
        r.SetSizeDelta(size);
        return o;
    }

    eng::GameObject* Stretch(const std::string& name, eng::GameObject* parent) {
        eng::GameObject* o = kit_.Empty(name, parent);
        auto& r = eng::RectTransform::Require(*o);
        r.SetAnchors({0, 0}, {1, 1});
        // With the anchors on opposite corners the size is relative to the parent; zero means
        // exactly the parent's size, whatever the window.
        r.SetSizeDelta({0, 0});
        return o;
    }

    eng::Text* Label(const std::string& name, eng::GameObject* parent, Vec2 anchor, Vec2 at,
                     Vec2 size, const std::string& text, int fontSize) {
        auto* t = Rect(name, parent, anchor, at, size)->AddComponent<eng::Text>();
        t->text = text;
        t->fontSize = fontSize;
        t->alignment = eng::TextAnchor::MiddleCenter;
        // A label must not take the pointer, or the caption would catch the press meant for the
        // button beneath it.
        t->raycastTarget = false;
        return t;
    }

    eng::UiImage* Image(eng::GameObject* o, eng::Color color) {
        // The image keeps its default pointer behaviour, which the buttons rely on; callers turn
        // it off for pictures that are only looked at.
        auto* image = o->AddComponent<eng::UiImage>();
        image->color = color;
        return image;
    }

    // A button with a caption that calls one trip-controller handler.
    eng::GameObject* Button(const std::string& name, eng::GameObject* parent, Vec2 anchor, Vec2 at,
                            Vec2 size, const std::string& caption, const char* handler) {
        eng::GameObject* o = Rect(name, parent, anchor, at, size);
        Image(o, kButton);
        auto* b = o->AddComponent<eng::Button>();
        // The handler is bound by text, so renaming the method in GameManager breaks the button
        // without a compile error. A null handler leaves the button with nothing to call.
        if (handler) b->onClick.calls.push_back({&trip_.gameObject(), "GameManager", handler});
        Label("Teks", o, {0.5f, 0.5f}, {0, 0}, size, caption, 20);
        return o;
    }

    // A pedal or steering button held down: the input amount while pressed, zero on release.
    eng::GameObject* Hold(const std::string& name, eng::GameObject* parent, Vec2 anchor, Vec2 at,
                          Vec2 size, const std::string& caption, const char* amount, float value,
                          eng::GameObject* input) {
        eng::GameObject* o = Rect(name, parent, anchor, at, size);
        Image(o, kPedal);
        auto* trigger = o->AddComponent<eng::PointerEventTrigger>();
        // Press and release call the same method with different amounts. For TombolKiri, pressing
        // sends -1 to VehicleSteer and letting go sends 0; without the second call the input would
        // stay on.
        eng::UiCall press{input, "GameInput", amount, eng::UiCallArg::Float};
        press.floatArg = value;
        // The amount is not set here, so the call's default value is the zero that is sent.
        eng::UiCall release{input, "GameInput", amount, eng::UiCallArg::Float};
        trigger->triggers = {{eng::PointerEventType::PointerDown, {press}},
                             {eng::PointerEventType::PointerUp, {release}}};
        Label("Teks", o, {0.5f, 0.5f}, {0, 0}, size, caption, 22);
        return o;
    }

    eng::UiImage* Indicator(const std::string& name, eng::GameObject* parent, Vec2 at) {
        auto* image = Image(Rect(name, parent, {0.5f, 1.0f}, at, {36, 36}), kIndicatorIdle);
        // Indicators only show a state, so they leave the pointer to whatever lies below.
        image->raycastTarget = false;
        return image;
    }

    ModelKit& kit_;
    GameManager& trip_;
};

}  // namespace

void BuildDrivingHud(ModelKit& kit, GameManager& trip) {
    Hud h(kit, trip);
    eng::GameObject* hud = h.Canvas("CanvasHUD", 0);
    // The input component sits on the HUD canvas itself; this second name marks where the canvas
    // is used as the receiver of the pedal calls.
    eng::GameObject* input = hud;
    hud->AddComponent<GameInput>();

    // Everything the hide-controls button fades.
    eng::GameObject* hideable = h.Stretch("PanelSembunyi", hud);
    trip.PanelSembunyi = hideable->AddComponent<eng::CanvasGroup>();

    // A child of the canvas and not of the hideable panel, so the button that hides the controls
    // stays visible and can be pressed again.
    eng::GameObject* top = h.Rect("PanelTopMenu", hud, {0.5f, 1.0f}, {0, 0}, {1280, 64});
    h.Image(top, kPanel)->raycastTarget = false;
    trip.PanelTopMenu = top;
    trip.Uang = h.Label("Uang", top, {0.0f, 0.5f}, {20, 0}, {220, 48}, "0", 26);
    trip.gaji = h.Label("gaji", top, {0.0f, 0.5f}, {260, 0}, {180, 48}, "0", 26);
    // The two names mirror each other about the middle: 260 wide and centred at -140 and 140, they
    // cover -270 to -10 and 10 to 270, with a gap of 20 between them.
    trip.Origin = h.Label("Origin", top, {0.5f, 0.5f}, {-140, 0}, {260, 48}, "Asal", 24);
    trip.Destination = h.Label("Destination", top, {0.5f, 0.5f}, {140, 0}, {260, 48}, "Tujuan", 24);
    h.Button("TombolSembunyi", top, {1.0f, 0.5f}, {-20, 0}, {110, 48}, "Sembunyi",
             "SembunyiKontrol");

    eng::GameObject* controls = h.Stretch("PanelKontrol", hideable);
    trip.PanelKontrol = controls;
    trip.KontrolSetir = h.Rect("KontrolSetir", controls, {0.0f, 0.0f}, {30, 30}, {260, 260});
    h.Image(trip.KontrolSetir, kPanel);
    eng::GameObject* buttons =
        h.Rect("KontrolTombol", controls, {0.0f, 0.0f}, {30, 30}, {300, 140});
    trip.KontrolTombol = buttons;
    // Two squares of 140, one at each end of the 300 wide panel, leave 20 between left and right.
    h.Hold("TombolKiri", buttons, {0.0f, 0.0f}, {0, 0}, {140, 140}, "<", "VehicleSteer", -1.0f,
           input);
    h.Hold("TombolKanan", buttons, {1.0f, 0.0f}, {0, 0}, {140, 140}, ">", "VehicleSteer", 1.0f,
           input);
    // Offsets count from the right edge. Gas covers 30 to 150, the brake 170 to 310 and the
    // handbrake 330 to 450, so a change to one width means moving the pedals to its left.
    h.Hold("TombolGas", controls, {1.0f, 0.0f}, {-30, 30}, {120, 200}, "Gas", "VehicleAccel", 1.0f,
           input);
    h.Hold("TombolRem", controls, {1.0f, 0.0f}, {-170, 30}, {140, 140}, "Rem", "VehicleBrake", 1.0f,
           input);
    h.Hold("TombolRemTangan", controls, {1.0f, 0.0f}, {-330, 30}, {120, 90}, "P",
           "VehicleHandbrake", 1.0f, input);

    struct Switch {
        const char* name;
        const char* caption;
        const char* handler;
    };
    // One row of buttons, from left to right in the order of this table. The last column names
    // GameManager methods.
    const Switch switches[] = {
        {"TombolLampu", "Lampu", "TombolLampuUtama"},
        {"TombolLampuJauh", "Jauh", "TombolLampuJauh"},
        {"TombolRetingKiri", "<<", "TombolLampuKiri"},
        {"TombolHazard", "Hazard", "TombolLampuHazard"},
        {"TombolRetingKanan", ">>", "TombolLampuKanan"},
        {"TombolKlakson", "Klakson", "TombolHorn"},
        {"TombolTelolet", "Telolet", "TombolSpecialHorn"},
        {"TombolWiper", "Wiper", "TombolWiper"},
        {"TombolPintuKiri", "Pintu", "BukaPintuKiri"},
        {"TombolStrobo", "Strobo", "TombolLampuStrobo"},
    };
    // Each button is 96 wide plus a gap of 8, so they stand 104 apart. Ten of them need the first
    // centre at -520 + 52 = -468, which puts the last at 468 and the row in the middle. The 5 is
    // half the number of rows in the table; change both together.
    float x = -5.0f * 104.0f + 52.0f;
    for (const Switch& s : switches) {
        // 80 below the top edge clears the 64 high top bar by 16.
        h.Button(s.name, controls, {0.5f, 1.0f}, {x, -80}, {96, 48}, s.caption, s.handler);
        x += 104.0f;
    }
    // The switch buttons end 128 below the top, so the indicators at 140 sit just under them, 60
    // apart.
    trip.IndRetingKiri = h.Indicator("IndRetingKiri", controls, {-90, -140});
    trip.IndLampu = h.Indicator("IndLampu", controls, {-30, -140});
    trip.IndLampuJauh = h.Indicator("IndLampuJauh", controls, {30, -140});
    trip.IndRetingKanan = h.Indicator("IndRetingKanan", controls, {90, -140});

    // Shown by the trip controller while the bus stands at a stop or a pick-up site.
    trip.ButtonBukaPintu = h.Button("ButtonBukaPintu", controls, {0.5f, 0.0f}, {0, 40}, {300, 70},
                                    "Naikkan Penumpang", "AngkutPenumpang");
    // The three action buttons are 70 high and stand 80 apart, so they can be shown together
    // without covering one another.
    trip.ButtonPickup = h.Button("ButtonPickup", controls, {0.5f, 0.0f}, {0, 120}, {300, 70},
                                 "Muat Barang", "PickupBarang");
    // Has no handler, so pressing it calls nothing on the trip controller.
    trip.ButtonKapal =
        h.Button("ButtonKapal", controls, {0.5f, 0.0f}, {0, 200}, {300, 70}, "Kapal", nullptr);
    for (eng::GameObject* b : {trip.ButtonBukaPintu, trip.ButtonPickup, trip.ButtonKapal})
        b->SetActive(false);

    // The dialogs hang from the canvas, outside the hideable panel, so hiding the controls does
    // not fade them.
    eng::GameObject* finish = h.Rect("PanelFinish", hud, {0.5f, 0.5f}, {0, 0}, {560, 300});
    h.Image(finish, kPanel);
    h.Label("JudulFinish", finish, {0.5f, 1.0f}, {0, -30}, {520, 60}, "Sampai di Tujuan!", 36);
    h.Label("TanyaIklan", finish, {0.5f, 0.5f}, {0, 0}, {520, 60},
            "Lipat tiga gaji dengan menonton iklan?", 22);
    finish->SetActive(false);
    trip.PanelFinish = finish;

    eng::GameObject* loadingMap = h.Rect("PanelLoadingMap", hud, {0.5f, 0.5f}, {0, 0}, {560, 240});
    h.Image(loadingMap, kPanel);
    h.Label("TeksPindahPeta", loadingMap, {0.5f, 0.5f}, {0, 0}, {520, 60}, "Pindah peta...", 30);
    loadingMap->SetActive(false);
    trip.PanelLoadingMap = loadingMap;

    // The loading canvas stays hidden: this driving scene has no terrain tile to wait for.
    eng::GameObject* loading = h.Canvas("CanvasLoading", 10);
    eng::GameObject* bar = h.Rect("LoadingBar", loading, {0.5f, 0.0f}, {0, 60}, {900, 24});
    trip.loadingBar = h.Image(bar, {0.95f, 0.8f, 0.2f, 1.0f});
    // As a filled image the bar keeps its full rectangle and draws only the given share of it:
    // nothing at 0, half the width at 0.5.
    trip.loadingBar->type = eng::ImageType::Filled;
    trip.loadingBar->fillMethod = eng::FillMethod::Horizontal;
    trip.loadingBar->SetFillAmount(0.0f);
    loading->SetActive(false);
    trip.CanvasLoading = loading;

    eng::GameObject* fadeCanvas = h.Canvas("CanvasFade", 20);
    // Starts as opaque black over the whole screen and above the other canvases, so nothing is
    // seen until its alpha is lowered.
    trip.screenFade = h.Image(h.Stretch("ScreenFade", fadeCanvas), {0.0f, 0.0f, 0.0f, 1.0f});
    // The fade covers everything even when it is transparent, so it must let presses through to
    // the controls below.
    trip.screenFade->raycastTarget = false;
}

}  // namespace trayek::content
