// The settings store's semantics, in memory and on file, and what survives a reopen or a kill.
#include "engine/store/SettingsStore.h"

#include <signal.h>

#include <cmath>
#include <limits>
#include <optional>

#include "tests/engine/store/StoreTestSupport.h"

using namespace eng;
using storetest::TempDirTest;

namespace {

// Every semantic test runs on a store in memory and on a store backed by a file.
class SettingsStoreSemantics : public TempDirTest, public ::testing::WithParamInterface<bool> {
  protected:
    // Base set-up comes first, as in the other fixtures here that use File(). If Open fails, the
    // fatal assertion in SetUp makes GoogleTest skip the test body, so an "OnFile" run cannot pass
    // by quietly working in memory.
    void SetUp() override {
        TempDirTest::SetUp();
        if (GetParam()) {
            ASSERT_TRUE(store.Open(File()));
        }
    }
    // Default-constructed, so it has no file until SetUp opens one; in the false run it stays that
    // way and keeps values in memory only.
    SettingsStore store;
};

// Each TEST_P of this suite runs twice, with false and then true. The lambda turns the flag into
// the last part of the test name, so a failure shows which backing it happened on.
INSTANTIATE_TEST_SUITE_P(Store, SettingsStoreSemantics, ::testing::Values(false, true),
                         [](const ::testing::TestParamInfo<bool>& p) {
                             return p.param ? "OnFile" : "InMemory";
                         });

// The reads come first and the presence checks last on purpose: asking for "Currency" with a
// default of 4000 must hand back 4000 without storing it, so the key is still absent afterwards.
TEST_P(SettingsStoreSemantics, AbsentKeysReadZeroEmptyOrTheCallersDefault) {
    EXPECT_EQ(store.GetInt("Currency"), 0);
    EXPECT_EQ(store.GetFloat("CamberFL2"), 0.0f);
    EXPECT_EQ(store.GetString("Setir"), "");
    EXPECT_EQ(store.GetInt("Currency", 4000), 4000);
    EXPECT_EQ(store.GetFloat("AirSus1", -1.25f), -1.25f);
    EXPECT_EQ(store.GetString("Traffic", "Medium"), "Medium");
    EXPECT_FALSE(store.HasKey("Currency"));
    EXPECT_EQ(store.Find("Currency"), nullptr);
}

TEST_P(SettingsStoreSemantics, WritesAreReadBackAndMakeTheKeyPresent) {
    store.SetInt("Currency", 4000);
    store.SetFloat("CamberFL2", 4.5f);
    store.SetString("Origin", "Satu");
    EXPECT_TRUE(store.HasKey("Currency"));
    EXPECT_TRUE(store.HasKey("CamberFL2"));
    EXPECT_TRUE(store.HasKey("Origin"));
    // A key that merely begins with a written key must not match it.
    EXPECT_FALSE(store.HasKey("Currency0"));
    EXPECT_EQ(store.GetInt("Currency", 7), 4000);  // a present key ignores the default
    EXPECT_EQ(store.GetFloat("CamberFL2"), 4.5f);
    EXPECT_EQ(store.GetString("Origin", "Dua"), "Satu");
    store.SetInt("Currency", 3500);
    EXPECT_EQ(store.GetInt("Currency"), 3500);
    // Keys come back sorted, not in the order written: "Currency" was written first but follows
    // "CamberFL2". Writing it a second time adds no second entry.
    EXPECT_EQ(store.Keys(), (std::vector<std::string>{"CamberFL2", "Currency", "Origin"}));
    EXPECT_EQ(log.Count(LogLevel::Error), 0);
}

TEST_P(SettingsStoreSemantics, WritingAnotherKindReplacesTheValue) {
    store.SetInt("Graphic", 3);
    store.SetString("Graphic", "High");
    EXPECT_EQ(store.GetInt("Graphic", -1), -1);  // the int is gone; another kind reads as default
    EXPECT_EQ(store.GetFloat("Graphic", -1.0f), -1.0f);
    EXPECT_EQ(store.GetString("Graphic"), "High");
    store.SetFloat("Graphic", 2.0f);
    EXPECT_EQ(store.GetString("Graphic", "none"), "none");
    // No conversion between kinds: the stored 2.0f does not read as 2, it reads as the int
    // default.
    EXPECT_EQ(store.GetInt("Graphic"), 0);
    EXPECT_EQ(store.GetFloat("Graphic"), 2.0f);
    ASSERT_NE(store.Find("Graphic"), nullptr);
    // Index 1 is the float alternative of SettingValue, so the value's kind changed along with its
    // content. The size check below shows that three writes of three kinds left one entry.
    EXPECT_EQ(store.Find("Graphic")->index(), 1u);
    EXPECT_EQ(store.size(), 1u);
}

TEST_P(SettingsStoreSemantics, DeleteKeyRemovesOneKeyAndDeleteAllRemovesEvery) {
    store.SetInt("Currency", 4000);
    store.SetInt("Car3", 3);
    store.SetString("Kota1", "Jakarta");
    store.DeleteKey("Car3");
    // Deleting a key that does not exist is harmless and, as the check at the end shows, logs no
    // error.
    store.DeleteKey("NeverWritten");
    EXPECT_FALSE(store.HasKey("Car3"));
    EXPECT_TRUE(store.HasKey("Currency"));
    store.DeleteAll();
    EXPECT_EQ(store.size(), 0u);
    EXPECT_FALSE(store.HasKey("Currency"));
    EXPECT_FALSE(store.HasKey("Kota1"));
    store.SetInt("Currency", 4000);  // the reset path of the game: delete all, then write money
    EXPECT_EQ(store.Keys(), std::vector<std::string>{"Currency"});
    EXPECT_EQ(log.Count(LogLevel::Error), 0);
}

class SettingsStoreFile : public TempDirTest {};

// Values of every kind, with awkward keys and contents, come back exactly from the file.
TEST_F(SettingsStoreFile, ValuesOfEveryKindSurviveReopening) {
    const float nan = std::numeric_limits<float>::quiet_NaN();
    // The values are picked to expose lossy storage: the limits of int32_t, a third and 1e-30f,
    // which rounding to a few decimals would change, and an empty string, which must differ from
    // an absent key. "Nul" passes its length because a plain C string would end at the zero byte.
    const std::vector<std::pair<std::string, SettingValue>> table = {
        {"Currency", int32_t{4000}},
        {"IntMin", std::numeric_limits<int32_t>::min()},
        {"IntMax", std::numeric_limits<int32_t>::max()},
        {"CamberFR2", -4.5f},
        {"Tiny", 1e-30f},
        {"Third", 1.0f / 3.0f},
        {"Infinite", std::numeric_limits<float>::infinity()},
        {"NotANumber", nan},
        {"Empty", std::string()},
        {"Kota1", std::string("Kota Tua — Ñusantara ✓")},
        {"O'Brien\"; DROP TABLE settings; --", std::string("quoted 'key'")},
        {"", std::string("the empty key")},
        {"Long", std::string(20000, 'x')},
        {"Nul", std::string("a\0b", 3)},
    };
    {
        // The inner scope destroys this store before the file is opened again, so what is checked
        // below comes from the file and not from a store still running.
        SettingsStore store(File());
        ASSERT_TRUE(store.persistent());
        for (const auto& [key, value] : table) {
            // A variant holds one alternative at a time, so exactly one of these three tests
            // succeeds for each row.
            if (auto* i = std::get_if<int32_t>(&value)) store.SetInt(key, *i);
            if (auto* f = std::get_if<float>(&value)) store.SetFloat(key, *f);
            if (auto* s = std::get_if<std::string>(&value)) store.SetString(key, *s);
        }
        store.SetInt("Deleted", 1);
        store.DeleteKey("Deleted");
        store.SetString("Replaced", "first");
        store.SetInt("Replaced", 2);
    }
    SettingsStore reopened(File());
    ASSERT_TRUE(reopened.persistent());
    // The 14 rows of the table plus "Replaced" make 15; "Deleted" must not count.
    EXPECT_EQ(reopened.size(), table.size() + 1);
    for (const auto& [key, value] : table) {
        SCOPED_TRACE(key);
        // Fatal, because Find returns a null pointer for an absent key and the next line
        // dereferences it.
        ASSERT_TRUE(reopened.HasKey(key));
        const SettingValue& got = *reopened.Find(key);
        ASSERT_EQ(got.index(), value.index());
        // NaN compares unequal to itself, so EXPECT_EQ would fail on a correctly restored value.
        // The kinds were matched just above, which lets std::get<float> run without throwing.
        if (auto* f = std::get_if<float>(&value); f != nullptr && std::isnan(*f))
            EXPECT_TRUE(std::isnan(std::get<float>(got)));
        else
            EXPECT_EQ(got, value);
    }
    EXPECT_FALSE(reopened.HasKey("Deleted"));
    EXPECT_EQ(reopened.GetInt("Replaced"), 2);
    EXPECT_EQ(reopened.GetString("Replaced", "gone"), "gone");
    EXPECT_EQ(log.Count(LogLevel::Error), 0);
}

TEST_F(SettingsStoreFile, DeleteAllIsSavedAndTheStoreKeepsWorking) {
    {
        SettingsStore store(File());
        for (int i = 0; i < 20; ++i) store.SetInt("Car" + std::to_string(i), 3);
        // Order matters in the file too: a lost reset would bring back the 20 cars, and a reset
        // applied after the later write would remove "Currency" as well.
        store.DeleteAll();
        store.SetInt("Currency", 4000);
    }
    SettingsStore reopened(File());
    EXPECT_EQ(reopened.Keys(), std::vector<std::string>{"Currency"});
    EXPECT_EQ(reopened.GetInt("Currency"), 4000);
}

TEST_F(SettingsStoreFile, OpeningAnotherFileReplacesTheValuesAndCloseStopsSaving) {
    SettingsStore store(File("a.db"));
    store.SetInt("OnlyInA", 1);
    ASSERT_TRUE(store.Open(File("b.db")));
    EXPECT_FALSE(store.HasKey("OnlyInA"));
    store.SetInt("InB", 2);
    store.Close();
    EXPECT_FALSE(store.persistent());
    EXPECT_EQ(store.path(), "");
    EXPECT_EQ(store.GetInt("InB"), 2);  // still readable in memory
    // Accepted in memory but no longer tied to b.db, so the second store finds "InB" alone.
    store.SetInt("AfterClose", 3);
    SettingsStore b(File("b.db"));
    EXPECT_EQ(b.Keys(), std::vector<std::string>{"InB"});
}

// A write must be on disk when the call returns: a child writes, then kills itself at once.
TEST_F(SettingsStoreFile, AWriteSurvivesTheProcessBeingKilledRightAfterItReturns) {
    {
        // Gives the child something to change: the checks tell 4321 from the old 4000, and a saved
        // deletion from a "Car2" that is still there.
        SettingsStore before(File());
        before.SetInt("Currency", 4000);
        before.SetInt("Car2", 3);
    }
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        // Opened after the fork, so the child uses its own SQLite connection; one carried across a
        // fork must not be used.
        SettingsStore store(File());
        store.DeleteKey("Car2");
        store.SetString("Origin", "Dua");
        store.SetFloat("CamberFL1", 4.5f);
        store.SetInt("Currency", 4321);
        // SIGKILL cannot be caught, so neither Close nor a destructor runs, and only what the four
        // calls had already written can survive.
        raise(SIGKILL);
        _exit(0);  // not reached
    }
    int status = 0;
    // Waiting also guarantees that the child is gone before the parent opens the same file.
    ASSERT_EQ(waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFSIGNALED(status));
    ASSERT_EQ(WTERMSIG(status), SIGKILL);

