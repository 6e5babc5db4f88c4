// Files the store cannot use: damaged or foreign files are kept aside byte for byte and replaced
// by an empty store; files or folders it cannot write leave the store working in memory.
#include <sqlite3.h>

#include <random>

#include "engine/store/SettingsStore.h"
#include "tests/engine/store/StoreTestSupport.h"

using namespace eng;
using storetest::FilesStartingWith;
using storetest::ReadBytes;
using storetest::RunUnprivileged;
using storetest::TempDirTest;
using storetest::WriteBytes;

namespace {

// Builds a database file with `sql` and returns its bytes.
std::string DatabaseBytes(const std::string& path, const char* sql) {
    sqlite3* db = nullptr;
    sqlite3_open(path.c_str(), &db);
    char* error = nullptr;
    sqlite3_exec(db, sql, nullptr, nullptr, &error);
    EXPECT_EQ(error, nullptr) << error;
    sqlite3_free(error);
    sqlite3_close(db);
    std::string bytes = ReadBytes(path);
    std::filesystem::remove(path);
    return bytes;
}

std::string RandomBytes(size_t n, unsigned seed) {
    std::mt19937 rng(seed);
    std::string bytes(n, '\0');
    for (char& c : bytes) c = static_cast<char>(rng());
    return bytes;
}

class SettingsStoreDamage : public TempDirTest {
  protected:
    // Opens the store on `bytes` and checks the file went aside unchanged with one error line.
    void ExpectKeptAsideAndReplaced(const std::string& bytes) {
        WriteBytes(File(), bytes);
        SettingsStore store(File());
        ASSERT_TRUE(store.persistent());
        EXPECT_EQ(store.size(), 0u);

        const auto aside = FilesStartingWith(dir, "settings.db.broken-");
        ASSERT_EQ(aside.size(), 1u);
        EXPECT_EQ(ReadBytes(aside[0]), bytes);
        EXPECT_EQ(log.Count(LogLevel::Error), 1);
        EXPECT_EQ(log.sink().entries().size(), 1u);
        EXPECT_TRUE(log.Contains("'" + File() + "'"));
        EXPECT_TRUE(log.Contains("'" + aside[0].string() + "'"));

        // The new store works and persists; the damaged copy is left alone.
        store.SetInt("Currency", 4000);
        store.Close();
        SettingsStore reopened(File());
        EXPECT_EQ(reopened.GetInt("Currency"), 4000);
        EXPECT_EQ(log.Count(LogLevel::Error), 1);
        EXPECT_EQ(ReadBytes(aside[0]), bytes);
    }
};

TEST_F(SettingsStoreDamage, GarbageBytesAreKeptAsideAndAFreshStoreStarts) {
    ExpectKeptAsideAndReplaced(RandomBytes(8192, 7));
}

TEST_F(SettingsStoreDamage, DamagedOrForeignFilesAreKeptAside) {
    const std::string scratch = File("scratch.db");
    const std::string valid =
        DatabaseBytes(scratch,
                      "PRAGMA application_id = 1414682955; PRAGMA user_version = 1;"
                      "CREATE TABLE settings(key TEXT PRIMARY KEY NOT NULL, kind INTEGER NOT NULL, "
                      "value) WITHOUT ROWID;"
                      "INSERT INTO settings VALUES('Currency', 0, 9000);");
    std::string headerThenGarbage = valid.substr(0, 100) + RandomBytes(valid.size() - 100, 3);
    std::string damagedTable = valid;  // page 2 holds the settings table
    for (size_t i = 4096; i < damagedTable.size(); ++i) damagedTable[i] = static_cast<char>(0xA5);

    const std::vector<std::pair<std::string, std::string>> table = {
        {"a text file", "Currency=4000\nSetir=Tilt\n"},
        {"a database header over garbage", headerThenGarbage},
        {"a damaged settings table", damagedTable},
        {"another program's database",
         DatabaseBytes(
             scratch,
             "CREATE TABLE scores(name TEXT, points INTEGER); INSERT INTO scores VALUES('a', 1);")},
        {"a store of a newer version",
         DatabaseBytes(scratch,
                       "PRAGMA application_id = 1414682955; PRAGMA user_version = 2;"
                       "CREATE TABLE settings(key TEXT PRIMARY KEY NOT NULL, kind INTEGER NOT "
                       "NULL, value) WITHOUT ROWID;")},
        {"a settings table of another layout",
         DatabaseBytes(scratch,
                       "PRAGMA application_id = 1414682955; PRAGMA user_version = 1;"
                       "CREATE TABLE settings(name TEXT, number REAL);")},
    };
    for (const auto& [what, bytes] : table) {
        SCOPED_TRACE(what);
        ExpectKeptAsideAndReplaced(bytes);
        for (const auto& f : FilesStartingWith(dir, "settings.db")) std::filesystem::remove(f);
        log.sink().Clear();
    }
}

TEST_F(SettingsStoreDamage, TwoDamagedFilesInOneSecondAreBothKept) {
    const std::string first = RandomBytes(5000, 1);
    const std::string second = RandomBytes(6000, 2);
    WriteBytes(File(), first);
    { SettingsStore store(File()); }
    WriteBytes(File(), second);
    { SettingsStore store(File()); }
    const auto aside = FilesStartingWith(dir, "settings.db.broken-");
    ASSERT_EQ(aside.size(), 2u);
    std::vector<std::string> contents = {ReadBytes(aside[0]), ReadBytes(aside[1])};
    std::sort(contents.begin(), contents.end(),
              [](auto& a, auto& b) { return a.size() < b.size(); });
    EXPECT_EQ(contents[0], first);
    EXPECT_EQ(contents[1], second);
    EXPECT_EQ(log.Count(LogLevel::Error), 2);
}

TEST_F(SettingsStoreDamage, AnUnreadableRowIsReportedLeftInTheFileAndTheRestLoads) {
    {
        SettingsStore store(File());
        store.SetInt("Currency", 9000);
        store.SetString("Setir", "Tilt");
    }
    sqlite3* db = nullptr;
    sqlite3_open(File().c_str(), &db);
    ASSERT_EQ(sqlite3_exec(db, "INSERT INTO settings VALUES('Car1', 0, 'three')", nullptr, nullptr,
                           nullptr),
              SQLITE_OK);
    sqlite3_close(db);

    SettingsStore store(File());
    ASSERT_TRUE(store.persistent());
    EXPECT_EQ(store.GetInt("Currency"), 9000);
    EXPECT_EQ(store.GetString("Setir"), "Tilt");
    EXPECT_FALSE(store.HasKey("Car1"));
    EXPECT_EQ(log.Count(LogLevel::Error), 1);
    EXPECT_TRUE(log.Contains("'Car1'"));
    EXPECT_TRUE(FilesStartingWith(dir, "settings.db.broken-").empty());
    store.Close();

    sqlite3_open(File().c_str(), &db);
    int rows = 0;
    sqlite3_exec(
        db, "SELECT 1 FROM settings WHERE key = 'Car1'",
        [](void* n, int, char**, char**) { return ++*static_cast<int*>(n), 0; }, &rows, nullptr);
    sqlite3_close(db);
    EXPECT_EQ(rows, 1);
}

class SettingsStoreUnwritable : public TempDirTest {};

TEST_F(SettingsStoreUnwritable, AFolderThatIsAFileGivesAnErrorAndAStoreInMemory) {
    WriteBytes(dir / "not-a-folder", "x");
    const std::string path = (dir / "not-a-folder" / "settings.db").string();
    SettingsStore store;
    EXPECT_FALSE(store.Open(path));
    EXPECT_FALSE(store.persistent());
    EXPECT_EQ(log.Count(LogLevel::Error), 1);
    EXPECT_TRUE(log.Contains("'" + path + "'"));
    EXPECT_TRUE(log.Contains("in memory only"));
    store.SetInt("Currency", 4000);
    EXPECT_EQ(store.GetInt("Currency"), 4000);
    EXPECT_EQ(ReadBytes(dir / "not-a-folder"), "x");
}

TEST_F(SettingsStoreUnwritable, AReadOnlyFolderGivesAnErrorAndAStoreInMemory) {
    const std::filesystem::path locked = dir / "locked";
    std::filesystem::create_directory(locked);
    chmod(locked.c_str(), 0555);
    const std::string failure = RunUnprivileged([&]() -> std::string {
        ScopedLogCapture childLog;
        const std::string path = (locked / "settings.db").string();
        SettingsStore store;
        if (store.Open(path)) return "opened a file in a read-only folder";
        if (childLog.Count(LogLevel::Error) != 1) return "expected one error line";
        if (!childLog.Contains("'" + path + "'")) return "the error does not name the file";
        store.SetString("Setir", "Tilt");
        if (store.GetString("Setir") != "Tilt") return "the in-memory store lost a write";
        if (!std::filesystem::is_empty(locked)) return "something was written into the folder";
        return {};
    });
    EXPECT_EQ(failure, "");
}

// A store file the game may read but not write: its values are served, nothing is lost or moved.
TEST_F(SettingsStoreUnwritable, AReadOnlyFileIsReadButNotTouched) {
    {
        SettingsStore store(File());
        store.SetInt("Currency", 12345);
        store.SetString("Origin", "Tiga");
    }
    chmod(File().c_str(), 0444);
    const std::string bytes = ReadBytes(File());
    const std::string failure = RunUnprivileged([&]() -> std::string {
        ScopedLogCapture childLog;
        SettingsStore store;
        if (store.Open(File())) return "a read-only file was opened for writing";
        if (childLog.Count(LogLevel::Error) != 1) return "expected one error line";
        if (!childLog.Contains("read-only")) return "the error does not say why";
        if (store.GetInt("Currency") != 12345 || store.GetString("Origin") != "Tiga")
            return "the saved values were not loaded";
        store.SetInt("Currency", 1);
        return {};
    });
    EXPECT_EQ(failure, "");
    EXPECT_EQ(ReadBytes(File()), bytes);
    EXPECT_TRUE(FilesStartingWith(dir, "settings.db.broken-").empty());
}

TEST_F(SettingsStoreUnwritable, AnEmptyPathGivesAnErrorAndAStoreInMemory) {
    SettingsStore store;
    EXPECT_FALSE(store.Open(""));
    EXPECT_EQ(log.Count(LogLevel::Error), 1);
    store.SetFloat("AirSus0", 0.25f);
    EXPECT_EQ(store.GetFloat("AirSus0"), 0.25f);
}

}  // namespace
