// The store's change log: a write that returned survives a kill the next instant, whether or not
// the store's thread had copied it into SQLite; a change cut short is dropped, never applied in
// part; reads see every write while the thread copies in the background; a second game on the
// same file, a full disk and closing keep every change.
#include <signal.h>
#include <sqlite3.h>

#include <chrono>
#include <cmath>
#include <cstring>
#include <limits>
#include <thread>

#include "engine/store/SettingsStore.h"
#include "engine/store/detail/IntentRecord.h"
#include "tests/engine/store/StoreTestSupport.h"

using namespace eng;
using storetest::FilesStartingWith;
using storetest::FolderContents;
using storetest::ReadBytes;
using storetest::RunInChild;
using storetest::TempDirTest;
using storetest::WriteBytes;

namespace {

// Change number `i` of a long run of play: money on every change, cities' names, tuning, buses
// sold, now and then a full reset, and the awkward values.
void Change(SettingsStore& store, int i) {
    if (i % 1500 == 1499) {
        store.DeleteAll();
    } else if (i % 13 == 7) {
        store.DeleteKey("Kota" + std::to_string((i / 13) % 9));
    } else if (i % 5 == 2) {
        store.SetString(
            "Kota" + std::to_string(i % 9),
            "Kota nomor " + std::to_string(i) + std::string(static_cast<size_t>(i % 90), 'x'));
    } else if (i % 7 == 3) {
        store.SetFloat("Camber" + std::to_string(i % 4),
                       -0.5f + static_cast<float>(i % 100) / 64.0f);
    } else if (i == 4) {
        store.SetFloat("NotANumber", std::numeric_limits<float>::quiet_NaN());
        return;
    } else if (i == 6) {
        store.SetString("", std::string("a\0b", 3));
        return;
    }
    store.SetInt("Uang", i == 1 ? std::numeric_limits<int32_t>::min() : 1000 + i);
}

std::string Describe(const SettingValue& v) {
    if (const auto* i = std::get_if<int32_t>(&v)) return "int " + std::to_string(*i);
    if (const auto* f = std::get_if<float>(&v))
        return std::isnan(*f) ? "float nan" : "float " + std::to_string(*f);
    return "string " + std::get<std::string>(v);
}

// Every key with its kind and value, sorted.
std::vector<std::string> Contents(const SettingsStore& store) {
    std::vector<std::string> out;
    for (const std::string& key : store.Keys())
        out.push_back(key + " = " + Describe(*store.Find(key)));
    return out;
}

// The same, read from the SQLite file itself.
std::vector<std::string> FileContents(const std::string& path) {
    std::vector<std::string> out;
    sqlite3* db = nullptr;
    if (sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READONLY, nullptr) != SQLITE_OK) {
        sqlite3_close(db);
        return {"cannot open"};
    }
    sqlite3_stmt* s = nullptr;
    sqlite3_prepare_v2(db, "SELECT key, kind, value FROM settings ORDER BY key", -1, &s, nullptr);
    while (s != nullptr && sqlite3_step(s) == SQLITE_ROW) {
        const std::string key(reinterpret_cast<const char*>(sqlite3_column_text(s, 0)),
                              static_cast<size_t>(sqlite3_column_bytes(s, 0)));
        SettingValue v;
        switch (sqlite3_column_int(s, 1)) {
            case 0:
                v = sqlite3_column_int(s, 2);
                break;
            case 1:
                v = sqlite3_column_type(s, 2) == SQLITE_NULL
                        ? std::numeric_limits<float>::quiet_NaN()
                        : static_cast<float>(sqlite3_column_double(s, 2));
                break;
            default:
                v = std::string(reinterpret_cast<const char*>(sqlite3_column_text(s, 2)),
                                static_cast<size_t>(sqlite3_column_bytes(s, 2)));
        }
        out.push_back(key + " = " + Describe(v));
    }
    sqlite3_finalize(s);
    sqlite3_close(db);
    return out;
}

int32_t FileMoney(const std::string& path) {
    sqlite3* db = nullptr;
    int32_t money = -1;
    if (sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK) {
        sqlite3_stmt* s = nullptr;
        sqlite3_prepare_v2(db, "SELECT value FROM settings WHERE key = 'Uang'", -1, &s, nullptr);
        if (s != nullptr && sqlite3_step(s) == SQLITE_ROW) money = sqlite3_column_int(s, 0);
        sqlite3_finalize(s);
    }
    sqlite3_close(db);
    return money;
}

