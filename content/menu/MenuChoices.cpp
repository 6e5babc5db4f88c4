// The graphics, steering and traffic panels: one dialog each in the middle of the screen, with a
// row of choices and a way back to the garage. The graphics panel also reads out the memory.
#include <algorithm>
#include <string>
#include <vector>

#include "content/menu/MenuParts.h"
#include "engine/core/GameObject.h"
#include "engine/render/QualitySettings.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiImage.h"
#include "game/common/SettingsKeys.h"
#include "game/frontend/MemoriManager.h"
#include "game/frontend/MenuManager.h"
#include "game/frontend/TandaPilihan.h"

namespace trayek::content::menu {

namespace {

// The row of choices uses at most 840 of the width, which leaves a margin at both sides.
constexpr eng::Vec2 kPanelSize{900, 360};

// A button together with what its mark needs to recognise the stored setting. The fields are
// filled by position in the lists below, so changing their order here means changing each list.
struct Choice {
    std::string name, caption;
    eng::UiCall call;
    // What marks the button as the stored choice.
    std::string key, value;
    // The sign also selects the kind of key: -1 leaves the choice with the text in value.
    int level = -1;  // >= 0: an int key
    bool byDefault = false;
};

// Builds the hidden dialog, the centred row of choices and the way back, and returns the panel for
// the menu to switch. Each button gets its own mark, so no code here has to recolour the row when
// the choice changes.
eng::GameObject* ChoicePanel(MenuContext& c, const char* name, const char* title,
                             const std::vector<Choice>& choices) {
    eng::GameObject* panel =
        Dialog(c, name, c.canvas, {{0.5f, 0.5f}, {40, -10}, kPanelSize}, title);
    // Three choices would get 840 / 3 - 12 = 268 and are held to 250. Six get 128, which also
    // brings the smaller font, used below 150.
    const float width = std::min(250.0f, 840.0f / static_cast<float>(choices.size()) - 12.0f);
    const float step = width + 12.0f;
    // Centres the row on the panel: three buttons of 250 have a step of 262 and sit at -262, 0 and
    // 262.
    float x = -0.5f * step * static_cast<float>(choices.size() - 1);
    for (const Choice& choice : choices) {
        eng::GameObject* b =
            LabelButton(c, choice.name, panel, {{0.5f, 0.5f}, {x, 30}, {width, 90}}, look::kButton,
                        choice.caption, {choice.call}, width < 150 ? 20 : 24);
        // The mark is given the same setting that the button's handler is meant to store. If key
        // and value do not match what the handler writes, the wrong button is shown as chosen.
        auto* mark = b->AddComponent<TandaPilihan>();
        mark->key = choice.key;
        mark->value = choice.value;
        mark->isInt = choice.level >= 0;
        mark->level = choice.level;
        mark->defaultChoice = choice.byDefault;
        // The mark colours the button's own image, and its normal colour equals the one the button
        // was built with, so an unchosen button looks like a plain one.
        mark->image = b->GetComponent<eng::UiImage>();
        mark->chosenColor = look::kGo;
        mark->normalColor = look::kButton;
        x += step;
    }
    // All three panels share this button and its handler, so leaving any of them goes through the
    // same menu method.
    LabelButton(c, "TombolTutup", panel, {{0.5f, 0.0f}, {0, 36}, {200, 60}}, look::kQuiet, "Garasi",
                {c.Menu("TombolGarage")}, 24);
    return panel;
}

}  // namespace

// Fills the menu's three panel fields. The read-out and the display settings are added to the
// graphics panel, so they have to come after it is built.
void BuildChoices(MenuContext& c) {
    HudKit& ui = c.ui;
    MenuManager& menu = c.menu;

    std::vector<Choice> levels;
    // The buttons follow the engine's list of levels. A level's position is its handler argument
    // and its stored value at once, so reordering that list changes what an already stored number
    // selects.
    const std::vector<std::string> names = eng::QualitySettings::names();
    for (size_t level = 0; level < names.size(); ++level)
        levels.push_back({"Grafik" + std::to_string(level), names[level],
                          c.Menu("PilihGraphic", static_cast<int>(level)), SettingsKeys::Graphic,
                          "", static_cast<int>(level),
                          static_cast<int>(level) == SettingsKeys::kDefaultGraphic});
    menu.PanelGraphic = ChoicePanel(c, "PanelGraphic", "Kualitas Grafik", levels);
    auto* memori = menu.PanelGraphic->AddComponent<MemoriManager>();
    // The caption over the number: the read-out itself is the plain number of megabytes.
    ui.Label("LabelMemori", menu.PanelGraphic, {{0.5f, 0.5f}, {0, -38}, {400, 30}},
             "Memori perangkat (MB)", 20, look::kCaption);
    memori->memoriText = ui.Label("TeksMemori", menu.PanelGraphic,
                                  {{0.5f, 0.5f}, {0, -70}, {300, 34}}, "", 26, look::kText);
    BuildDisplaySettings(c, menu.PanelGraphic);

    // The -1 is written out only to reach the default flag behind it. The flag belongs on one
    // choice in a panel, here the wheel.
    menu.PanelControl = ChoicePanel(c, "PanelControl", "Kemudi",
                                    {{"KemudiSetir", "Setir", c.Menu("KontrolSetir"),
                                      SettingsKeys::Setir, SettingsKeys::kSetirWheel, -1, true},
                                     {"KemudiTombol", "Tombol", c.Menu("KontrolTombol"),
                                      SettingsKeys::Setir, SettingsKeys::kSetirButtons},
                                     {"KemudiTilt", "Miringkan", c.Menu("KontrolTilt"),
                                      SettingsKeys::Setir, SettingsKeys::kSetirTilt}});
    // Built like the steering panel, with text values under one key and the middle choice as the
    // default.
    menu.PanelTraffic =
        ChoicePanel(c, "PanelTraffic", "Lalu Lintas",
                    {{"LalinSepi", "Sepi", c.Menu("TrafficLow"), SettingsKeys::Traffic,
                      SettingsKeys::kTrafficLow},
                     {"LalinSedang", "Sedang", c.Menu("TrafficMedium"), SettingsKeys::Traffic,
                      SettingsKeys::kTrafficMedium, -1, true},
                     {"LalinRamai", "Ramai", c.Menu("TrafficHigh"), SettingsKeys::Traffic,
                      SettingsKeys::kTrafficHigh}});
}

}  // namespace trayek::content::menu
