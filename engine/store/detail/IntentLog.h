// The store's intent log: two short files beside the store that take turns. The game's thread
// appends each change to the active one with a single write(2) before the change's call returns,
// so a kill the next instant loses nothing that returned. The store's thread copies the records
// of a file into SQLite once the game has moved on to the other one, then empties it. The game's
// thread never waits on the store's thread: they share a few atomics and the files, nothing else.
#pragma once
#include <atomic>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/store/detail/IntentRecord.h"

namespace eng {

class IntentLog {
  public:
    /// The two files, named after the store's file.
    static constexpr const char* kSuffixes[2] = {"-intent-a", "-intent-b"};

    struct Opening {
        std::unique_ptr<IntentLog> log;     ///< null when the log cannot be used
        std::vector<IntentRecord> pending;  ///< left by a game that stopped before saving them
        std::string error;                  ///< why the log cannot be used, unless `busy`
        bool busy = false;                  ///< another running game owns the log
    };
    /// Opens (creating) the log of the store at `storePath` for this process alone and reads the
    /// records a stopped game left in it, in order. A record cut short, and anything after it, is
    /// dropped with one warning line and cut off the file.
    static Opening Open(const std::string& storePath);
    /// Appends the records left in the log of the store at `storePath` to `pending`, creating,
    /// changing and locking nothing. The error, empty when every file was read (a missing log
    /// holds no records).
    static std::string Read(const std::string& storePath, std::vector<IntentRecord>& pending);

    ~IntentLog();
    IntentLog(const IntentLog&) = delete;
    IntentLog& operator=(const IntentLog&) = delete;

    // The game's thread.

    /// Appends one change; returns why it failed, or an empty string once the change is in the
    /// file. A failed record leaves the log as it was.
    std::string Append(IntentRecord::Op op, std::string_view key, const SettingValue* value);
    /// Empties both files (synced), once their records are safely in the store and before the
    /// store's thread starts.
    std::string Clear();
    /// Removes both files, once every record is in the store and the store's thread has ended.
    void Remove();
    const std::string& path(int file) const { return paths_[file]; }

    // The store's thread.

    /// The file the game appends to.
    int active() const { return sharedActive_.load(std::memory_order_seq_cst); }
    /// Where the last whole record of `file` ends. Final once `file` is no longer active.
    uint64_t end(int file) const { return end_[file].load(std::memory_order_acquire); }
    /// The file whose records are the oldest when the log was opened.
    int oldest() const { return oldest_; }
    /// Reads the records of `file` in [from, to).
    std::string ReadRecords(int file, uint64_t from, uint64_t to,
                            std::vector<IntentRecord>& out) const;
    /// Makes the records written to `file` so far survive a power cut.
    std::string Sync(int file) const;
    /// Empties a file that is not active, for good: the truncation is synced.
    std::string Empty(int file);
    /// Makes the game append to the other file, which must be empty, from its next append on;
    /// returns once an append to the old file that was under way has ended, so that the old
    /// file's end is final.
    void Swap();

  private:
    IntentLog() = default;

    std::string paths_[2];
    int fds_[2] = {-1, -1};
    int oldest_ = 0;
    // The game's thread only.
    int active_ = 0;  // as of its last append
    uint64_t offset_[2] = {0, 0};
    uint64_t nextSequence_ = 1;
    std::string buffer_;
    // Shared: the game publishes the ends, the store's thread chooses the active file (and resets
    // the end of a file it emptied).
    std::atomic<int> sharedActive_{0};
    std::atomic<uint64_t> end_[2] = {0, 0};
    std::atomic<bool> appending_{false};
};

}  // namespace eng