// Runs changes [first, first + count) in a child that kills itself the instant the last returns.
void RunAndKill(const std::string& path, int first, int count) {
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        SettingsStore store(path);
        if (!store.persistent()) _exit(1);
        for (int i = first; i < first + count; ++i) Change(store, i);
        raise(SIGKILL);
        _exit(2);
    }
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFSIGNALED(status)) << "the writer ended by itself";
}

class SettingsStoreLog : public TempDirTest {
  protected:
    std::string LogFile(char which = 'a') const {
        return File(std::string("settings.db-intent-") + which);
    }
};

TEST_F(SettingsStoreLog, EveryReturnedWriteSurvivesAKillTheNextInstant) {
    SettingsStore expected;  // the same changes, in memory
    int next = 0;
    // Kills after the first write, within one batch, and after thousands, when the log's files
    // have taken turns and a full reset lies behind.
    for (const int count : {1, 2, 9, 300, 4000, 9000}) {
        SCOPED_TRACE("kill after " + std::to_string(count) + " writes");
        RunAndKill(File(), next, count);
        for (int i = next; i < next + count; ++i) Change(expected, i);
        next += count;
        ASSERT_TRUE(std::filesystem::exists(LogFile()));

        // Read without writing first: the values come from the file and the log together.
        const auto before = FolderContents(dir);
        {
            SettingsStore reader;
            ASSERT_TRUE(reader.OpenReadOnly(File()));
            EXPECT_EQ(Contents(reader), Contents(expected));
        }
        EXPECT_EQ(FolderContents(dir), before);

        // Opening for writing saves the log into SQLite before anything is read.
        SettingsStore store;
        ASSERT_TRUE(store.Open(File()));
        EXPECT_EQ(FileContents(File()), Contents(expected));
        EXPECT_EQ(Contents(store), Contents(expected));
    }
    // A clean close leaves the SQLite file alone, holding everything.
    EXPECT_EQ(FilesStartingWith(dir, "settings.db"), std::vector<std::filesystem::path>{File()});
    EXPECT_EQ(FileContents(File()), Contents(expected));
    EXPECT_EQ(log.sink().entries().size(), 0u) << log.sink().entries()[0].text;
}

