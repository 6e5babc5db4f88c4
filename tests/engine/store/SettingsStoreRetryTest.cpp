// Writes that fail (a full disk) keep the change in memory and save it at the next chance, so that
// it is still there after a restart. A child process with a file-size limit plays the full disk.
#include <signal.h>

#include "engine/store/SettingsStore.h"
#include "tests/engine/store/StoreTestSupport.h"

using namespace eng;
using storetest::LimitFileSize;
using storetest::RunInChild;
using storetest::TempDirTest;

namespace {

class SettingsStoreRetry : public TempDirTest {
  protected:
    void SetUp() override {
        TempDirTest::SetUp();
        SettingsStore store(File());
        store.SetInt("Uang", 100);
        store.SetInt("Car1", 3);
        store.SetString("Gone", "soon");
    }
};

// Money and a purchase written while the disk is full come back after a restart, saved by the
// next write once there is room again.
TEST_F(SettingsStoreRetry, ChangesMadeWhileTheDiskIsFullAreSavedByTheNextWrite) {
    const std::string failure = RunInChild([&]() -> std::string {
        ScopedLogCapture childLog;
        SettingsStore store(File());
        if (!store.persistent()) return "the store did not open";
        LimitFileSize(1);
        store.SetInt("Uang", 250);
        store.SetInt("Car3", 3);
        store.DeleteKey("Gone");
        store.SetInt("Uang", 200);
        if (store.GetInt("Uang") != 200 || store.GetInt("Car3") != 3 || store.HasKey("Gone"))
            return "a change was lost in memory";
        if (store.unsavedCount() != 3) return "expected three unsaved keys";
        if (childLog.Count(LogLevel::Error) != 1) return "expected one error line for the run";
        if (!childLog.Contains("'Uang'")) return "the error does not name the key";
        LimitFileSize(RLIM_INFINITY);
        store.SetString("Setir", "Tilt");
        if (store.unsavedCount() != 0) return "the waiting changes were not saved";
        if (childLog.Count(LogLevel::Error) != 1) return "the successful write logged an error";
        raise(SIGKILL);  // no Close: the changes must already be in the file
        return "not killed";
    });
    EXPECT_EQ(failure, "the check crashed");

    SettingsStore after(File());
    EXPECT_EQ(after.GetInt("Uang"), 200);
    EXPECT_EQ(after.GetInt("Car1"), 3);
    EXPECT_EQ(after.GetInt("Car3"), 3);
    EXPECT_EQ(after.GetString("Setir"), "Tilt");
    EXPECT_FALSE(after.HasKey("Gone"));
}

// The full reset while the disk is full: it is saved when the store closes, with the writes made
// after it, and never undoes them.
TEST_F(SettingsStoreRetry, AResetMadeWhileTheDiskIsFullIsSavedAtClose) {
    const std::string failure = RunInChild([&]() -> std::string {
        ScopedLogCapture childLog;
        SettingsStore store(File());
        LimitFileSize(1);
        store.DeleteAll();
        store.SetInt("Uang", 4000);
        if (store.Keys() != std::vector<std::string>{"Uang"}) return "the reset was lost in memory";
        if (store.unsavedCount() != 2) return "expected the reset and one key unsaved";
        LimitFileSize(RLIM_INFINITY);
        store.Close();
        if (store.unsavedCount() != 0) return "Close did not save the waiting changes";
        if (childLog.Count(LogLevel::Error) != 1) return "expected one error line";
        return {};
    });
    EXPECT_EQ(failure, "");

    SettingsStore after(File());
    EXPECT_EQ(after.Keys(), std::vector<std::string>{"Uang"});
    EXPECT_EQ(after.GetInt("Uang"), 4000);
}

// A disk still full when the game closes: the loss is reported, and the file keeps what was saved.
TEST_F(SettingsStoreRetry, ChangesThatCannotBeSavedByCloseAreReported) {
    const std::string failure = RunInChild([&]() -> std::string {
        ScopedLogCapture childLog;
        {
            SettingsStore store(File());
            LimitFileSize(1);
            store.SetInt("Uang", 5);
        }
        if (childLog.Count(LogLevel::Error) != 2) return "expected the failure and the loss";
        if (!childLog.Contains("1 change could not be saved")) return "the loss was not reported";
        return {};
    });
    EXPECT_EQ(failure, "");
    SettingsStore after(File());
    EXPECT_EQ(after.GetInt("Uang"), 100);
    EXPECT_EQ(after.GetString("Gone"), "soon");
}

}  // namespace
