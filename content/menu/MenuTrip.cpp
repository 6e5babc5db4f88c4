// The trip panel: the origin page and the destination page, each with the eight cities in two
// rows of four; the destination page leads back to the origins.
#include <string>

#include "content/menu/MenuParts.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "game/common/Cities.h"
#include "game/frontend/MapManager.h"
#include "game/frontend/MenuManager.h"

namespace trayek::content::menu {

namespace {

// Both pages share this size, so changing page does not shift the frame. The outer cell centres at
// ±345 with 210-wide buttons reach ±450, inside the half width of 480.
constexpr eng::Vec2 kPageSize{960, 460};

// The city display names (configuration of the trip panel), by city number.
const char* const kCityNames[8] = {"Jakarta", "Bandung",    "Cirebon",  "Semarang",
                                   "Solo",    "Yogyakarta", "Surabaya", "Malang"};

// Takes a city number from 1 to 8 and gives its cell's offset from the page centre. City 6 has row
// 1 and column 1, so it lands at (-115, -80).
eng::Vec2 CellOf(int city) {
    const int row = (city - 1) / 4, column = (city - 1) % 4;
    return {-345.0f + 230.0f * static_cast<float>(column),
            40.0f - 120.0f * static_cast<float>(row)};
}

}  // namespace

// Builds both pages under one holder that carries the MapManager, fills that component's numbered
// fields through pointer tables, and finally hands the holder to the menu.
void BuildTrip(MenuContext& c) {
    HudKit& ui = c.ui;
    eng::GameObject* trip = ui.Stretch("PanelMap", c.canvas);
    trip->SetActive(false);
    auto* map = trip->AddComponent<MapManager>();
    // Entry i stands for city i + 1, in the same order as kCityNames; the tables below follow the
    // same rule.
    std::string* names[8] = {&map->Satu, &map->Dua,  &map->Tiga,  &map->Empat,
                             &map->Lima, &map->Enam, &map->Tujuh, &map->Delapan};
    for (int i = 0; i < 8; ++i) *names[i] = kCityNames[i];

    // Right of the tabs, which stay on the screen beside it.
    eng::GameObject* origin =
        Dialog(c, "PanelOrigin", trip, {{0.5f, 0.5f}, {100, -20}, kPageSize}, "Kota Asal");
    // Dialog returns its panels switched off. The origin page is turned on inside the inactive
    // holder, so activating the holder shows the origins first.
    origin->SetActive(true);
    eng::GameObject* destination =
        Dialog(c, "PanelDestination", trip, {{0.5f, 0.5f}, {100, -20}, kPageSize}, "Kota Tujuan");
    map->PanelOrigin = origin;
    map->PanelDestination = destination;

    // These hold the addresses of the fields, not the labels, which do not exist yet; the loop
    // writes each label into its field once the button is made.
    eng::Text** originLabels[8] = {&map->Kota1, &map->Kota2, &map->Kota3, &map->Kota4,
                                   &map->Kota5, &map->Kota6, &map->Kota7, &map->Kota8};
    eng::Text** destinationLabels[8] = {&map->KotaDestination1, &map->KotaDestination2,
                                        &map->KotaDestination3, &map->KotaDestination4,
                                        &map->KotaDestination5, &map->KotaDestination6,
                                        &map->KotaDestination7, &map->KotaDestination8};
    eng::Button** destinationButtons[8] = {
        &map->Destination1, &map->Destination2, &map->Destination3, &map->Destination4,
        &map->Destination5, &map->Destination6, &map->Destination7, &map->Destination8};
    // The tables have eight entries, so Cities::kCount must not exceed eight, and a lower count
    // would leave the later fields unset.
    for (int city = 1; city <= Cities::kCount; ++city) {
        const std::string n = std::to_string(city);
        const Place cell{{0.5f, 0.5f}, CellOf(city), {210, 90}};
        // The caption is empty here, and the map component receives the label instead. The lookup
        // relies on LabelButton naming its text child "Teks", and the result is used without a
        // check.
        eng::GameObject* o = LabelButton(c, "Origin" + n, origin, cell, look::kButton, "",
                                         {IntCall(ui, trip, "MapManager", "TombolOrigin", city)});
        *originLabels[city - 1] =
            o->transform().Find("Teks")->gameObject().GetComponent<eng::Text>();
        // A city has the same cell on both pages. Here the Button component is handed over as
        // well, which the origin page does not do.
        eng::GameObject* d =
            LabelButton(c, "Destination" + n, destination, cell, look::kButton, "",
                        {IntCall(ui, trip, "MapManager", "TombolDestination", city)});
        *destinationLabels[city - 1] =
            d->transform().Find("Teks")->gameObject().GetComponent<eng::Text>();
        *destinationButtons[city - 1] = d->GetComponent<eng::Button>();
    }
    // Going back stays within the trip panel, so it calls the MapManager; the garage button in the
    // same corner of the origin page calls the main menu.
    LabelButton(c, "TombolKembali", destination, {{0.0f, 0.0f}, {110, 40}, {180, 60}}, look::kQuiet,
                "Kembali", {ui.Call(trip, "MapManager", "TombolKembali")}, 24);
    // The last trip again, straight away.
    LabelButton(c, "TombolMain", origin, {{1.0f, 0.0f}, {-130, 40}, {220, 60}}, look::kGo,
                "Trip Terakhir", {c.Menu("TombolPlay")}, 24);
    LabelButton(c, "TombolTutupPeta", origin, {{0.0f, 0.0f}, {110, 40}, {180, 60}}, look::kQuiet,
                "Garasi", {c.Menu("TombolGarage")}, 24);
    c.menu.PanelMap = trip;
}

}  // namespace trayek::content::menu
