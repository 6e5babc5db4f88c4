// Files the store cannot use: damaged or foreign files are kept aside byte for byte and replaced
// by an empty store; files or folders it cannot write leave the store working in memory.
#include <signal.h>
#include <sqlite3.h>

#include <random>

#include "engine/store/SettingsStore.h"
#include "tests/engine/store/StoreTestSupport.h"

using namespace eng;
using storetest::FilesStartingWith;
using storetest::ReadBytes;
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
    // Read after the close, when SQLite has finished with the file and the bytes on disk are
    // complete.
    std::string bytes = ReadBytes(path);
    // The caller may build several databases at the same path; a leftover file would make the next
    // CREATE TABLE of the same name fail. It also keeps the scratch file out of the test folder.
    std::filesystem::remove(path);
    return bytes;
}

// The same seed gives the same bytes on every run, because the standard fixes the output of
// mt19937, so a failure can be repeated. Each draw keeps only its low 8 bits.
std::string RandomBytes(size_t n, unsigned seed) {
    std::mt19937 rng(seed);
    std::string bytes(n, '\0');
    for (char& c : bytes) c = static_cast<char>(rng());
    return bytes;
}

// The helper needs a folder without earlier kept copies and an empty log, since it expects exactly
// one of each afterwards. A test that calls it more than once has to clear both in between.
class SettingsStoreDamage : public TempDirTest {
  protected:
    // Opens the store on `bytes` and checks the file went aside unchanged with one error line.
    void ExpectKeptAsideAndReplaced(const std::string& bytes) {
        WriteBytes(File(), bytes);
        SettingsStore store(File());
        ASSERT_TRUE(store.persistent());
        EXPECT_EQ(store.size(), 0u);

        const auto aside = FilesStartingWith(dir, "settings.db.broken-");
        // A failed ASSERT leaves only this helper, not the calling test; it stops here so that
        // aside[0] is not read from an empty list.
        ASSERT_EQ(aside.size(), 1u);
        EXPECT_EQ(ReadBytes(aside[0]), bytes);
        EXPECT_EQ(log.Count(LogLevel::Error), 1);
        // Counts entries of every level, so the single error must be the only thing logged, with
        // no extra warning or notice beside it.
        EXPECT_EQ(log.sink().entries().size(), 1u);
        EXPECT_TRUE(log.Contains("'" + File() + "'"));
        EXPECT_TRUE(log.Contains("'" + aside[0].string() + "'"));

        // The new store works and persists; the damaged copy is left alone.
        store.SetInt("Currency", 4000);
        // Closed before the file is opened again, so the value read below has to come from disk
        // and not from this object.
        store.Close();
        SettingsStore reopened(File());
        EXPECT_EQ(reopened.GetInt("Currency"), 4000);
        // Still one: opening the replacement file must not report anything, which shows that it is
        // a proper store.
        EXPECT_EQ(log.Count(LogLevel::Error), 1);
        EXPECT_EQ(ReadBytes(aside[0]), bytes);
    }
};

TEST_F(SettingsStoreDamage, GarbageBytesAreKeptAsideAndAFreshStoreStarts) {
    ExpectKeptAsideAndReplaced(RandomBytes(8192, 7));
}

// The first three cases are not usable as databases or have broken content. The last three are
// sound databases that must be refused all the same: one holds a different table, one has
// user_version 2 instead of 1, and one has the right table name with other columns.
TEST_F(SettingsStoreDamage, DamagedOrForeignFilesAreKeptAside) {
    const std::string scratch = File("scratch.db");
    const std::string valid =
        DatabaseBytes(scratch,
                      "PRAGMA application_id = 1414682955; PRAGMA user_version = 1;"
                      "CREATE TABLE settings(key TEXT PRIMARY KEY NOT NULL, kind INTEGER NOT NULL, "
                      "value) WITHOUT ROWID;"
                      "INSERT INTO settings VALUES('Currency', 0, 9000);");
    // The first 100 bytes are the SQLite file header. Keeping them and the total size gives a file
    // that looks like a database until the schema behind the header is read.
    std::string headerThenGarbage = valid.substr(0, 100) + RandomBytes(valid.size() - 100, 3);
    std::string damagedTable = valid;  // page 2 holds the settings table
    // Pages are numbered from 1, so with pages of 4096 bytes page 2 starts at offset 4096. Page 1,
    // with the header and the schema, stays intact, and the damage shows only when the table's own
    // rows are read.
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
        // The prefix matches the new store, any journal files beside it and the kept copy. If the
        // copy stayed, the next case would find two files where the helper expects one.
        for (const auto& f : FilesStartingWith(dir, "settings.db")) std::filesystem::remove(f);
        log.sink().Clear();
    }
}

