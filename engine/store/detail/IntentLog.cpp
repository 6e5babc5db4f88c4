// How the two files take turns: the game appends to the active file at its own offset with
// pwrite(2) and then publishes the new end. When the active file holds records, the store's thread
// makes the other (empty) one active, waits out an append that may be under way, and then syncs
// the old file, copies it into SQLite and empties it. So the game never waits for a sync or a
// truncation of the file it appends to (either would stall its next append for milliseconds), and
// at any moment the file that is not active holds only records older than those of the active
// one.
//
// The swap is a handshake on two flags: the game raises `appending_` and then reads the active
// file; the store's thread sets the active file and then reads `appending_`. Both in one total
// order (seq_cst), so either the game sees the new file, or the thread sees the append under way
// and waits for its end (a microsecond or two).
#include "engine/store/detail/IntentLog.h"

#include <fcntl.h>
#include <fmt/format.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <thread>
#include <tuple>

#include "engine/core/Log.h"

namespace eng {
namespace {

std::string Errno(std::string_view what, const std::string& path) {
    return fmt::format("cannot {} '{}': {}", what, path, std::strerror(errno));
}

std::string ReadWhole(int fd, const std::string& path, std::string& bytes) {
    struct stat st {};
    if (fstat(fd, &st) != 0) return Errno("read", path);
    bytes.resize(static_cast<size_t>(st.st_size));
    size_t at = 0;
    while (at < bytes.size()) {
        const ssize_t n = pread(fd, bytes.data() + at, bytes.size() - at, static_cast<off_t>(at));
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) return Errno("read", path);
        if (n == 0) break;
        at += static_cast<size_t>(n);
    }
    bytes.resize(at);
    return {};
}

struct FileRecords {
    std::vector<IntentRecord> records;
    std::vector<size_t> ends;
    size_t size = 0;
};

FileRecords Decode(const std::string& bytes, const std::string& path) {
    FileRecords f;
    f.size = bytes.size();
    const size_t whole = IntentRecord::DecodeAll(bytes, f.records, &f.ends);
    if (whole < bytes.size())
        Log::Warning(fmt::format(
            "settings store: '{}' ends in a change cut short ({} bytes, left by a game that "
            "stopped while writing it); it is ignored",
            path, bytes.size() - whole));
    return f;
}

struct Run {
    std::vector<IntentRecord> records;
    uint64_t keep[2] = {0, 0};  // where the records kept from each file end
    int oldest = 0;
    int newest = 0;
};

// The records of both files in order, as far as they follow on from the first without a gap. A
// gap means a record was lost (a power cut may leave a later record on disk without an earlier
// one), and applying what follows it would mix old and new values.
Run InOrder(FileRecords (&files)[2], const std::string (&paths)[2]) {
    std::vector<std::tuple<uint64_t, int, size_t>> order;
    for (int f = 0; f < 2; ++f)
        for (size_t i = 0; i < files[f].records.size(); ++i)
            order.emplace_back(files[f].records[i].sequence, f, i);
    std::sort(order.begin(), order.end());
    Run run;
    int last = -1;
    int turns = 0;
    for (size_t n = 0; n < order.size(); ++n) {
        const auto [sequence, f, i] = order[n];
        const bool follows = run.records.empty() || sequence == run.records.back().sequence + 1;
        if (last != -1 && f != last) ++turns;  // the files take turns once at most in a log
        if (!follows || turns > 1) {
            const size_t dropped = order.size() - n;
            Log::Warning(fmt::format(
                "settings store: {} in '{}' came after a lost change and {} ignored",
                dropped == 1 ? std::string("1 change") : fmt::format("{} changes", dropped),
                paths[f], dropped == 1 ? "is" : "are"));
            break;
        }
        if (run.records.empty()) run.oldest = f;
        run.records.push_back(std::move(files[f].records[i]));
        run.keep[f] = files[f].ends[i];
        last = f;
    }
    run.newest = last == -1 ? 0 : last;
    if (run.records.empty()) run.oldest = run.newest;
    return run;
}

bool SameFile(int fd, const std::string& path) {
    struct stat opened {};
    struct stat named {};
    return fstat(fd, &opened) == 0 && opened.st_nlink > 0 && stat(path.c_str(), &named) == 0 &&
           opened.st_dev == named.st_dev && opened.st_ino == named.st_ino;
}

}  // namespace

