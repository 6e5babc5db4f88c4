// The pause button on the top bar and, on a canvas of its own above everything, the pause panel
// (resume, controls, help, UI size, colour-blind colours, back to the menu), its controls page
// with one row per action, and the help overlay listing the bindings.
#include "content/ModelKit.h"
#include "content/hud/HudArt.h"
#include "content/hud/HudParts.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiImage.h"
#include "game/frontend/PengaturanTampilan.h"
#include "game/input/ControlBindings.h"
#include "game/input/MenuJeda.h"
#include "game/trip/GameManager.h"

namespace trayek::content::hud {

namespace {

constexpr int kPauseOrder = 25;  // above the loading screen and the fade: the player opened it
constexpr eng::Vec2 kRowSize{510, 40};
// Rows are 40 units high, so this step leaves 4 units between them.
constexpr float kRowStep = 44.0f;
// BuildControlsPage places two columns, so there is room for 20 actions; an index of 20 would land
// on the first row of the second column.
constexpr int kRowsPerColumn = 10;

// Makes the shell that the main, controls and help pages share: a centred dialog with a panel
// image and a title 40 units narrower than the page. The caller adds the contents and decides when
// the page is shown.
eng::GameObject* Page(HudContext& c, const std::string& name, eng::GameObject* parent,
                      eng::Vec2 size, const std::string& title) {
    eng::GameObject* p = c.ui.Dialog(name, parent, {{0.5f, 0.5f}, {0, 0}, size});
    c.ui.Image(p, art::Dialog, style::kPanel);
    c.ui.Label("Judul", p, {{0.5f, 1.0f}, {0, -30}, {size.x - 40, 50}}, title, 36, style::kAccent);
    return p;
}

// `jeda.panelJeda` has to be set before this runs, as the page becomes its child. Both components
// sit on `root`, so every binding targets that object and only the component's name differs.
void BuildMainPage(HudContext& c, eng::GameObject* root, MenuJeda& jeda,
                   PengaturanTampilan& display) {
    HudKit& ui = c.ui;
    auto call = [&](const char* method) { return ui.Call(root, "MenuJeda", method); };
    auto show = [&](const char* method) { return ui.Call(root, "PengaturanTampilan", method); };
    eng::GameObject* page = Page(c, "HalamanUtama", jeda.panelJeda, {560, 600}, "Jeda");
    const eng::Vec2 mid{0.5f, 0.5f}, wide{380, 56};
    WideButton(c, "TombolLanjut", page, {mid, {0, 180}, wide}, style::kGo, "Lanjutkan",
               {call("TombolLanjut")});
    WideButton(c, "TombolKontrol", page, {mid, {0, 115}, wide}, style::kButton, "Kontrol",
               {call("TombolKontrol")});
    WideButton(c, "TombolBantuan", page, {mid, {0, 50}, wide}, style::kButton, "Bantuan",
               {call("TombolBantuan")});
    WideButton(c, "TombolSkalaTurun", page, {mid, {-160, -15}, {60, 50}}, style::kButton, "-",
               {show("SkalaUITurun")});
    display.teksSkala =
        ui.Label("TeksSkala", page, {mid, {0, -15}, {240, 40}}, "Ukuran UI 100%", 22);
    WideButton(c, "TombolSkalaNaik", page, {mid, {160, -15}, {60, 50}}, style::kButton, "+",
               {show("SkalaUINaik")});
    eng::GameObject* safe = WideButton(c, "TombolButaWarna", page, {mid, {0, -80}, {460, 50}},
                                       style::kButton, "", {show("TombolButaWarna")});
    // The lookup relies on WideButton giving its caption child the name "Teks"; the result is used
    // without a null check, so renaming that child there breaks this line. The caption is created
    // empty, and the display component receives its text object.
    display.teksButaWarna = safe->transform().Find("Teks")->gameObject().GetComponent<eng::Text>();
    display.teksButaWarna->fontSize = 19;
    WideButton(c, "TombolKeMenu", page, {mid, {0, -170}, wide}, style::kStop, "Kembali ke Menu",
               {call("TombolKeMenu")});
    jeda.halamanUtama = page;
}

void BuildControlsPage(HudContext& c, eng::GameObject* root, MenuJeda& jeda) {
    HudKit& ui = c.ui;
    eng::GameObject* page = Page(c, "HalamanKontrol", jeda.panelJeda, {1120, 660}, "Kontrol");
    jeda.teksStatus =
        ui.Label("TeksStatus", page, {{0.5f, 1.0f}, {0, -76}, {1000, 30}}, "", 19, style::kCaption);
    eng::GameObject* list = ui.Rect("DaftarKontrol", page, {{0.5f, 0.5f}, {0, -8}, {1060, 460}});
    // The default bindings supply only the number of rows, their order and their captions. The key
    // labels are created empty.
    const ControlBindings defaults = ControlBindings::Defaults();
    const auto& actions = defaults.actions();
    for (size_t i = 0; i < actions.size(); ++i) {
        const int column = static_cast<int>(i) / kRowsPerColumn;
        const int line = static_cast<int>(i) % kRowsPerColumn;
        const eng::Vec2 at{column == 0 ? -265.0f : 265.0f, 205.0f - kRowStep * line};
        // The row's index travels as the handler's float argument, so row i must stay action i;
        // sorting or skipping rows here would make a button name the wrong action.
        eng::GameObject* row = ui.Button(
            "Baris" + std::to_string(i), list, {{0.5f, 0.5f}, at, kRowSize}, art::ButtonWide,
            style::kButton, {ui.Call(root, "MenuJeda", "GantiKontrol", static_cast<float>(i))});
        ui.Label("Aksi", row, {{0.0f, 0.5f}, {16, 0}, {230, 36}}, actions[i].caption, 19,
                 eng::Color(1.0f), eng::TextAnchor::MiddleLeft);
        ui.Label("Kunci", row, {{1.0f, 0.5f}, {-16, 0}, {250, 36}}, "", 17, style::kAccent,
                 eng::TextAnchor::MiddleRight);
    }
    jeda.daftarKontrol = list;
    WideButton(c, "TombolReset", page, {{0.5f, 0.0f}, {-150, 40}, {260, 56}}, style::kQuiet,
               "Bawaan", {ui.Call(root, "MenuJeda", "ResetKontrol")});
    WideButton(c, "TombolKembali", page, {{0.5f, 0.0f}, {150, 40}, {260, 56}}, style::kGo,
               "Kembali", {ui.Call(root, "MenuJeda", "TombolKembali")});
    jeda.halamanKontrol = page;
}

// The frame round the control the gamepad or the arrow keys are on: four bars just outside its
// edges, so the control's own face shows through.
eng::GameObject* SelectionFrame(HudContext& c, eng::GameObject* root) {
    constexpr float kOut = 5.0f, kBar = 4.0f;
    // The negative inset makes the frame 5 units larger on every side, so its size delta is +10
    // both ways.
    eng::GameObject* frame = c.ui.Stretch("SorotanPad", root, -kOut);
    // Each bar stretches along one edge, where its size delta is 0, and is 4 units thick across
    // it. Its pivot lies on that same edge, so the bar grows inward: it covers 5 to 1 units
    // outside the framed control and leaves a gap of 1 unit.
    const struct {
        const char* name;
        eng::Vec2 min, max, pivot, size;
    } kBars[] = {{"Atas", {0, 1}, {1, 1}, {0.5f, 1}, {0, kBar}},
                 {"Bawah", {0, 0}, {1, 0}, {0.5f, 0}, {0, kBar}},
                 {"Kiri", {0, 0}, {0, 1}, {0, 0.5f}, {kBar, 0}},
                 {"Kanan", {1, 0}, {1, 1}, {1, 0.5f}, {kBar, 0}}};
    for (const auto& b : kBars) {
        eng::GameObject* bar = c.ui.kit().Empty(b.name, frame);
        auto& r = eng::RectTransform::Require(*bar);
        r.SetAnchors(b.min, b.max);
        r.SetPivot(b.pivot);
        r.SetAnchoredPosition({0, 0});
        r.SetSizeDelta(b.size);
        // The highlight lies over other controls and must not take their clicks.
        c.ui.Image(bar, nullptr, style::kAccent)->raycastTarget = false;
    }
    frame->SetActive(false);
    return frame;
}

void BuildHelp(HudContext& c, eng::GameObject* root, MenuJeda& jeda) {
    HudKit& ui = c.ui;
    // The parent is the root and not the pause panel, so help can be shown or hidden whatever the
    // panel's state.
    eng::GameObject* help = Page(c, "PanelBantuan", root, {760, 640}, "Bantuan");
    jeda.teksBantuan = ui.Label("TeksBantuan", help, {{0.5f, 1.0f}, {0, -92}, {680, 470}}, "", 18,
                                style::kCaption, eng::TextAnchor::UpperLeft);
    // The closing button calls the same handler as the main page's help button, so that one
    // handler has to serve both opening and closing.
    WideButton(c, "TombolTutupBantuan", help, {{0.5f, 0.0f}, {0, 40}, {260, 56}}, style::kQuiet,
               "Tutup", {ui.Call(root, "MenuJeda", "TombolBantuan")});
    jeda.panelBantuan = help;
}

}  // namespace

void BuildPause(HudContext& c) {
    HudKit& ui = c.ui;
    eng::GameObject* root = ui.Canvas("CanvasJeda", kPauseOrder);
    // Both components are added before anything else is built, because the bindings name them on
    // this object and the page builders store their pointers in them.
    auto* jeda = root->AddComponent<MenuJeda>();
    auto* display = root->AddComponent<PengaturanTampilan>();

    // Beside the top bar's menu button; the desktop's Escape and the pad's start call it too.
    eng::GameObject* button =
        ui.Button("TombolJeda", c.trip.PanelTopMenu, {{1.0f, 0.5f}, {-392, 0}, {60, 58}},
                  art::ButtonSquare, style::kButton, {ui.Call(root, "MenuJeda", "TombolJeda")});
    ui.Label("Ikon", button, {{0.5f, 0.5f}, {0, 8}, {40, 36}}, "II", 28, style::kIcon);
    ui.Label("Teks", button, {{0.5f, 0.0f}, {0, 3}, {60, 16}}, "Jeda", 12, style::kCaption);

    eng::GameObject* panel = ui.Stretch("PanelJeda", root);
    ui.Image(panel, nullptr, {0.0f, 0.0f, 0.0f, 0.55f});  // dims the road, catches stray clicks
    // Has to come before the two page builders, which read this field as the parent of their
    // pages.
    jeda->panelJeda = panel;
    BuildMainPage(c, root, *jeda, *display);
    BuildControlsPage(c, root, *jeda);
    // Only the controls page is switched off by itself; the main page stays active inside the
    // hidden panel, so switching the panel on shows the main page.
    jeda->halamanKontrol->SetActive(false);
    BuildHelp(c, root, *jeda);
    // Created after the panel and the help page, which makes it the root's last child.
    jeda->sorotan = SelectionFrame(c, root);
    // The panel is hidden rather than the root, which carries the components that must answer the
    // pause button while the menu is closed.
    panel->SetActive(false);
    // Help isn't a child of the panel, so hiding the panel doesn't cover it and it needs its own
    // call.
    jeda->panelBantuan->SetActive(false);
}

}  // namespace trayek::content::hud