    EXPECT_TRUE(std::filesystem::exists(File() + "-intent-a"));  // it died with its log open
    SettingsStore after(File());
    EXPECT_EQ(after.GetInt("Currency"), 4321);
    EXPECT_EQ(after.GetString("Origin"), "Dua");
    EXPECT_EQ(after.GetFloat("CamberFL1"), 4.5f);
    EXPECT_FALSE(after.HasKey("Car2"));
    EXPECT_EQ(log.Count(LogLevel::Error), 0);
}

TEST(SettingsStoreDataDir, IsTheOptionElseXdgDataHomeElseTheHomeFolder) {
    struct Case {
        const char* option;
        const char* xdg;
        const char* home;
        const char* expected;
    };
    // The option is taken as given, even when relative, and gets no "trayek" suffix. An XDG value
    // that is null, empty or relative falls through to the home folder, and with no usable home
    // the result is an empty string.
    const Case cases[] = {
        {"/srv/play", "/x/data", "/home/a", "/srv/play"},
        {"rel/dir", "/x/data", "/home/a", "rel/dir"},
        {"", "/x/data", "/home/a", "/x/data/trayek"},
        {"", nullptr, "/home/a", "/home/a/.local/share/trayek"},
        {"", "", "/home/a", "/home/a/.local/share/trayek"},
        {"", "relative/data", "/home/a", "/home/a/.local/share/trayek"},
        {"", nullptr, nullptr, ""},
        {"", nullptr, "", ""},
    };
    for (const Case& c : cases) {
        // Null pointers are spelled out because appending one to a std::string is undefined
        // behaviour.
        SCOPED_TRACE(std::string(c.option) + "|" + (c.xdg ? c.xdg : "null") + "|" +
                     (c.home ? c.home : "null"));
        EXPECT_EQ(SettingsStore::DataDirFor(c.option, c.xdg, c.home), c.expected);
    }
}

