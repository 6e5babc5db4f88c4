// The static facade: it reaches the installed store, and without one a store in memory.
#include "engine/store/PlayerPrefs.h"

#include "engine/store/SettingsStore.h"
#include "tests/engine/store/StoreTestSupport.h"

using namespace eng;

namespace {

// Checks that the static calls reach whichever SettingsStore was last passed to Install, and that
// passing null sends them to a fallback held in memory. The installed pointer is static state
// shared by the tests, so the fixture clears it before and after each one.
class PlayerPrefsTest : public storetest::TempDirTest {
  protected:
    void SetUp() override {
        TempDirTest::SetUp();
        PlayerPrefs::Install(nullptr);
    }
    void TearDown() override {
        // DeleteAllEmptiesTheInstalledStore ends with its local store still installed; this drops
        // that pointer before another test can follow it.
        PlayerPrefs::Install(nullptr);
        TempDirTest::TearDown();
    }
};

TEST_F(PlayerPrefsTest, CallsGoToTheInstalledStoreAndItsFile) {
    {
        SettingsStore store(File());
        PlayerPrefs::Install(&store);
        EXPECT_EQ(PlayerPrefs::installed(), &store);
        PlayerPrefs::SetInt("Currency", 4000);
        PlayerPrefs::SetFloat("CamberFL0", 4.5f);
        PlayerPrefs::SetString("Setir", "Tombol");
        PlayerPrefs::Save();
        EXPECT_EQ(store.GetInt("Currency"), 4000);
        EXPECT_EQ(PlayerPrefs::GetFloat("CamberFL0"), 4.5f);
        EXPECT_EQ(PlayerPrefs::GetString("Setir"), "Tombol");
        EXPECT_EQ(PlayerPrefs::GetInt("Car1"), 0);
        EXPECT_EQ(PlayerPrefs::GetInt("Car1", 5), 5);
        EXPECT_EQ(PlayerPrefs::GetFloat("AirSus0"), 0.0f);
        EXPECT_EQ(PlayerPrefs::GetString("Traffic", "Medium"), "Medium");
        EXPECT_TRUE(PlayerPrefs::HasKey("Setir"));
        PlayerPrefs::DeleteKey("Setir");
        EXPECT_FALSE(store.HasKey("Setir"));
        // Uninstall before the block destroys the store, so the facade never points at a dead
        // object.
        PlayerPrefs::Install(nullptr);
    }
    SettingsStore reopened(File());
    // Setir was deleted, and the reads of Car1, AirSus0 and Traffic with defaults must not have
    // created keys, so two of the names used above remain.
    EXPECT_EQ(reopened.Keys(), (std::vector<std::string>{"CamberFL0", "Currency"}));
    EXPECT_EQ(log.Count(LogLevel::Warning), 0);
}

TEST_F(PlayerPrefsTest, DeleteAllEmptiesTheInstalledStore) {
    SettingsStore store;
    store.SetInt("Currency", 1);
    store.SetInt("Car0", 3);
    PlayerPrefs::Install(&store);
    PlayerPrefs::DeleteAll();
    EXPECT_EQ(store.size(), 0u);
    EXPECT_FALSE(PlayerPrefs::HasKey("Currency"));
}

TEST_F(PlayerPrefsTest, WithoutAStoreValuesLiveInMemoryAfterOneWarning) {
    EXPECT_EQ(PlayerPrefs::installed(), nullptr);
    EXPECT_FALSE(PlayerPrefs::HasKey("Currency"));
    PlayerPrefs::SetInt("Currency", 4000);
    PlayerPrefs::SetString("Origin", "Satu");
    EXPECT_EQ(PlayerPrefs::GetInt("Currency"), 4000);
    EXPECT_EQ(PlayerPrefs::GetString("Origin"), "Satu");
    // Several calls have used the fallback by now, but only the first may warn.
    EXPECT_EQ(log.Count(LogLevel::Warning), 1);
    EXPECT_TRUE(log.Contains("no settings store installed"));

    // Installing a store routes calls there; removing it again starts an empty fallback.
    SettingsStore store;
    PlayerPrefs::Install(&store);
    EXPECT_FALSE(PlayerPrefs::HasKey("Currency"));
    PlayerPrefs::Install(nullptr);
    EXPECT_FALSE(PlayerPrefs::HasKey("Origin"));
    // The HasKey call after the store was removed warns once more, 1 + 1 = 2; the call made while
    // it was installed adds nothing.
    EXPECT_EQ(log.Count(LogLevel::Warning), 2);
}

}  // namespace
