// Money over the real settings store: new-player reset, reloads, adds that trust the store,
// unchecked deductions and write-through across a restart.
#include "engine/store/PlayerPrefs.h"
#include "game/common/Keuangan.h"
#include "tests/game/trip/TripFixture.h"

namespace trayek::testing {
namespace {

using eng::PlayerPrefs;
using KeuanganTest = TripTest;

// A missing Currency key is what marks a new player, so three keys of different types are stored
// without it. The mirror is set to 123 to show that loading overwrites it too.
TEST_F(KeuanganTest, LoadOnAStoreWithoutCurrencyWipesEveryKeyAndStartsWith4000) {
    PlayerPrefs::SetString("Kota1", "Jakarta");
    PlayerPrefs::SetInt("Car2", 3);
    PlayerPrefs::SetFloat("CamberFL2", 4.5f);
    Keuangan::currency = 123;
    Keuangan::LoadCurrency();
    EXPECT_EQ(Keuangan::currency, 4000);
    // Comparing the whole key list catches a leftover of any type, where looking up single keys
    // could miss one.
    EXPECT_EQ(store->Keys(), std::vector<std::string>{"Currency"})
        << "a new player keeps nothing else";
    EXPECT_EQ(PlayerPrefs::GetInt("Currency"), 4000);
}

TEST_F(KeuanganTest, LoadTakesTheStoredValueAndLeavesOtherKeys) {
    PlayerPrefs::SetInt("Currency", 1750);
    PlayerPrefs::SetString("Origin", "Tiga");
    Keuangan::LoadCurrency();
    EXPECT_EQ(Keuangan::currency, 1750);
    EXPECT_EQ(PlayerPrefs::GetString("Origin"), "Tiga");
}

TEST_F(KeuanganTest, AddCurrencyAddsToTheStoredValueNotTheMirror) {
    PlayerPrefs::SetInt("Currency", 500);
    Keuangan::currency = 9999;  // stale mirror
    // The sum is 500 + 1000 = 1500; starting from the mirror would give 10999 instead.
    Keuangan::AddCurrency(1000);
    EXPECT_EQ(Keuangan::currency, 1500);
    EXPECT_EQ(PlayerPrefs::GetInt("Currency"), 1500);
}

// With no Currency key the mirror is the base, so 300 + 200 is written to the store as 500.
TEST_F(KeuanganTest, AddWithoutAStoredValueStartsFromTheMirror) {
    Keuangan::currency = 300;
    Keuangan::AddCurrency(200);
    EXPECT_EQ(PlayerPrefs::GetInt("Currency"), 500);
}

TEST_F(KeuanganTest, DeductionIsNotCheckedAgainstTheBalance) {
    PlayerPrefs::SetInt("Currency", 150);
    Keuangan::LoadCurrency();
    // The balance may go below zero: 150 - 200 leaves -50 in both mirror and store, so a caller
    // must check the funds first.
    Keuangan::DeductCurrency(200);
    EXPECT_EQ(Keuangan::currency, -50);
    EXPECT_EQ(PlayerPrefs::GetInt("Currency"), -50);
}

TEST_F(KeuanganTest, ClearDataResetsAnExistingPlayer) {
    PlayerPrefs::SetInt("Currency", 80000);
    PlayerPrefs::SetInt("CarID", 2);
    Keuangan::ClearData();
    EXPECT_EQ(store->Keys(), std::vector<std::string>{"Currency"});
    EXPECT_EQ(Keuangan::currency, 4000);
}

TEST_F(KeuanganTest, EveryChangeSurvivesARestart) {
    Keuangan::LoadCurrency();
    Keuangan::AddCurrency(2000);
    Keuangan::DeductCurrency(200);
    ReopenStore();
    // The mirror is static and outlives the reopened store, so it is zeroed; 4000 + 2000 - 200 =
    // 5800 can then come only from what was written through.
    Keuangan::currency = 0;
    Keuangan::LoadCurrency();
    EXPECT_EQ(Keuangan::currency, 5800);
}

}  // namespace
}  // namespace trayek::testing
