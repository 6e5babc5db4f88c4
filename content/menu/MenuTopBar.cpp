// Title at the top left, the money at the top right with the free-money button, the panel tabs
// down the left edge and the maker's pages along the bottom right.
#include "content/hud/HudArt.h"
#include "content/menu/MenuParts.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Text.h"
#include "game/frontend/MenuManager.h"

namespace trayek::content::menu {

// Makes three groups directly on the canvas, each anchored to its own edge: the bar, the tabs and
// the page buttons. The menu receives pointers to the title and the money label; the buttons reach
// it through handler names.
void BuildTopBar(MenuContext& c) {
    HudKit& ui = c.ui;
    eng::GameObject* bar = ui.Rect("TopBar", c.canvas, {{0.5f, 1.0f}, {0, 0}, {1280, 96}});
    ui.Picture("Bayangan", bar, {{0.5f, 1.0f}, {0, 0}, {1280, 96}}, hud::art::BarShade,
               {0, 0, 0, 0.55f});
    c.menu.Judul = ui.Label("Judul", bar, {{0.0f, 0.5f}, {32, 0}, {520, 60}}, "TRAYEK", 44,
                            look::kAccent, eng::TextAnchor::MiddleLeft);
    // The 110 units on the right leave room for the free-money button, which is 80 wide and stands
    // 20 from the edge, with 10 between them.
    eng::GameObject* money = ui.Rect("Uang", bar, {{1.0f, 0.5f}, {-110, 0}, {300, 64}});
    ui.Image(money, hud::art::ButtonWide, look::kButton);
    ui.Picture("Koin", money, {{0.0f, 0.5f}, {12, 0}, {44, 44}}, hud::art::Coin, eng::Color(1.0f));
    c.menu.Uang = ui.Label("Uang", money, {{1.0f, 0.5f}, {-16, 0}, {220, 56}}, "0", 32, look::kText,
                           eng::TextAnchor::MiddleRight);
    LabelButton(c, "TombolUangGratis", bar, {{1.0f, 0.5f}, {-20, 0}, {80, 64}}, look::kGo, "+",
                {c.Menu("FreeMoney")}, 40);

    eng::GameObject* tabs = ui.Rect("Tab", c.canvas, {{0.0f, 0.5f}, {24, 40}, {220, 380}});
    // Object name, caption and handler are separate columns: TombolGarasi calls TombolGarage. The
    // handlers are plain strings, so the compiler does not notice when one no longer matches the
    // menu.
    const struct {
        const char* name;
        const char* caption;
        const char* handler;
    } kTabs[] = {{"TombolGarasi", "Garasi", "TombolGarage"},
                 {"TombolGrafik", "Grafik", "TombolGraphic"},
                 {"TombolKemudi", "Kemudi", "TombolControl"},
                 {"TombolLalin", "Lalu Lintas", "TombolTraffic"}};
    // Tabs run downward at 0, -96, -192 and -288. Each is 76 high, so the gap is 20 and the last
    // ends at 364 of the holder's 380; a fifth would not fit.
    float y = 0.0f;
    for (const auto& tab : kTabs) {
        LabelButton(c, tab.name, tabs, {{0.0f, 1.0f}, {0, y}, {220, 76}}, look::kButton,
                    tab.caption, {c.Menu(tab.handler)});
        y -= 96.0f;
    }

    eng::GameObject* social = ui.Rect("Sosial", c.canvas, {{1.0f, 0.0f}, {-20, 20}, {680, 50}});
    const struct {
        const char* name;
        const char* caption;
        const char* handler;
    } kPages[] = {{"TombolInstagram", "Instagram", "TombolInstagram"},
                  {"TombolYoutube", "YouTube", "TombolYoutube"},
                  {"TombolMore", "Game Lain", "TombolMore"},
                  {"TombolRate", "Beri Nilai", "TombolRate"}};
    // Buttons run leftward from the right edge, so the first entry of the table is the rightmost.
    // The fourth starts at -516 and ends at 676 of the 680 available.
    float x = 0.0f;
    for (const auto& page : kPages) {
        LabelButton(c, page.name, social, {{1.0f, 0.5f}, {x, 0}, {160, 50}}, look::kQuiet,
                    page.caption, {c.Menu(page.handler)}, 20);
        x -= 172.0f;
    }
}

}  // namespace trayek::content::menu
