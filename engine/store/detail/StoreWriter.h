// Saves the store's changes without making the game wait for SQLite: each change goes to the
// intent log on the game's thread, and a thread of the store's own copies the log into the SQLite
// file in batches (SQLite's checkpoints and syncs happen there). The thread touches only the file
// and the log, and logs its failures; it never calls into the game.
#pragma once
#include <atomic>
#include <memory>
#include <string>
#include <string_view>
#include <thread>

#include "engine/store/SettingValue.h"

namespace eng {

class IntentLog;
class SettingsFile;

class StoreWriter {
  public:
    /// Takes over the opened file and log (whose records, if any, are not in the file yet) and
    /// starts the thread.
    StoreWriter(std::unique_ptr<SettingsFile> file, std::unique_ptr<IntentLog> log);
    /// Finishes, when Finish was not called.
    ~StoreWriter();
    StoreWriter(const StoreWriter&) = delete;
    StoreWriter& operator=(const StoreWriter&) = delete;

    /// Each returns why the change could not be written to the log, or an empty string once it
    /// is there (and so survives the game being killed).
    std::string Set(std::string_view key, const SettingValue& value);
    std::string Delete(std::string_view key);
    std::string DeleteAll();

    /// Waits for the thread to copy every change into the file, stops it, and closes the file.
    /// The log is removed when every change is in the file; otherwise it is kept (with one error
    /// line) for the next start to save. False in that case.
    bool Finish();
    const std::string& path() const { return path_; }

  private:
    enum class Step { Idle, Worked, Failed };
    void Run();
    Step Advance(bool stopping);
    /// Saves the current file's records up to `end` in the SQLite file; false (reported) when
    /// that fails.
    bool Save(uint64_t end);
    void ReportFailure(const std::string& error);
    void Wake();
    /// Builds without threads: saves every change of the log now, on the caller's thread.
    void SaveNow();

    std::string path_;
    std::unique_ptr<SettingsFile> file_;
    std::unique_ptr<IntentLog> log_;
    // The store's thread only.
    int current_ = 0;  // the file it copies from
    uint64_t copied_[2] = {0, 0};
    bool spareDirty_ = false;  // a file that could not be emptied is never offered again
    bool failing_ = false;
    // Shared.
    std::atomic<uint32_t> wake_{0};
    std::atomic<bool> stop_{false};
    std::atomic<bool> saved_{true};
    std::thread thread_;
};

}  // namespace eng
