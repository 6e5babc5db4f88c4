// The store's thread: wait for records, gather a burst for a moment, move the game over to the
// other log file, make the records of the old one survive a power cut, then copy them into SQLite
// in one transaction whose commit is synced too. Only then is the old file emptied, so that a
// power cut loses at most the newest changes, never an older change behind a newer one.
#include "engine/store/detail/StoreWriter.h"

#include <fmt/format.h>
#include <sched.h>
#include <sys/resource.h>
#include <unistd.h>

#include <chrono>
#include <vector>
#if defined(__EMSCRIPTEN__)
#include <emscripten.h>
#endif

#include "engine/core/Log.h"
#include "engine/store/detail/IntentLog.h"
#include "engine/store/detail/SettingsFile.h"

namespace eng {
namespace {

using namespace std::chrono_literals;

// Long enough to take the several changes of one moment (a bus bought, its tuning) in one
// transaction, short enough that the log stays a few records long.
constexpr auto kGather = 2ms;
// How often a failing save (a full disk) is tried again.
constexpr auto kRetry = 500ms;

// A browser build without threads has no store thread: each change is saved in SQLite as it is
// made, and the browser's persistent storage is told to keep the files.
#if defined(__EMSCRIPTEN__) && !defined(__EMSCRIPTEN_PTHREADS__)
constexpr bool kStoreThread = false;
#else
constexpr bool kStoreThread = true;
#endif

void KeepFilesInTheBrowser() {
#if defined(__EMSCRIPTEN__)
    // The page flushes its persistent folder to the browser's storage (one flush at a time).
    EM_ASM({
        if (Module.trayekPersist) Module.trayekPersist();
    });
#endif
}

}  // namespace

StoreWriter::StoreWriter(std::unique_ptr<SettingsFile> file, std::unique_ptr<IntentLog> log)
    : path_(file->path()), file_(std::move(file)), log_(std::move(log)) {
    current_ = log_->oldest();
    if (kStoreThread)
        thread_ = std::thread(&StoreWriter::Run, this);
    else
        SaveNow();  // what an earlier run left in the log
}

StoreWriter::~StoreWriter() {
    Finish();
}

std::string StoreWriter::Set(std::string_view key, const SettingValue& value) {
    std::string error = log_->Append(IntentRecord::Op::Set, key, &value);
    if (error.empty()) Wake();
    return error;
}

std::string StoreWriter::Delete(std::string_view key) {
    std::string error = log_->Append(IntentRecord::Op::Delete, key, nullptr);
    if (error.empty()) Wake();
    return error;
}

std::string StoreWriter::DeleteAll() {
    std::string error = log_->Append(IntentRecord::Op::DeleteAll, {}, nullptr);
    if (error.empty()) Wake();
    return error;
}

void StoreWriter::Wake() {
    if (!kStoreThread) {
        SaveNow();
        return;
    }
    wake_.fetch_add(1, std::memory_order_release);
    wake_.notify_one();
}

void StoreWriter::SaveNow() {
    if (!log_) return;
    Step step = Step::Worked;
    while (step == Step::Worked) step = Advance(false);
    saved_.store(step == Step::Idle);
    KeepFilesInTheBrowser();
}

bool StoreWriter::Finish() {
    if (kStoreThread) {
        if (!thread_.joinable()) return saved_.load();
        stop_.store(true, std::memory_order_release);
        Wake();
        thread_.join();
    } else {
        if (!log_) return saved_.load();
        Step step = Step::Worked;
        while (step == Step::Worked) step = Advance(true);
        saved_.store(step == Step::Idle);
    }
    const bool saved = saved_.load();
    file_.reset();
    if (saved)
        log_->Remove();
    else
        Log::Error(fmt::format(
            "settings store: changes could not be saved in '{}' before closing; they are kept in "
            "its change log beside it and saved when the game starts again",
            path_));
    log_.reset();
    return saved;
}

void StoreWriter::Run() {
    // Saving can wait; the game's frame cannot. A batch thread does not preempt the thread that
    // wakes it, and a lower priority leaves the cores to the game when they are busy. (Either
    // may be refused; saving works the same without.)
    sched_param batch{};
    sched_setscheduler(0, SCHED_BATCH, &batch);
    setpriority(PRIO_PROCESS, static_cast<id_t>(gettid()), 5);
    for (;;) {
        const uint32_t seen = wake_.load(std::memory_order_acquire);
        const bool stopping = stop_.load(std::memory_order_acquire);
        const Step step = Advance(stopping);
        if (step == Step::Worked) continue;
        if (stopping) {
            saved_.store(step == Step::Idle);
            return;
        }
        if (step == Step::Idle) {
            wake_.wait(seen, std::memory_order_acquire);
        } else {
            const auto until = std::chrono::steady_clock::now() + kRetry;
            while (!stop_.load(std::memory_order_acquire) &&
                   std::chrono::steady_clock::now() < until)
                std::this_thread::sleep_for(20ms);
        }
    }
}

StoreWriter::Step StoreWriter::Advance(bool stopping) {
    // The active file first: once it is another one, the end of the current file is final.
    const int active = log_->active();
    const uint64_t end = log_->end(current_);
    if (active != current_) {
        if (end > copied_[current_] && !Save(end)) return Step::Failed;
        if (std::string error = log_->Empty(current_); !error.empty()) {
            // Its records are in the file, so it can stay as it is; only it cannot take turns.
            ReportFailure(error);
            spareDirty_ = true;
        }
        copied_[current_] = 0;
        current_ = active;
        return Step::Worked;
    }
    if (end == copied_[current_]) return Step::Idle;
    // Syncing the file the game appends to would make its next append wait, so the game is
    // moved over to the other file first. The file the game appends to is saved in place only
    // when the game is done with it (closing) or there is no other file.
    if (stopping || spareDirty_) return Save(end) ? Step::Worked : Step::Failed;
    if (kStoreThread) std::this_thread::sleep_for(kGather);
    log_->Swap();
    return Step::Worked;
}

bool StoreWriter::Save(uint64_t end) {
    std::vector<IntentRecord> records;
    std::string error = log_->Sync(current_);
    if (error.empty()) error = log_->ReadRecords(current_, copied_[current_], end, records);
    if (error.empty()) error = file_->Apply(records);
    if (!error.empty()) {
        ReportFailure(error);
        return false;
    }
    if (failing_) {
        failing_ = false;
        Log::Info(fmt::format("settings store: saved the changes that had waited in '{}'", path_));
    }
    copied_[current_] = end;
    return true;
}

void StoreWriter::ReportFailure(const std::string& error) {
    if (failing_) return;
    failing_ = true;
    Log::Error(fmt::format(
        "settings store: cannot save changes in '{}' yet ({}); they are kept in its change log "
        "and saved again shortly",
        path_, error));
}

}  // namespace eng
