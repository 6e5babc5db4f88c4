// What a kill -9 may cost: a child writes money changes and bus purchases through the store and
// acknowledges each write through a pipe once it has returned; it is killed at random moments,
// again and again. After every kill the store opens, passes SQLite's own integrity check and
// holds every write acknowledged before the kill.
#include <signal.h>
#include <sqlite3.h>

#include <cstring>
#include <random>
#include <set>

#include "engine/store/SettingsStore.h"
#include "tests/engine/store/StoreTestSupport.h"

using namespace eng;
using storetest::FilesStartingWith;
using storetest::TempDirTest;

namespace {

constexpr int kKills = 500;
constexpr int32_t kCarsPerLife = 20;  // each bought once, so that a lost purchase stays lost

// One acknowledgement: 'U' money, 'C' a bought bus, 'E' the store did not open.
struct Ack {
    char kind;
    int32_t value;
};

[[noreturn]] void WriteUntilKilled(const std::string& path, int life, int ackFd) {
    auto ack = [ackFd](char kind, int32_t value) {
        char bytes[5];
        bytes[0] = kind;
        std::memcpy(bytes + 1, &value, sizeof value);
        if (write(ackFd, bytes, sizeof bytes) != sizeof bytes) _exit(2);
    };
    SettingsStore store(path);
    if (!store.persistent()) {
        ack('E', 0);
        _exit(1);
    }
    int32_t money = store.GetInt("Uang");
    int32_t bought = 0;
    for (int32_t i = 0;; ++i) {
        if (i % 9 == 4 && bought < kCarsPerLife) {
            const int32_t car = life * kCarsPerLife + bought++;
            store.SetInt("Car" + std::to_string(car), 3);
            ack('C', car);
        } else {
            store.SetInt("Uang", ++money);
            ack('U', money);
        }
    }
}

std::vector<Ack> ReadAcks(int fd) {
    std::vector<Ack> acks;
    std::string bytes;
    char buffer[4096];
    ssize_t n;
    while ((n = read(fd, buffer, sizeof buffer)) > 0) bytes.append(buffer, static_cast<size_t>(n));
    for (size_t at = 0; at + 5 <= bytes.size(); at += 5) {
        Ack a{bytes[at], 0};
        std::memcpy(&a.value, bytes.data() + at + 1, sizeof a.value);
        acks.push_back(a);
    }
    return acks;
}

std::string IntegrityCheck(const std::string& path) {
    sqlite3* db = nullptr;
    std::string result;
    if (sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK)
        sqlite3_exec(
            db, "PRAGMA integrity_check",
            [](void* out, int, char** values, char**) {
                *static_cast<std::string*>(out) += values[0] ? values[0] : "NULL";
                return 0;
            },
            &result, nullptr);
    else
        result = sqlite3_errmsg(db);
    sqlite3_close(db);
    return result;
}

class SettingsStoreDurability : public TempDirTest {};

TEST_F(SettingsStoreDurability, EveryAcknowledgedWriteSurvivesAKillAtAnyMoment) {
    std::mt19937 rng(20261225);
    int32_t money = 0;  // what the store held when the child started
    std::set<int32_t> cars;
    int writes = 0;
    { SettingsStore created(File()); }  // the first writer may be killed before it makes one
    for (int kill = 0; kill < kKills; ++kill) {
        SCOPED_TRACE("kill " + std::to_string(kill));
        int fds[2];
        ASSERT_EQ(pipe(fds), 0);
        const pid_t child = fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            close(fds[0]);
            WriteUntilKilled(File(), kill, fds[1]);
        }
        close(fds[1]);
        // Mostly among the first writes, sometimes while the store is still opening; every tenth
        // life runs long enough for the journal to be checkpointed and begun anew meanwhile.
        const unsigned microseconds = kill % 10 == 9 ? 50000 + rng() % 50000 : rng() % 25000;
        usleep(static_cast<useconds_t>(microseconds));
        ::kill(child, SIGKILL);
        const std::vector<Ack> acks = ReadAcks(fds[0]);
        close(fds[0]);
        int status = 0;
        ASSERT_EQ(waitpid(child, &status, 0), child);
        ASSERT_TRUE(WIFSIGNALED(status)) << "the writer ended by itself";

        int32_t acknowledged = money;
        for (const Ack& a : acks) {
            ASSERT_NE(a.kind, 'E') << "the writer could not open the store";
            if (a.kind == 'U') acknowledged = a.value;
            if (a.kind == 'C') cars.insert(a.value);
        }
        writes += static_cast<int>(acks.size());

        ASSERT_EQ(IntegrityCheck(File()), "ok");
        // Every other check reads without writing, so that the journal the next writer finds
        // has grown over several lives (and checkpoints) rather than being folded in each time.
        SettingsStore store;
        if (kill % 2 == 0)
            ASSERT_TRUE(store.Open(File()));
        else
            ASSERT_TRUE(store.OpenReadOnly(File()));
        // The write after the last acknowledged one may have landed before its acknowledgement.
        const int32_t stored = store.GetInt("Uang");
        ASSERT_GE(stored, acknowledged);
        ASSERT_LE(stored, acknowledged + 1);
        for (int32_t car : cars) ASSERT_EQ(store.GetInt("Car" + std::to_string(car)), 3) << car;
        money = stored;
    }
    EXPECT_EQ(log.Count(LogLevel::Error), 0);
    EXPECT_TRUE(FilesStartingWith(dir, "settings.db.broken-").empty());
    EXPECT_GT(writes, kKills * 10) << "the writers were killed before they wrote much";
    RecordProperty("acknowledged_writes", writes);
}

}  // namespace