TEST_F(SettingsStoreDamage, TwoDamagedFilesInOneSecondAreBothKept) {
    // The sizes differ on purpose: the sort below orders the kept copies by length, so the test
    // need not know which file name belongs to which damage.
    const std::string first = RandomBytes(5000, 1);
    const std::string second = RandomBytes(6000, 2);
    WriteBytes(File(), first);
    { SettingsStore store(File()); }
    // Overwrites the fresh store that the first open left at this path, so the second open meets
    // damage again.
    WriteBytes(File(), second);
    { SettingsStore store(File()); }
    const auto aside = FilesStartingWith(dir, "settings.db.broken-");
    // Moving the second file aside must not replace the first copy, even when both moves happen
    // within the same second.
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
        // The block closes the store before the plain SQLite connection below edits the same file.
        SettingsStore store(File());
        store.SetInt("Currency", 9000);
        store.SetString("Setir", "Tilt");
    }
    sqlite3* db = nullptr;
    sqlite3_open(File().c_str(), &db);
    // The value column has no declared type in the layout used here, so SQLite accepts the text
    // 'three' beside kind 0, which the other rows written by SQL pair with a number. The row is
    // valid to SQLite but not to the store.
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
    // One bad row does not make the whole file damaged, so nothing may be moved aside.
    EXPECT_TRUE(FilesStartingWith(dir, "settings.db.broken-").empty());
    store.Close();

    sqlite3_open(File().c_str(), &db);
    int rows = 0;
    // SQLite calls the lambda once for each matching row. It adds one to rows through the void
    // pointer and then returns 0, because any other result would abort the query.
    sqlite3_exec(
        db, "SELECT 1 FROM settings WHERE key = 'Car1'",
        [](void* n, int, char**, char**) { return ++*static_cast<int*>(n), 0; }, &rows, nullptr);
    sqlite3_close(db);
    EXPECT_EQ(rows, 1);
}

// A file a newer SQLite wrote (its schema format number beyond what this one reads) may well be a
// good store of a newer game: it is neither moved nor written, and the game runs on in memory.
TEST_F(SettingsStoreDamage, AFileOfANewerFormatIsLeftInPlaceAndNeverWritten) {
    std::string bytes =
        DatabaseBytes(File("scratch.db"),
                      "PRAGMA application_id = 1414682955; PRAGMA user_version = 1;"
                      "CREATE TABLE settings(key TEXT PRIMARY KEY NOT NULL, kind INTEGER NOT NULL, "
                      "value) WITHOUT ROWID;"
                      "INSERT INTO settings VALUES('Currency', 0, 9000);");
    // SQLite knows formats 1 to 4, so the low byte alone is enough: setting it to 9 makes the
    // number 9 and leaves the rest of the file sound.
    bytes[47] = 9;  // the schema format number, bytes 44..47 of the header, big-endian
    WriteBytes(File(), bytes);
    // The second run shows that the first left the file in a state that is refused in the same
    // way. The log is not cleared between them, so the error count is 1 and then 2.
    for (int run = 0; run < 2; ++run) {
        SettingsStore store(File());
        EXPECT_FALSE(store.persistent()) << "run " << run;
        EXPECT_EQ(log.Count(LogLevel::Error), run + 1);
        EXPECT_TRUE(log.Contains("unsupported file format"));
        EXPECT_TRUE(log.Contains("left untouched"));
        store.SetInt("Currency", 4000);  // the game goes on, in memory
        EXPECT_EQ(store.GetInt("Currency"), 4000);
        store.Close();
        // Compared after Close, so a write delayed until closing would be noticed too.
        EXPECT_EQ(ReadBytes(File()), bytes) << "run " << run;
        EXPECT_TRUE(FilesStartingWith(dir, "settings.db.broken-").empty());
    }
}

class SettingsStoreUnwritable : public TempDirTest {};

TEST_F(SettingsStoreUnwritable, AFolderThatIsAFileGivesAnErrorAndAStoreInMemory) {
    // A plain file stands where the path needs a folder, so the open fails for any user, even one
    // whom file modes do not stop.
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
    EXPECT_UNPRIVILEGED_CHECK_PASSES([&]() -> std::string {
        // A privileged user such as root passes the mode bits, and the check would then prove
        // nothing. The lambda answers by text: empty when everything held, otherwise the reason it
        // failed or was skipped.
        if (access(locked.c_str(), W_OK) == 0) return "skip: file modes do not stop this user";
        ScopedLogCapture childLog;
        const std::string path = (locked / "settings.db").string();
        SettingsStore store;
        if (store.Open(path)) return "opened a file in a read-only folder";
        if (childLog.Count(LogLevel::Error) != 1) return "expected one error line";
        if (!childLog.Contains("'" + path + "'")) return "the error does not name the file";
        store.SetString("Setir", "Tilt");
        if (store.GetString("Setir") != "Tilt") return "the in-memory store lost a write";
        // Catches a partly created database or journal that a failed open might leave behind.
        if (!std::filesystem::is_empty(locked)) return "something was written into the folder";
        return {};
    });
}

