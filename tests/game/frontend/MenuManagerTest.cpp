// The main menu: start with a fresh store, paging at both ends, buying with too little and with
// exactly enough money, ownership only at exactly 3, buying without selecting, the steering,
// traffic and graphics choices, the five panels, the free-money reward and the guarded reset.
#include "game/frontend/MenuManager.h"

#include <gtest/gtest.h>

#include <functional>

#include "engine/core/Engine.h"
#include "engine/render/QualitySettings.h"
#include "engine/store/PlayerPrefs.h"
#include "engine/ui/Text.h"
#include "game/common/Keuangan.h"
#include "game/common/SettingsKeys.h"
#include "tests/game/frontend/MenuFixture.h"

namespace trayek::testing {
namespace {

using eng::PlayerPrefs;

// The starting money of 4000 equals the price of bus 0, yet Buy is shown and Play is not: being
// able to pay for a bus does not make it owned, only its stored key does.
TEST_F(MenuTest, AFreshStoreShowsTheStartingMoneyTheTitleAndTheFirstBusForSale) {
    Open();
    // The trip panel wrote the city names as it woke; the first money load reset them away.
    EXPECT_EQ(store->Keys(), std::vector<std::string>{"Currency"});
    EXPECT_EQ(PlayerPrefs::GetInt("Currency"), 4000);
    EXPECT_EQ(menu->Uang->text, "4,000");
    EXPECT_EQ(menu->Judul->text, "");  // no application services in this world
    EXPECT_EQ(menu->ID, 0);
    ASSERT_NE(Shown(), nullptr);
    EXPECT_NEAR(Shown()->transform().position().x, 10.0f, 1e-5f);
    EXPECT_EQ(menu->vehicleNameText->text, "Bus Kota");
    EXPECT_EQ(menu->vehiclePriceText->text, "4,000");
    EXPECT_TRUE(menu->Buy->activeSelf());
    EXPECT_FALSE(menu->Play->activeSelf());
}

// Paging past either end keeps the index but still replaces the bus object, so a pointer to the
// shown bus must not be kept across a page step.
TEST_F(MenuTest, PagingStopsAtBothEndsAndRebuildsTheSameBus) {
    PlayerPrefs::SetInt("CarID", 0);
    Open();
    eng::GameObject* first = Shown();
    menu->PrevCar();
    EXPECT_EQ(menu->ID, 0);
    // A frame passes before the scene is looked at; the count of tagged objects then shows that
    // the replaced bus has gone and did not pile up beside the new one.
    world.StepFrames(1);
    ASSERT_NE(Shown(), nullptr);
    EXPECT_NE(Shown(), first) << "rebuilt";
    EXPECT_EQ(world.engine().FindAllWithTag("Player").size(), 1u);

    menu->NextCar();
    menu->NextCar();
    EXPECT_EQ(menu->ID, 2);
    EXPECT_EQ(menu->vehicleNameText->text, "Bus Mini");
    EXPECT_EQ(menu->vehiclePriceText->text, "12,000");
    // Index 2 is the last of the three buses, so this third step forward has nowhere to go.
    menu->NextCar();
    EXPECT_EQ(menu->ID, 2);
    world.StepFrames(1);
    EXPECT_EQ(world.engine().FindAllWithTag("Player").size(), 1u);
    EXPECT_EQ(PlayerPrefs::GetInt("CarID"), 0) << "browsing never selects";
}

TEST_F(MenuTest, BuyingNeedsTheWholePriceAndMayLeaveNothing) {
    struct Case {
        int money;
        bool bought;
    };
    // The two sides of the price of 4000: one short is refused, and the exact sum is accepted and
    // leaves 0.
    for (const Case c : {Case{3999, false}, Case{4000, true}}) {
        // Clears what the previous round stored, so that each round starts with no bus owned and
        // just its own money.
        store->DeleteAll();
        PlayerPrefs::SetInt("Currency", c.money);
        Open();
        menu->BuyCar();
        // Kucing still holds the sum from before the purchase, even when the sale went through:
        // with 4000 it stays 4000 here while the stored Currency is already 0.
        EXPECT_EQ(menu->Kucing, c.money);
        EXPECT_EQ(PlayerPrefs::GetInt("Car0"), c.bought ? 3 : 0) << c.money;
        EXPECT_EQ(PlayerPrefs::GetInt("Currency"), c.bought ? 0 : c.money) << c.money;
        // The Shop panel is what a refused purchase opens; after a sale it stays closed and Play
        // takes the place of Buy.
        EXPECT_EQ(menu->Shop->activeSelf(), !c.bought) << c.money;
        EXPECT_EQ(menu->Play->activeSelf(), c.bought) << c.money;
        EXPECT_EQ(menu->Buy->activeSelf(), !c.bought) << c.money;
        // The money text is checked one frame after the purchase, unlike the stored value and the
        // buttons, which are checked at once.
        world.StepFrames(1);
        EXPECT_EQ(menu->Uang->text, c.bought ? "0" : "3,999");
        // Open overwrites the fixture's pointers in the next round, so the old menu has to be
        // destroyed while it can still be reached. The frame after it lets the destruction take
        // effect.
        eng::Destroy(&menu->gameObject());
        world.StepFrames(1);
    }
}

TEST_F(MenuTest, ABusIsOwnedOnlyWhenItsKeyIsExactlyThree) {
    // 2 and 4 sit on either side of the owned value, so neither a "not zero" nor an "at least 3"
    // check would pass.
    for (int value : {0, 2, 4, 3}) {
        PlayerPrefs::SetInt("Car1", value);
        // The stored selection makes bus 1 the one on show at opening, so the buttons speak for
        // Car1 without any paging.
        PlayerPrefs::SetInt("CarID", 1);
        Open();
        EXPECT_EQ(menu->Play->activeSelf(), value == 3) << value;
        EXPECT_EQ(menu->Buy->activeSelf(), value != 3) << value;
        eng::Destroy(&menu->gameObject());
        // The bus is destroyed along with the menu, because Shown finds it by tag and a leftover
        // would be mixed up with the next round's bus.
        eng::Destroy(Shown());
        world.StepFrames(1);
    }
}

TEST_F(MenuTest, BuyingDoesNotSelectAndSelectingOpensTheTripPanel) {
    PlayerPrefs::SetInt("Currency", 20000);
    Open();
    menu->NextCar();
    menu->NextCar();
    menu->BuyCar();
    EXPECT_EQ(PlayerPrefs::GetInt("Car2"), 3);
    // Bus 2 costs 12000, so 20000 leaves 8000.
    EXPECT_EQ(PlayerPrefs::GetInt("Currency"), 8000);
    // HasKey rather than GetInt, since an absent key reads as 0, which is also a valid bus number.
    EXPECT_FALSE(PlayerPrefs::HasKey("CarID"));

    menu->SelectCar();
    EXPECT_EQ(PlayerPrefs::GetInt("CarID"), 2);
    // Index 1 is the trip panel; the other four must be closed.
    for (int i = 0; i < 5; ++i) EXPECT_EQ(panels[i]->activeSelf(), i == 1) << i;
}

TEST_F(MenuTest, EachPanelButtonLeavesExactlyThatPanelVisible) {
    Open();
    // Plain callables: UBSan misreads a call through a member-function pointer under g++ 12.
    const std::function<void(MenuManager&)> buttons[5] = {
        [](MenuManager& m) { m.TombolGarage(); }, [](MenuManager& m) { m.TombolMap(); },
        [](MenuManager& m) { m.TombolGraphic(); }, [](MenuManager& m) { m.TombolControl(); },
        [](MenuManager& m) { m.TombolTraffic(); }};
    // The order jumps about, starting away from the garage that is open at first and ending on it,
    // so every panel is opened while a different one is showing.
    for (int b : {3, 1, 4, 2, 0}) {
        buttons[b](*menu);
        for (int i = 0; i < 5; ++i) EXPECT_EQ(panels[i]->activeSelf(), i == b) << b << " " << i;
    }
}

TEST_F(MenuTest, SteeringAndTrafficChoicesAreStoredAsTheirWords) {
    Open();
    struct Case {
        std::function<void(MenuManager&)> handler;
        const char* key;
        const char* word;
    };
    // Entries with the same key follow one another with different words, so each handler has to
    // overwrite the word before it. "Setir" is both a key and one of its own words.
    const Case cases[] = {{[](MenuManager& m) { m.KontrolTombol(); }, "Setir", "Tombol"},
                          {[](MenuManager& m) { m.KontrolTilt(); }, "Setir", "Tilt"},
                          {[](MenuManager& m) { m.KontrolSetir(); }, "Setir", "Setir"},
                          {[](MenuManager& m) { m.TrafficLow(); }, "Traffic", "Low"},
                          {[](MenuManager& m) { m.TrafficHigh(); }, "Traffic", "High"},
                          {[](MenuManager& m) { m.TrafficMedium(); }, "Traffic", "Medium"}};
    for (const Case& c : cases) {
        c.handler(*menu);
        EXPECT_EQ(PlayerPrefs::GetString(c.key), c.word);
    }
}

TEST_F(MenuTest, TheGraphicsChoiceIsStoredButTheMenuStaysAtLevelThree) {
    // The stored 5 and the current level 0 both differ from 3, so a level of 3 after opening can
    // only have been set by the menu.
    PlayerPrefs::SetInt("Graphic", 5);
    eng::QualitySettings::SetQualityLevel(0);
    Open();
    EXPECT_EQ(eng::QualitySettings::GetQualityLevel(), 3);
    EXPECT_EQ(eng::QualitySettings::targetFrameRate(), 60);
    menu->PilihGraphic(1);
    EXPECT_EQ(PlayerPrefs::GetInt("Graphic"), 1);
    // Two more frames show that the new choice is not applied later by an update either.
    world.StepFrames(2);
    EXPECT_EQ(eng::QualitySettings::GetQualityLevel(), 3);
}

TEST_F(MenuTest, TheFreeMoneyRewardAddsExactlyOneThousand) {
    // 250 + 1000 = 1250, which also brings the thousands separator into the text.
    PlayerPrefs::SetInt("Currency", 250);
    Open();
    menu->RewardEarned();
    EXPECT_EQ(PlayerPrefs::GetInt("Currency"), 1250);
    world.StepFrames(1);
    EXPECT_EQ(menu->Uang->text, "1,250");
}

TEST_F(MenuTest, TheResetKeyAsksFirstAndOnlyYesWipesTheProgress) {
    // Money other than the starting sum, an owned bus and a tuning value: one key of each kind for
    // the reset to remove.
    PlayerPrefs::SetInt("Currency", 9000);
    PlayerPrefs::SetInt("Car0", 3);
    PlayerPrefs::SetFloat("CamberFL0", 2.0f);
    Open();
    EXPECT_TRUE(menu->Play->activeSelf());
    // Counted after opening, because waking the menu can itself change which keys are stored.
    const int before = Keys();

    world.engine().input().SetKey(MenuManager::kResetKey, true);
    world.StepFrames(1);
    // The key is held for exactly one frame. Left down, it would still be pressed in the frames
    // that check that the panel stays closed.
    world.engine().input().SetKey(MenuManager::kResetKey, false);
    EXPECT_TRUE(menu->PanelReset->activeSelf());
    EXPECT_EQ(Keys(), before) << "the key alone deletes nothing";
    menu->TombolResetTidak();
    world.StepFrames(2);
    EXPECT_FALSE(menu->PanelReset->activeSelf());
    EXPECT_EQ(Keys(), before);
    EXPECT_EQ(PlayerPrefs::GetInt("Currency"), 9000);

    world.engine().input().SetKey(MenuManager::kResetKey, true);
    world.StepFrames(1);
    world.engine().input().SetKey(MenuManager::kResetKey, false);
    ASSERT_TRUE(menu->PanelReset->activeSelf());
    menu->TombolResetYa();
    // The tuning and ownership keys are gone, and Currency is back at its starting value, as on a
    // fresh store.
    EXPECT_EQ(store->Keys(), std::vector<std::string>{"Currency"});
    EXPECT_EQ(PlayerPrefs::GetInt("Currency"), 4000);
    EXPECT_TRUE(world.Logged("every stored setting was deleted"));
    EXPECT_FALSE(menu->PanelReset->activeSelf());
    EXPECT_TRUE(menu->Buy->activeSelf()) << "the bus on show is no longer owned";
    // The money text again needs a frame to catch up with the store.
    world.StepFrames(1);
    EXPECT_EQ(menu->Uang->text, "4,000");
}

}  // namespace
}  // namespace trayek::testing