IntentLog::Opening IntentLog::Open(const std::string& storePath) {
    Opening opening;
    std::unique_ptr<IntentLog> log(new IntentLog());
    for (int f = 0; f < 2; ++f) log->paths_[f] = storePath + kSuffixes[f];
    // The first file's lock says which game owns the log. A game that closes removes the files
    // while it still holds the lock, so a lock won on a file no longer in the folder is retried.
    for (int attempt = 0; attempt < 5 && log->fds_[0] < 0; ++attempt) {
        const int fd = open(log->paths_[0].c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0644);
        if (fd < 0) {
            opening.error = Errno("open", log->paths_[0]);
            return opening;
        }
        if (flock(fd, LOCK_EX | LOCK_NB) != 0 && errno == EWOULDBLOCK) {
            close(fd);
            opening.busy = true;
            return opening;
        }
        if (SameFile(fd, log->paths_[0]))
            log->fds_[0] = fd;
        else
            close(fd);
    }
    if (log->fds_[0] < 0) {
        opening.error = fmt::format("cannot hold '{}': it keeps being removed", log->paths_[0]);
        return opening;
    }
    log->fds_[1] = open(log->paths_[1].c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0644);
    if (log->fds_[1] < 0) {
        opening.error = Errno("open", log->paths_[1]);
        return opening;
    }

    FileRecords files[2];
    for (int f = 0; f < 2; ++f) {
        std::string bytes;
        if (std::string error = ReadWhole(log->fds_[f], log->paths_[f], bytes); !error.empty()) {
            opening.error = error;
            return opening;
        }
        files[f] = Decode(bytes, log->paths_[f]);
    }
    Run run = InOrder(files, log->paths_);
    // What was dropped goes, so that new records follow the kept ones directly. The records kept
    // must survive a power cut before they go into SQLite: should only some of them come back
    // after one, replaying those over a file that holds the later ones would undo those.
    for (int f = 0; f < 2; ++f) {
        if (run.keep[f] != files[f].size &&
            ftruncate(log->fds_[f], static_cast<off_t>(run.keep[f])) != 0) {
            opening.error = Errno("shorten", log->paths_[f]);
            return opening;
        }
        if (fdatasync(log->fds_[f]) != 0) {
            opening.error = Errno("sync", log->paths_[f]);
            return opening;
        }
    }
    log->oldest_ = run.oldest;
    log->active_ = run.newest;
    for (int f = 0; f < 2; ++f) log->offset_[f] = run.keep[f];
    log->nextSequence_ = run.records.empty() ? 1 : run.records.back().sequence + 1;
    log->sharedActive_.store(run.newest, std::memory_order_release);
    for (int f = 0; f < 2; ++f) log->end_[f].store(run.keep[f], std::memory_order_release);
    opening.pending = std::move(run.records);
    opening.log = std::move(log);
    return opening;
}

std::string IntentLog::Read(const std::string& storePath, std::vector<IntentRecord>& pending) {
    std::string paths[2];
    FileRecords files[2];
    for (int f = 0; f < 2; ++f) {
        paths[f] = storePath + kSuffixes[f];
        const int fd = open(paths[f].c_str(), O_RDONLY | O_CLOEXEC);
        if (fd < 0 && errno == ENOENT) continue;
        if (fd < 0) return Errno("read", paths[f]);
        std::string bytes;
        std::string error = ReadWhole(fd, paths[f], bytes);
        close(fd);
        if (!error.empty()) return error;
        files[f] = Decode(bytes, paths[f]);
    }
    Run run = InOrder(files, paths);
    for (auto& r : run.records) pending.push_back(std::move(r));
    return {};
}

IntentLog::~IntentLog() {
    for (const int fd : fds_)
        if (fd >= 0) close(fd);
}

std::string IntentLog::Append(IntentRecord::Op op, std::string_view key,
                              const SettingValue* value) {
    appending_.store(true, std::memory_order_seq_cst);
    if (const int active = sharedActive_.load(std::memory_order_seq_cst); active != active_) {
        active_ = active;
        offset_[active] = 0;  // the store's thread hands over an empty file
    }
    buffer_.clear();
    IntentRecord::Encode(nextSequence_, op, key, value, buffer_);
    const ssize_t n =
        pwrite(fds_[active_], buffer_.data(), buffer_.size(), static_cast<off_t>(offset_[active_]));
    std::string error;
    if (n < 0)
        error = Errno("write", paths_[active_]);
    else if (static_cast<size_t>(n) != buffer_.size())
        // Whatever part of the record reached the file is overwritten by the next one.
        error = fmt::format("cannot write '{}': the disk is full", paths_[active_]);
    if (error.empty()) {
        ++nextSequence_;
        offset_[active_] += buffer_.size();
        end_[active_].store(offset_[active_], std::memory_order_release);
    }
    appending_.store(false, std::memory_order_seq_cst);
    return error;
}

void IntentLog::Swap() {
    sharedActive_.store(sharedActive_.load(std::memory_order_relaxed) ^ 1,
                        std::memory_order_seq_cst);
    while (appending_.load(std::memory_order_seq_cst)) std::this_thread::yield();
}

std::string IntentLog::Clear() {
    for (int f = 0; f < 2; ++f)
        if (ftruncate(fds_[f], 0) != 0 || fdatasync(fds_[f]) != 0) return Errno("empty", paths_[f]);
    oldest_ = active_ = 0;
    offset_[0] = offset_[1] = 0;
    sharedActive_.store(0, std::memory_order_seq_cst);
    for (auto& e : end_) e.store(0, std::memory_order_release);
    return {};
}

void IntentLog::Remove() {
    for (const auto& path : paths_) unlink(path.c_str());
}

std::string IntentLog::ReadRecords(int file, uint64_t from, uint64_t to,
                                   std::vector<IntentRecord>& out) const {
    std::string bytes(static_cast<size_t>(to - from), '\0');
    size_t at = 0;
    while (at < bytes.size()) {
        const ssize_t n =
            pread(fds_[file], bytes.data() + at, bytes.size() - at, static_cast<off_t>(from + at));
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return n < 0 ? Errno("read", paths_[file]) : "'" + paths_[file] + "' shrank";
        at += static_cast<size_t>(n);
    }
    if (IntentRecord::DecodeAll(bytes, out) != bytes.size())
        return fmt::format("'{}' does not read back as it was written", paths_[file]);
    return {};
}

std::string IntentLog::Sync(int file) const {
    return fdatasync(fds_[file]) == 0 ? std::string() : Errno("sync", paths_[file]);
}

std::string IntentLog::Empty(int file) {
    // Synced, so that a power cut cannot bring back records older than those saved after them.
    if (ftruncate(fds_[file], 0) != 0 || fdatasync(fds_[file]) != 0)
        return Errno("empty", paths_[file]);
    end_[file].store(0, std::memory_order_relaxed);
    return {};
}

}  // namespace eng