// How a store file may be found on disk: closed cleanly, or left with its journal by a game that
// was killed (with or without SQLite's index of the journal beside it).
enum class Leftover { None, Journal, JournalWithoutIndex };

// Writes Currency 12345 and Origin "Tiga" into `path`, leaving the files as `leftover` says.
void WriteSavedStore(const std::string& path, Leftover leftover) {
    // The store is closed by its destructor on return, which is what makes this the clean case.
    if (leftover == Leftover::None) {
        SettingsStore store(path);
        store.SetInt("Currency", 12345);
        store.SetString("Origin", "Tiga");
        return;
    }
    // The writes happen in a child process so that it can die with the store open. SIGKILL cannot
    // be caught, so no destructor runs, SQLite never folds the journal into the main file, and the
    // child never returns into the test.
    const pid_t child = fork();
    if (child == 0) {
        SettingsStore store(path);
        store.SetInt("Currency", 12345);
        store.SetString("Origin", "Tiga");
        raise(SIGKILL);
    }
    int status = 0;
    // Waits until the child is gone, so its writes are done and its file locks released before the
    // files are looked at.
    waitpid(child, &status, 0);
    // Proves that the kill really left a journal; without it the journal cases would quietly
    // repeat the clean one.
    ASSERT_TRUE(std::filesystem::exists(path + "-wal"));
    // The index holds no data of its own and SQLite can rebuild it from the journal, so both
    // values are still recoverable.
    if (leftover == Leftover::JournalWithoutIndex) std::filesystem::remove(path + "-shm");
}

struct LeftoverCase {
    const char* what;
    Leftover leftover;
};
// The order matters: AStoreInAReadOnlyFolderIsRead picks these entries by index.
const LeftoverCase kLeftovers[] = {
    {"a store closed cleanly", Leftover::None},
    {"a store left with its journal", Leftover::Journal},
    {"a store left with its journal but no index", Leftover::JournalWithoutIndex},
};

// The store's own read-only open reads every value, touches no file, and keeps changes in memory.
TEST_F(SettingsStoreUnwritable, AReadOnlyOpenReadsEverythingAndTouchesNothing) {
    for (const auto& c : kLeftovers) {
        SCOPED_TRACE(c.what);
        WriteSavedStore(File(), c.leftover);
        // Taken before the open and compared after Close, so a changed byte, a new journal file or
        // a removed one would all show.
        const auto before = storetest::FolderContents(dir);
        SettingsStore store;
        EXPECT_TRUE(store.OpenReadOnly(File()));
        EXPECT_TRUE(store.readOnly());
        // The two flags answer different questions: the file was read, but changes made from here
        // on are not saved.
        EXPECT_FALSE(store.persistent());
        EXPECT_EQ(store.GetInt("Currency"), 12345);
        EXPECT_EQ(store.GetString("Origin"), "Tiga");
        store.SetInt("Currency", 1);
        store.DeleteKey("Origin");
        EXPECT_EQ(store.GetInt("Currency"), 1);
        store.Close();
        EXPECT_EQ(storetest::FolderContents(dir), before);
        EXPECT_EQ(log.Count(LogLevel::Error), 0);
        // Removes the journal and its index as well; left behind, they would sit beside the next
        // case's new database.
        for (const auto& f : FilesStartingWith(dir, "settings.db")) std::filesystem::remove(f);
    }
}

TEST_F(SettingsStoreUnwritable, AReadOnlyOpenOfAMissingFileIsEmptyAndOfADamagedOneFails) {
    SettingsStore store;
    // A missing file counts as an empty store, so the open succeeds, and it must not create the
    // file.
    EXPECT_TRUE(store.OpenReadOnly(File()));
    EXPECT_EQ(store.size(), 0u);
    EXPECT_TRUE(std::filesystem::is_empty(dir));

    const std::string garbage = RandomBytes(8192, 5);
    WriteBytes(File(), garbage);
    // Unlike Open, a read-only open does not move a damaged file aside or replace it: it fails,
    // and the file stays under its own name. The same object is used again, so readOnly() must
    // also fall back to false.
    EXPECT_FALSE(store.OpenReadOnly(File()));
    EXPECT_FALSE(store.readOnly());
    EXPECT_EQ(log.Count(LogLevel::Error), 1);
    EXPECT_TRUE(log.Contains("cannot read '" + File() + "'"));
    EXPECT_EQ(ReadBytes(File()), garbage);
    EXPECT_EQ(FilesStartingWith(dir, "settings.db").size(), 1u);
}