class SettingsStoreResolve : public TempDirTest {
  protected:
    void SetUp() override {
        TempDirTest::SetUp();
        for (const char* name : {"XDG_DATA_HOME", "HOME"}) {
            const char* v = std::getenv(name);
            // Copies the text, since a later setenv may invalidate the pointer from getenv. An
            // empty optional records "not set", which differs from set but empty.
            saved.emplace_back(name, v ? std::optional<std::string>(v) : std::nullopt);
        }
    }
    // The environment belongs to the whole process, so each variable is put back, or unset again
    // if it was absent. GoogleTest calls TearDown even after a fatal failure in the test body.
    void TearDown() override {
        for (const auto& [name, value] : saved) {
            if (value)
                setenv(name.c_str(), value->c_str(), 1);
            else
                unsetenv(name.c_str());
        }
        TempDirTest::TearDown();
    }
    std::vector<std::pair<std::string, std::optional<std::string>>> saved;
};

TEST_F(SettingsStoreResolve, CreatesTheChosenFolder) {
    // Both variables are set, so the first result proves that XDG_DATA_HOME wins. Neither folder
    // exists yet, so missing parents have to be created as well.
    setenv("XDG_DATA_HOME", (dir / "xdg").c_str(), 1);
    setenv("HOME", (dir / "home").c_str(), 1);
    EXPECT_EQ(SettingsStore::ResolveDataDir(), (dir / "xdg" / "trayek").string());
    EXPECT_TRUE(std::filesystem::is_directory(dir / "xdg" / "trayek"));

    unsetenv("XDG_DATA_HOME");
    EXPECT_EQ(SettingsStore::ResolveDataDir(), (dir / "home/.local/share/trayek").string());
    EXPECT_TRUE(std::filesystem::is_directory(dir / "home/.local/share/trayek"));

    // HOME is still set here, so this also shows the option taking precedence over it.
    const std::string option = (dir / "cli" / "deep").string();
    EXPECT_EQ(SettingsStore::ResolveDataDir(option), option);
    EXPECT_TRUE(std::filesystem::is_directory(option));
    EXPECT_EQ(log.Count(LogLevel::Error), 0);
}

TEST_F(SettingsStoreResolve, MakesARelativeOptionAbsolute) {
    const auto cwd = std::filesystem::current_path();
    std::filesystem::current_path(dir);
    const std::string resolved = SettingsStore::ResolveDataDir("./rel/data");
    // Restored before the checks, because the working directory is shared by the whole process.
    // The expected path has no "./" left in it, so the result is normalised as well as absolute.
    std::filesystem::current_path(cwd);
    EXPECT_EQ(resolved, (dir / "rel/data").string());
    EXPECT_TRUE(std::filesystem::is_directory(dir / "rel/data"));
}

TEST_F(SettingsStoreResolve, AFolderThatCannotBeCreatedIsReported) {
    // A regular file where a parent folder is needed makes creation fail whatever the user's
    // permissions. The wanted path is still returned, so the single error line is what reveals the
    // failure.
    storetest::WriteBytes(dir / "plain-file", "x");
    const std::string wanted = (dir / "plain-file" / "data").string();
    EXPECT_EQ(SettingsStore::ResolveDataDir(wanted), wanted);
    EXPECT_EQ(log.Count(LogLevel::Error), 1);
    EXPECT_TRUE(log.Contains("cannot create the data folder '" + wanted + "'"));
}

}  // namespace
