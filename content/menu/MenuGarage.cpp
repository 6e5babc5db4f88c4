// The garage along the bottom of the screen: paging arrows either side of the bus's name and
// price, the buy or select button below them, the glance buttons at the ends, and the tuning
// panel at the right that covers the paging while it is open.
#include "content/hud/HudArt.h"
#include "content/menu/MenuParts.h"
#include "engine/core/GameObject.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiImage.h"
#include "game/frontend/CamberManager.h"
#include "game/frontend/MenuManager.h"

namespace trayek::content::menu {

namespace {

// A slider with its caption above: a dark track, an accent fill and a light handle.
eng::Slider* TuningSlider(MenuContext& c, const std::string& name, eng::GameObject* parent, float y,
                          const std::string& caption, float min, float max) {
    // The caption sits at y and the track 40 units lower, both measured from the top of the
    // parent. With y = -80 the track lands at -120, and the next caption at -170 starts a new row,
    // so rows 90 apart leave room for both parts.
    HudKit& ui = c.ui;
    ui.Label("Label" + name, parent, {{0.5f, 1.0f}, {0, y}, {360, 32}}, caption, 22, look::kCaption,
             eng::TextAnchor::MiddleLeft);
    eng::GameObject* track = ui.Rect(name, parent, {{0.5f, 1.0f}, {0, y - 40}, {360, 26}});
    ui.Image(track, nullptr, {0.16f, 0.19f, 0.24f, 1.0f});
    // Only the range is set here, no starting value; the caller keeps the returned slider so that
    // its component can read and set it.
    auto* slider = track->AddComponent<eng::Slider>();
    slider->minValue = min;
    slider->maxValue = max;
    eng::GameObject* fill = ui.Stretch("Isi", track);
    // Fill and handle ignore pointer hits, so a press lands on the track's own image, the object
    // that carries the slider.
    ui.Image(fill, nullptr, look::kAccent)->raycastTarget = false;
    eng::GameObject* handle = ui.Rect("Pegangan", track, {{0.5f, 0.5f}, {0, 0}, {22, 40}});
    ui.Image(handle, nullptr, eng::Color(1.0f))->raycastTarget = false;
    // The slider moves these two rectangles itself, so both children must exist before this point.
    // Their places above are just the state before it first lays them out.
    slider->fillRect = fill->GetComponent<eng::RectTransform>();
    slider->handleRect = handle->GetComponent<eng::RectTransform>();
    return slider;
}

// Builds the panel inside the garage, so it disappears along with the garage whatever its own
// state. Dialog hands it back switched off, and it stays off here.
void BuildTuning(MenuContext& c, eng::GameObject* garage) {
    HudKit& ui = c.ui;
    MenuManager& menu = c.menu;
    eng::GameObject* panel = Dialog(c, "CamberAirSus", garage,
                                    {{1.0f, 0.5f}, {-24, -20}, {420, 480}}, "Camber & Air Sus");
    // The component lives on the panel itself, which is why the save button below names the panel
    // as its call target.
    auto* camber = panel->AddComponent<CamberManager>();
    camber->menuManager = &menu;
    camber->frontChamberSlider =
        TuningSlider(c, "SliderCamberDepan", panel, -80, "Camber depan", -10.0f, 10.0f);
    camber->rearChamberSlider =
        TuningSlider(c, "SliderCamberBelakang", panel, -170, "Camber belakang", -10.0f, 10.0f);
    camber->airSusSlider =
        TuningSlider(c, "SliderAirSus", panel, -260, "Air suspension", -0.25f, 0.25f);
    // Saving goes to the panel's CamberManager, while closing goes to the main menu, which holds
    // the panel's pointer. The two 180-wide buttons centred at -100 and 100 leave a gap of 20.
    LabelButton(c, "TombolSimpan", panel, {{0.5f, 0.0f}, {-100, 30}, {180, 64}}, look::kGo,
                "Simpan", {ui.Call(panel, "CamberManager", "SaveCamber")});
    LabelButton(c, "TombolTutup", panel, {{0.5f, 0.0f}, {100, 30}, {180, 64}}, look::kQuiet,
                "Tutup", {c.Menu("TombolTuningTutup")});
    menu.PanelTuning = panel;
}

}  // namespace

void BuildGarage(MenuContext& c) {
    HudKit& ui = c.ui;
    MenuManager& menu = c.menu;
    eng::GameObject* garage = ui.Stretch("PanelGarage", c.canvas);
    eng::GameObject* show = ui.Rect("PanelShowroom", garage, {{0.5f, 0.0f}, {0, 80}, {900, 230}});

    LabelButton(c, "TombolPrev", show, {{0.0f, 0.5f}, {60, 30}, {96, 96}}, look::kButton, "<",
                {c.Menu("PrevCar")}, 48);
    LabelButton(c, "TombolNext", show, {{1.0f, 0.5f}, {-60, 30}, {96, 96}}, look::kButton, ">",
                {c.Menu("NextCar")}, 48);
    // Name and price start empty. The menu gets pointers to both labels and is the one to fill
    // them for the bus on show.
    menu.vehicleNameText =
        ui.Label("NamaBus", show, {{0.5f, 1.0f}, {0, -24}, {520, 52}}, "", 38, look::kText);
    menu.vehiclePriceText =
        ui.Label("HargaBus", show, {{0.5f, 1.0f}, {0, -74}, {520, 40}}, "", 28, look::kAccent);

    // Buy and Play are bare holders with the same place and size, so at most one may be active or
    // their buttons overlap. Switching a holder takes its button along, and the menu is given the
    // holders, not the buttons.
    eng::GameObject* buy = ui.Rect("Buy", show, {{0.5f, 0.0f}, {0, 10}, {300, 80}});
    LabelButton(c, "TombolBeli", buy, {{0.5f, 0.5f}, {0, 0}, {300, 80}}, look::kGo, "Beli",
                {c.Menu("BuyCar")}, 32);
    eng::GameObject* play = ui.Rect("Play", show, {{0.5f, 0.0f}, {0, 10}, {300, 80}});
    LabelButton(c, "TombolPilih", play, {{0.5f, 0.5f}, {0, 0}, {300, 80}}, look::kGo, "Pilih Bus",
                {c.Menu("SelectCar")}, 32);
    play->SetActive(false);  // the menu shows one of the two at start
    menu.Buy = buy;
    menu.Play = play;
    LabelButton(c, "TombolTuning", show, {{1.0f, 0.0f}, {-60, 10}, {170, 64}}, look::kQuiet,
                "Tuning", {c.Menu("TombolTuning")}, 24);

    // Glance aside while held, back when let go.
    eng::GameObject* lensHolder = c.lens;
    // The first call list is for the press and the second for the release, and each direction has
    // its own pair of handlers. They go to the CameraRotate on the lens object, not to the menu.
    ui.Hold("LihatKiri", show, {{0.0f, 0.0f}, {60, 10}, {80, 64}}, hud::art::IconChevronLeft,
            eng::Color(1.0f), {ui.Call(lensHolder, "CameraRotate", "KeKiri")},
            {ui.Call(lensHolder, "CameraRotate", "NoKiri")});
    ui.Hold("LihatKanan", show, {{0.0f, 0.0f}, {150, 10}, {80, 64}}, hud::art::IconChevronRight,
            eng::Color(1.0f), {ui.Call(lensHolder, "CameraRotate", "KeKanan")},
            {ui.Call(lensHolder, "CameraRotate", "NoKanan")});

    menu.PanelGarage = garage;
    menu.PanelShowroom = show;
    // Comes last so that the tuning panel follows the showroom under their shared parent; it has
    // to lie over the paging.
    BuildTuning(c, garage);
}

}  // namespace trayek::content::menu