// A store file the game may read but not write: its values are served, nothing is lost or moved,
// and one line says that changes are not kept.
TEST_F(SettingsStoreUnwritable, AReadOnlyFileIsReadButNotTouched) {
    WriteSavedStore(File(), Leftover::None);
    // Only the file is locked. The folder can still be written, so the store could move the file
    // or put others beside it, and the comparison at the end makes sure that it did not.
    chmod(File().c_str(), 0444);
    const auto before = storetest::FolderContents(dir);
    EXPECT_UNPRIVILEGED_CHECK_PASSES([&]() -> std::string {
        if (access(File().c_str(), W_OK) == 0) return "skip: file modes do not stop this user";
        ScopedLogCapture childLog;
        SettingsStore store;
        // Open returns false although the values are loaded, because it could not open for
        // writing. readOnly() is what tells this result from a store that has nothing but memory.
        if (store.Open(File())) return "a read-only file was opened for writing";
        if (!store.readOnly()) return "the store does not say it was read only";
        if (childLog.Count(LogLevel::Error) != 1) return "expected one error line";
        if (!childLog.Contains("read-only")) return "the error does not say why";
        if (!childLog.Contains("kept only until the game closes"))
            return "the error does not say that changes are not kept";
        if (store.GetInt("Currency") != 12345 || store.GetString("Origin") != "Tiga")
            return "the saved values were not loaded";
        store.SetInt("Currency", 1);
        if (store.GetInt("Currency") != 1) return "a change was not kept in memory";
        return {};
    });
    EXPECT_EQ(storetest::FolderContents(dir), before);
}

// A read-only data folder (a read-only mount, or another user's folder) still gives the player
// every saved setting, however the last run left the files. (Journal files the player may write
// are used as they are, so those cases make the files read-only too.)
TEST_F(SettingsStoreUnwritable, AStoreInAReadOnlyFolderIsRead) {
    const std::filesystem::path locked = dir / "locked";
    const std::string path = (locked / "settings.db").string();
    struct Case {
        LeftoverCase leftover;
        bool filesReadOnly;
    };
    // The flag also selects the expected message: the first case must blame the folder, while the
    // others, where both are locked, must blame the file.
    const Case cases[] = {
        {kLeftovers[0], false},
        {kLeftovers[0], true},
        {kLeftovers[1], true},
        {kLeftovers[2], true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.leftover.what) + (c.filesReadOnly ? ", files read-only" : ""));
        std::filesystem::create_directory(locked);
        // Has to run before the folder is locked, since creating the database and its journal
        // needs write permission there.
        WriteSavedStore(path, c.leftover.leftover);
        for (const auto& f : FilesStartingWith(locked, "settings.db"))
            chmod(f.c_str(), c.filesReadOnly ? 0444 : 0666);
        chmod(locked.c_str(), 0555);
        const auto before = storetest::FolderContents(locked);
        EXPECT_UNPRIVILEGED_CHECK_PASSES([&]() -> std::string {
            if (access(locked.c_str(), W_OK) == 0) return "skip: file modes do not stop this user";
            ScopedLogCapture childLog;
            SettingsStore store;
            if (store.Open(path)) return "a file in a read-only folder was opened for writing";
            if (store.GetInt("Currency") != 12345 || store.GetString("Origin") != "Tiga")
                return "the saved values were not loaded";
            if (childLog.Count(LogLevel::Error) != 1) return "expected one error line";
            if (!childLog.Contains(c.filesReadOnly ? "the file is read-only"
                                                   : "the folder is read-only"))
                return "the error does not say why";
            store.SetString("Origin", "Dua");
            if (store.GetString("Origin") != "Dua") return "a change was not kept in memory";
            return {};
        });
        EXPECT_EQ(storetest::FolderContents(locked), before);
        // Deleting files needs write permission on their folder, so it is unlocked before
        // remove_all; the next case then starts from a new folder.
        chmod(locked.c_str(), 0755);
        std::filesystem::remove_all(locked);
    }
}

TEST_F(SettingsStoreUnwritable, AnEmptyPathGivesAnErrorAndAStoreInMemory) {
    SettingsStore store;
    // Open reports failure, yet the object stays usable, so a caller may go on with it without a
    // second setup step.
    EXPECT_FALSE(store.Open(""));
    EXPECT_EQ(log.Count(LogLevel::Error), 1);
    store.SetFloat("AirSus0", 0.25f);
    EXPECT_EQ(store.GetFloat("AirSus0"), 0.25f);
}

}  // namespace
