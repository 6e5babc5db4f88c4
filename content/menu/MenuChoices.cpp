// The graphics, steering and traffic panels: one dialog each in the middle of the screen, with a
// row of choices and a way back to the garage. The graphics panel also reads out the memory.
#include <algorithm>
#include <string>
#include <vector>

#include "content/menu/MenuParts.h"
#include "engine/core/GameObject.h"
#include "engine/render/QualitySettings.h"
#include "engine/ui/Text.h"
#include "game/frontend/MemoriManager.h"
#include "game/frontend/MenuManager.h"

namespace trayek::content::menu {

namespace {

constexpr eng::Vec2 kPanelSize{900, 360};

struct Choice {
    std::string name, caption;
    eng::UiCall call;
};

eng::GameObject* ChoicePanel(MenuContext& c, const char* name, const char* title,
                             const std::vector<Choice>& choices) {
    eng::GameObject* panel =
        Dialog(c, name, c.canvas, {{0.5f, 0.5f}, {40, -10}, kPanelSize}, title);
    const float width = std::min(250.0f, 840.0f / static_cast<float>(choices.size()) - 12.0f);
    const float step = width + 12.0f;
    float x = -0.5f * step * static_cast<float>(choices.size() - 1);
    for (const Choice& choice : choices) {
        LabelButton(c, choice.name, panel, {{0.5f, 0.5f}, {x, 20}, {width, 90}}, look::kButton,
                    choice.caption, {choice.call}, 24);
        x += step;
    }
    LabelButton(c, "TombolTutup", panel, {{0.5f, 0.0f}, {0, 36}, {200, 60}}, look::kQuiet, "Garasi",
                {c.Menu("TombolGarage")}, 24);
    return panel;
}

}  // namespace

void BuildChoices(MenuContext& c) {
    HudKit& ui = c.ui;
    MenuManager& menu = c.menu;

    std::vector<Choice> levels;
    const std::vector<std::string> names = eng::QualitySettings::names();
    for (size_t level = 0; level < names.size(); ++level)
        levels.push_back({"Grafik" + std::to_string(level), names[level],
                          c.Menu("PilihGraphic", static_cast<int>(level))});
    menu.PanelGraphic = ChoicePanel(c, "PanelGraphic", "Kualitas Grafik", levels);
    auto* memori = menu.PanelGraphic->AddComponent<MemoriManager>();
    ui.Label("LabelMemori", menu.PanelGraphic, {{0.5f, 0.5f}, {-60, -70}, {300, 36}},
             "Memori perangkat (MB):", 22, look::kCaption, eng::TextAnchor::MiddleRight);
    memori->memoriText =
        ui.Label("TeksMemori", menu.PanelGraphic, {{0.5f, 0.5f}, {100, -70}, {200, 36}}, "", 22,
                 look::kText, eng::TextAnchor::MiddleLeft);

    menu.PanelControl = ChoicePanel(c, "PanelControl", "Kemudi",
                                    {{"KemudiSetir", "Setir", c.Menu("KontrolSetir")},
                                     {"KemudiTombol", "Tombol", c.Menu("KontrolTombol")},
                                     {"KemudiTilt", "Miringkan", c.Menu("KontrolTilt")}});
    menu.PanelTraffic = ChoicePanel(c, "PanelTraffic", "Lalu Lintas",
                                    {{"LalinSepi", "Sepi", c.Menu("TrafficLow")},
                                     {"LalinSedang", "Sedang", c.Menu("TrafficMedium")},
                                     {"LalinRamai", "Ramai", c.Menu("TrafficHigh")}});
}

}  // namespace trayek::content::menu
