// The trip panel: names on both panels and in the store at wake, the origin disabling its own
// destination button, the stored pairs of word and number, and numbers outside 1 to 8.
#include "game/frontend/MapManager.h"

#include <gtest/gtest.h>

#include "engine/store/PlayerPrefs.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "game/frontend/MenuManager.h"
#include "tests/game/frontend/MenuFixture.h"

namespace trayek::testing {
namespace {

using eng::PlayerPrefs;

// Works the trip panel through calls to its button handlers and checks the outcome in the labels,
// the buttons' interactable flags and PlayerPrefs. Each test calls Open and then TombolMap, since
// the panel does its wake-up work only when first shown. Cities are numbered from 1 but the label
// and button arrays start at 0, so city n is found at index n - 1.
TEST_F(MenuTest, WakingTheTripPanelNamesTheCitiesAndRewritesTheirKeys) {
    // Stored before the panel wakes, so that waking has a saved name to pick up for city 4.
    PlayerPrefs::SetString("Kota4", "Semarang");
    Open();
    EXPECT_EQ(originLabels[3]->text, "") << "the panel wakes when it is first shown";
    menu->TombolMap();
    EXPECT_EQ(originLabels[3]->text, "Semarang");
    EXPECT_EQ(map->KotaDestination8->text, "Malang");
    // The test stored only Kota4, so for the other seven cities this looks for names the panel
    // wrote itself.
    for (int city = 1; city <= 8; ++city)
        EXPECT_EQ(PlayerPrefs::GetString("Kota" + std::to_string(city)),
                  originLabels[city - 1]->text);
}

TEST_F(MenuTest, AnOriginDisablesOnlyItsOwnDestination) {
    Open();
    menu->TombolMap();
    map->TombolOrigin(3);
    EXPECT_FALSE(map->PanelOrigin->activeSelf());
    EXPECT_TRUE(map->PanelDestination->activeSelf());
    EXPECT_EQ(PlayerPrefs::GetString("Origin"), "Tiga");
    EXPECT_EQ(PlayerPrefs::GetInt("OriginID"), 3);
    // City 3 is index 2, the one button that must be off.
    for (int i = 0; i < 8; ++i) EXPECT_EQ(destinations[i]->interactable, i != 2) << i;

    map->TombolKembali();
    EXPECT_TRUE(map->PanelOrigin->activeSelf());
    map->TombolOrigin(5);
    // Choosing again must also undo the first choice: index 2 is back on and only index 4 is off.
    for (int i = 0; i < 8; ++i) EXPECT_EQ(destinations[i]->interactable, i != 4) << i;
    EXPECT_EQ(PlayerPrefs::GetString("Origin"), "Lima");
}

TEST_F(MenuTest, TheDestinationStoresItsWordAndNumber) {
    Open();
    menu->TombolMap();
    // 8 and 1 are the two ends of the valid range.
    map->TombolOrigin(8);
    map->TombolDestination(1);
    EXPECT_EQ(PlayerPrefs::GetString("Origin"), "Delapan");
    EXPECT_EQ(PlayerPrefs::GetInt("OriginID"), 8);
    EXPECT_EQ(PlayerPrefs::GetString("Destination"), "Satu");
    EXPECT_EQ(PlayerPrefs::GetInt("DestinationID"), 1);
}

TEST_F(MenuTest, NumbersOutsideTheEightCitiesStoreNothing) {
    Open();
    menu->TombolMap();
    map->TombolOrigin(0);
    EXPECT_TRUE(map->PanelDestination->activeSelf()) << "the panel still switches";
    // HasKey shows that nothing was written, which reading a value could not tell from a stored
    // empty one.
    EXPECT_FALSE(PlayerPrefs::HasKey("Origin"));
    for (eng::Button* b : destinations) EXPECT_TRUE(b->interactable);
    // 9 is just past the upper end, as 0 was just below the lower one.
    map->TombolDestination(9);
    EXPECT_FALSE(PlayerPrefs::HasKey("Destination"));
    EXPECT_FALSE(PlayerPrefs::HasKey("DestinationID"));
}

}  // namespace
}  // namespace trayek::testing