// The last record of a log that a power cut or a full disk left damaged: it is dropped with one
// line, the changes before it are kept, and new changes follow the kept ones.
TEST_F(SettingsStoreLog, ADamagedLastRecordIsDroppedWithOneLine) {
    struct Case {
        const char* what;
        const char* line;
        std::function<void(const std::string& logA, const std::string& logB, uint64_t next)> damage;
    };
    const SettingValue rich = int32_t{999999};
    auto record = [&](uint64_t sequence) {
        std::string bytes;
        IntentRecord::Encode(sequence, IntentRecord::Op::Set, "Uang", &rich, bytes);
        return bytes;
    };
    const std::vector<Case> cases = {
        {"half a record", "cut short",
         [&](const std::string& a, const std::string&, uint64_t next) {
             const std::string r = record(next);
             WriteBytes(a, ReadBytes(a) + r.substr(0, r.size() / 2));
         }},
        {"a whole record with one byte changed", "cut short",
         [&](const std::string& a, const std::string&, uint64_t next) {
             std::string r = record(next);
             r[r.size() - 2] ^= 0x20;
             WriteBytes(a, ReadBytes(a) + r);
         }},
        {"a record that does not follow the others", "after a lost change",
         [&](const std::string&, const std::string& b, uint64_t next) {
             WriteBytes(b, record(next + 1));
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        for (const auto& f : FilesStartingWith(dir, "settings.db")) std::filesystem::remove(f);
        log.sink().Clear();
        SettingsStore expected;
        RunAndKill(File(), 0, 40);
        for (int i = 0; i < 40; ++i) Change(expected, i);

        std::vector<IntentRecord> records;
        IntentRecord::DecodeAll(ReadBytes(LogFile('a')), records);
        ASSERT_GE(records.size(), 40u);  // money on every change, and more
        c.damage(LogFile('a'), LogFile('b'), records.back().sequence + 1);

        {
            SettingsStore reader;
            ASSERT_TRUE(reader.OpenReadOnly(File()));
            EXPECT_EQ(Contents(reader), Contents(expected));
        }
        SettingsStore store;
        ASSERT_TRUE(store.Open(File()));
        EXPECT_EQ(Contents(store), Contents(expected));
        EXPECT_EQ(FileContents(File()), Contents(expected));
        // One line for the read-only look, one for the open; nothing else.
        ASSERT_EQ(log.sink().entries().size(), 2u);
        for (const auto& e : log.sink().entries()) {
            EXPECT_EQ(e.level, LogLevel::Warning);
            EXPECT_NE(e.text.find(c.line), std::string::npos) << e.text;
            EXPECT_NE(e.text.find("settings.db-intent-"), std::string::npos) << e.text;
        }
        store.Close();

        // The damage was cut off: the next life's changes are found after it, without a word.
        log.sink().Clear();
        RunAndKill(File(), 40, 25);
        for (int i = 40; i < 65; ++i) Change(expected, i);
        SettingsStore after(File());
        EXPECT_EQ(Contents(after), Contents(expected));
        EXPECT_EQ(log.sink().entries().size(), 0u);
    }
}

// The game reads back every write at once while the store's thread copies the log into the file
// behind it, in order, without ever showing the file a change before an older one.
TEST_F(SettingsStoreLog, ReadsSeeEveryWriteWhileTheThreadSavesInTheBackground) {
    SettingsStore store(File());
    ASSERT_TRUE(store.persistent());
    const std::string city(300, 'k');  // long records make the log's files take turns often
    int32_t lastInFile = -1;           // none yet
    for (int32_t money = 1; money <= 20000; ++money) {
        store.SetInt("Uang", money);
        store.SetString("Kota" + std::to_string(money % 8), city + std::to_string(money));
        ASSERT_EQ(store.GetInt("Uang"), money);
        ASSERT_EQ(store.GetString("Kota" + std::to_string(money % 8)),
                  city + std::to_string(money));
        ASSERT_TRUE(store.HasKey("Uang"));
        if (money % 2000 != 0) continue;
        // The file catches up while the store stays open, and never goes back.
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
        int32_t inFile = FileMoney(File());
        while (inFile < money && std::chrono::steady_clock::now() < deadline) {
            ASSERT_GE(inFile, lastInFile);
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
            inFile = FileMoney(File());
        }
        ASSERT_EQ(inFile, money) << "the store's thread did not save the writes";
        lastInFile = inFile;
    }
    store.Close();
    EXPECT_EQ(FileMoney(File()), 20000);
    EXPECT_EQ(FilesStartingWith(dir, "settings.db-intent").size(), 0u);
    EXPECT_EQ(log.Count(LogLevel::Error), 0);
}

// A second game on the same file cannot share the first one's log: it saves directly, and the
// changes of both are kept.
TEST_F(SettingsStoreLog, ASecondGameOnTheSameFileSavesDirectly) {
    SettingsStore first(File());
    first.SetInt("Uang", 100);
    SettingsStore second(File());
    ASSERT_TRUE(second.persistent());
    EXPECT_EQ(log.Count(LogLevel::Info), 1);
    EXPECT_TRUE(log.Contains("another running game"));
    second.SetString("Setir", "Tilt");
    first.SetInt("Car1", 3);
    first.Close();
    second.Close();
    SettingsStore after(File());
    EXPECT_EQ(after.GetInt("Uang"), 100);
    EXPECT_EQ(after.GetInt("Car1"), 3);
    EXPECT_EQ(after.GetString("Setir"), "Tilt");
    EXPECT_EQ(log.Count(LogLevel::Error), 0);
}

// A disk too full for SQLite but not for the log: the thread reports it once, and the changes
// wait in the log, through closing, until a later start saves them.
TEST_F(SettingsStoreLog, ChangesTheFileCannotTakeWaitInTheLogForTheNextStart) {
    { SettingsStore created(File()); }
    const std::string failure = RunInChild([&]() -> std::string {
        ScopedLogCapture childLog;
        SettingsStore store(File());
        if (!store.persistent()) return "the store did not open";
        storetest::LimitFileSize(4000);  // room for the log's records, not for a journal page
        for (int32_t money = 1; money <= 20; ++money) store.SetInt("Uang", money);
        store.SetString("Setir", "Tilt");
        if (store.unsavedCount() != 0) return "a write to the log failed";
        store.Close();
        storetest::LimitFileSize(RLIM_INFINITY);
        if (childLog.Count(LogLevel::Error) != 2) return "expected the failure and the keeping";
        if (!childLog.Contains("cannot save changes in")) return "the failure was not reported";
        if (!childLog.Contains("saved when the game starts again"))
            return "the keeping was not said";
        return {};
    });
    EXPECT_EQ(failure, "");
    EXPECT_TRUE(std::filesystem::exists(LogFile()));
    SettingsStore after(File());
    EXPECT_EQ(after.GetInt("Uang"), 20);
    EXPECT_EQ(after.GetString("Setir"), "Tilt");
    EXPECT_EQ(FileMoney(File()), 20);
    EXPECT_EQ(log.Count(LogLevel::Error), 0);
}

}  // namespace
