// The display settings in the graphics panel: the size of the whole UI (80 % to 150 %) and the
// colour-blind-safe colours. Their component sits on the menu canvas itself, which is always
// active, so the stored size applies from the menu's first frame.
#include "content/menu/MenuParts.h"
#include "engine/core/GameObject.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/frontend/PengaturanTampilan.h"

namespace trayek::content::menu {

namespace {
constexpr float kRowY = -125.0f;
constexpr float kGrownHeight = 520.0f;  // the graphics panel grows to take the row
}  // namespace

void BuildDisplaySettings(MenuContext& c, eng::GameObject* panel) {
    HudKit& ui = c.ui;
    auto& rect = eng::RectTransform::Require(*panel);
    rect.SetSizeDelta({rect.sizeDelta().x, kGrownHeight});

    auto* display = c.canvas->AddComponent<PengaturanTampilan>();
    eng::GameObject* target = c.canvas;
    auto call = [&](const char* method) { return ui.Call(target, "PengaturanTampilan", method); };
    eng::GameObject* row = ui.Rect("PanelTampilan", panel, {{0.5f, 0.5f}, {0, kRowY}, {860, 48}});
    LabelButton(c, "TombolSkalaTurun", row, {{0.5f, 0.5f}, {-340, 0}, {64, 48}}, look::kButton, "-",
                {call("SkalaUITurun")}, 30);
    display->teksSkala = ui.Label("TeksSkala", row, {{0.5f, 0.5f}, {-210, 0}, {190, 40}},
                                  "Ukuran UI 100%", 22, look::kText);
    LabelButton(c, "TombolSkalaNaik", row, {{0.5f, 0.5f}, {-80, 0}, {64, 48}}, look::kButton, "+",
                {call("SkalaUINaik")}, 30);
    eng::GameObject* safe =
        LabelButton(c, "TombolButaWarna", row, {{0.5f, 0.5f}, {210, 0}, {400, 48}}, look::kButton,
                    "Warna aman buta warna: Mati", {call("TombolButaWarna")}, 20);
    display->teksButaWarna = safe->transform().Find("Teks")->gameObject().GetComponent<eng::Text>();
}

}  // namespace trayek::content::menu
