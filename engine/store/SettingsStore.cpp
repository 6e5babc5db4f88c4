// The in-memory map serves every read, so reads see every change at once, whether or not the
// store's thread has copied it into the file yet; the change log and the file only see writes.
#include "engine/store/SettingsStore.h"

#include <fmt/format.h>
#include <pwd.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <system_error>

#include "engine/core/Log.h"
#include "engine/store/detail/IntentLog.h"
#include "engine/store/detail/SettingsFile.h"
#include "engine/store/detail/StoreWriter.h"

namespace eng {
namespace {

// Keeps settings in a map and passes each change on to at most one outlet: writer_, which goes
// through the change log, or file_, which writes directly; with neither, the store is memory only.
// A change goes into values_ first and is then saved by key, the save looking up whatever the map
// holds at that moment. Keys whose save failed wait in unsaved_, and a failed removal of
// everything waits in unsavedDeleteAll_; both are retried before the next change. Opening starts
// with Close and Forget, so nothing of the former file remains.
std::string Changes(size_t count) {
    return count == 1 ? std::string("1 change") : fmt::format("{} changes", count);
}

}  // namespace

SettingsStore::SettingsStore() = default;

SettingsStore::SettingsStore(const std::string& path) {
    Open(path);
}

SettingsStore::~SettingsStore() {
    Close();
}

// Resets to an empty memory-only store without saving, so Close has to run first to give unsaved
// changes their last try.
void SettingsStore::Forget() {
    writer_.reset();
    file_.reset();
    values_.clear();
    readOnly_ = false;
    unsaved_.clear();
    unsavedDeleteAll_ = false;
    failing_ = false;
}

bool SettingsStore::Open(const std::string& path) {
    Close();
    Forget();
    if (path.empty()) {
        Log::Error(
            "settings store: no file path given; settings are kept in memory only for this run");
        return false;
    }
    std::vector<SettingsFile::Row> rows;
    std::unique_ptr<SettingsFile> file = SettingsFile::Open(path, rows, readOnly_);
    // Taken over before the check for a missing file object, because a file that can be read but
    // not written still delivers its rows.
    for (auto& [key, value] : rows) values_.insert_or_assign(std::move(key), std::move(value));
    if (!file) {
        if (readOnly_) ReadPendingChanges(path);
        return false;
    }
    IntentLog::Opening log = IntentLog::Open(path);
    if (log.busy) {
        // Its changes reach the file through its own log; ours go straight in, as they must not
        // be mixed into a log that game replays.
        Log::Info(fmt::format(
            "settings store: another running game is saving '{}'; this one saves each change "
            "directly",
            path));
        file_ = std::move(file);
        return true;
    }
    if (!log.log) {
        readOnly_ = true;
        ReadPendingChanges(path);
        Log::Error(fmt::format(
            "settings store: cannot write '{}' ({}); its settings are read, but changes are kept "
            "only until the game closes",
            path, log.error));
        return false;
    }
    // Changes a stopped game left in the log go into the file before anything else; should that
    // fail (a full disk), they stay in the log for the store's thread to save.
    ApplyToValues(log.pending);
    // Comes before the pending changes are applied, so that their commit is already covered when
    // the log, their other copy, is cleared.
    if (std::string error = file->SyncEveryCommit(); !error.empty())
        Log::Warning(fmt::format(
            "settings store: '{}' cannot make its commits wait for the disk ({}); a power cut may "
            "lose more of the last changes",
            path, error));
    // The log is cleared only after the file has taken the changes. A crash between the two steps
    // leaves them in the log, and applying them again gives the same values, as each record sets
    // or removes outright.
    if (!log.pending.empty() && file->Apply(log.pending).empty()) {
        if (std::string error = log.log->Clear(); !error.empty()) {
            Log::Error(fmt::format(
                "settings store: cannot write '{}' ({}); its settings are read, but changes are "
                "kept only until the game closes",
                path, error));
            readOnly_ = true;
            return false;
        }
    }
    // Both objects move into the writer and file_ stays null, so path and the write helpers find a
    // single outlet.
    writer_ = std::make_unique<StoreWriter>(std::move(file), std::move(log.log));
    return true;
}

// Records are applied in log order, which decides the result: on {a: 1}, the records Set b=2,
// DeleteAll, Set c=3 leave {c: 3}. Deleting an absent key does nothing.
void SettingsStore::ApplyToValues(const std::vector<IntentRecord>& records) {
    for (const IntentRecord& r : records) {
        switch (r.op) {
            case IntentRecord::Op::Set:
                values_.insert_or_assign(r.key, r.value);
                break;
            case IntentRecord::Op::Delete:
                if (auto it = values_.find(r.key); it != values_.end()) values_.erase(it);
                break;
            case IntentRecord::Op::DeleteAll:
                values_.clear();
                break;
        }
    }
}

void SettingsStore::ReadPendingChanges(const std::string& path) {
    std::vector<IntentRecord> pending;
    if (std::string error = IntentLog::Read(path, pending); !error.empty()) {
        Log::Error(fmt::format(
            "settings store: cannot read the change log of '{}' ({}); its latest changes may be "
            "missing",
            path, error));
        return;
    }
    ApplyToValues(pending);
}

bool SettingsStore::OpenReadOnly(const std::string& path) {
    Close();
    Forget();
    std::vector<SettingsFile::Row> rows;
    if (std::string error = SettingsFile::Read(path, rows); !error.empty()) {
        Log::Error(fmt::format(
            "settings store: cannot read '{}' ({}); settings are kept in memory only for this run",
            path, error));
        return false;
    }
    // With neither writer_ nor file_ set, persistent() is false, so later changes stop at the map.
    readOnly_ = true;
    for (auto& [key, value] : rows) values_.insert_or_assign(std::move(key), std::move(value));
    // The log goes over the rows because it may hold changes the file has not received. A log that
    // cannot be read is reported, but the opening still succeeds with the file's values.
    ReadPendingChanges(path);
    return true;
}

void SettingsStore::Close() {
    // Has to come before the outlets are released, since both the retry and the path in the
    // message need them.
    if (persistent() && unsavedCount() > 0 && !SaveUnsaved())
        Log::Error(fmt::format(
            "settings store: {} could not be saved in '{}' and will be lost when the game closes",
            Changes(unsavedCount()), path()));
    if (writer_) writer_->Finish();
    writer_.reset();
    file_.reset();
    unsaved_.clear();
    unsavedDeleteAll_ = false;
    failing_ = false;
}

const std::string& SettingsStore::path() const {
    // Gives the returned reference something lasting to refer to when no file is in use.
    static const std::string none;
    if (writer_) return writer_->path();
    return file_ ? file_->path() : none;
}

const SettingValue* SettingsStore::Find(std::string_view key) const {
    auto it = values_.find(key);
    return it == values_.end() ? nullptr : &it->second;
}

int32_t SettingsStore::GetInt(std::string_view key, int32_t defaultValue) const {
    const SettingValue* v = Find(key);
    // Kinds are matched exactly and never converted: after SetFloat("v", 2.0f), GetInt("v", 7)
    // returns 7.
    const int32_t* i = v != nullptr ? std::get_if<int32_t>(v) : nullptr;
    return i != nullptr ? *i : defaultValue;
}

float SettingsStore::GetFloat(std::string_view key, float defaultValue) const {
    const SettingValue* v = Find(key);
    const float* f = v != nullptr ? std::get_if<float>(v) : nullptr;
    return f != nullptr ? *f : defaultValue;
}

std::string SettingsStore::GetString(std::string_view key, std::string_view defaultValue) const {
    const SettingValue* v = Find(key);
    const std::string* s = v != nullptr ? std::get_if<std::string>(v) : nullptr;
    return s != nullptr ? *s : std::string(defaultValue);
}

void SettingsStore::SetInt(std::string_view key, int32_t value) {
    Set(key, value);
}
void SettingsStore::SetFloat(std::string_view key, float value) {
    Set(key, value);
}
void SettingsStore::SetString(std::string_view key, std::string_view value) {
    Set(key, std::string(value));
}

// The map is updated before Save, which looks the value up by key; the other order would save the
// old value. Searching first also spares an overwrite the building of a new key string.
void SettingsStore::Set(std::string_view key, SettingValue value) {
    auto it = values_.find(key);
    if (it == values_.end())
        it = values_.emplace(std::string(key), std::move(value)).first;
    else
        it->second = std::move(value);
    Save(key);
}

// Needs an open outlet, as file_ is used unchecked when there is no writer_; the callers test
// persistent() first.
std::string SettingsStore::WriteThrough(std::string_view key) {
    auto it = values_.find(key);
    if (writer_) return it == values_.end() ? writer_->Delete(key) : writer_->Set(key, it->second);
    return it == values_.end() ? file_->Delete(key) : file_->Write(key, it->second);
}

std::string SettingsStore::DeleteAllThrough() {
    return writer_ ? writer_->DeleteAll() : file_->DeleteAll();
}

void SettingsStore::Save(std::string_view key) {
    if (!persistent()) return;
    // Older changes go first. If a=1 failed and b=2 comes next, a is retried and then b is
    // written; should a fail again, b is not tried and both wait. A key changed several times
    // meanwhile waits once and is saved with its latest value.
    if (unsavedCount() > 0 && !SaveUnsaved()) {
        unsaved_.emplace(key);
        return;
    }
    if (std::string error = WriteThrough(key); !error.empty()) {
        unsaved_.emplace(key);
        ReportFailure(fmt::format("'{}'", key), error);
        return;
    }
    failing_ = false;
}

bool SettingsStore::SaveUnsaved() {
    const size_t waiting = unsavedCount();
    if (unsavedDeleteAll_) {
        if (std::string error = DeleteAllThrough(); !error.empty()) {
            ReportFailure("every key's removal", error);
            return false;
        }
        unsavedDeleteAll_ = false;
        // Keys written since the removal was kept back were removed with it.
        for (const auto& [key, value] : values_) unsaved_.insert(key);
    }
    // Each key leaves the set only after its write succeeded, so a failure midway keeps it and the
    // rest. The set yields keys in sorted order, which does not affect the outcome, since each key
    // is written with its own current value.
    while (!unsaved_.empty()) {
        if (std::string error = WriteThrough(*unsaved_.begin()); !error.empty()) {
            ReportFailure(fmt::format("'{}'", *unsaved_.begin()), error);
            return false;
        }
        unsaved_.erase(unsaved_.begin());
    }
    failing_ = false;
    Log::Info(
        fmt::format("settings store: saved {} that had waited in '{}'", Changes(waiting), path()));
    return true;
}

void SettingsStore::ReportFailure(std::string_view what, const std::string& error) {
    // While the flag is set, failed retries stay silent, so a full disk does not log a line for
    // every change.
    if (failing_) return;
    failing_ = true;
    Log::Error(fmt::format(
        "settings store: cannot save {} in '{}': {}; changes are kept and saved again with the "
        "next write",
        what, path(), error));
}

bool SettingsStore::HasKey(std::string_view key) const {
    // True for a value of any kind, so a typed getter may still return its default for this key.
    return values_.find(key) != values_.end();
}

void SettingsStore::DeleteKey(std::string_view key) {
    auto it = values_.find(key);
    if (it == values_.end()) return;
    values_.erase(it);
    Save(key);
}

void SettingsStore::DeleteAll() {
    values_.clear();
    // Waiting key writes are pointless once everything goes: three unsaved keys followed by a
    // failed removal leave an unsavedCount of 1.
    unsaved_.clear();
    unsavedDeleteAll_ = false;
    if (!persistent()) return;
    if (std::string error = DeleteAllThrough(); !error.empty()) {
        unsavedDeleteAll_ = true;
        ReportFailure("every key's removal", error);
        return;
    }
    failing_ = false;
}

std::vector<std::string> SettingsStore::Keys() const {
    std::vector<std::string> keys;
    keys.reserve(values_.size());
    for (const auto& [key, value] : values_) keys.push_back(key);
    // The map is unordered, so sorting is what makes the result repeatable.
    std::sort(keys.begin(), keys.end());
    return keys;
}

// The first usable source wins. An empty option, "data" as XDG_DATA_HOME and "/home/u" as home
// give a folder under /home/u, while a non-empty option is returned as it stands, even when
// relative.
std::string SettingsStore::DataDirFor(std::string_view dataDirOption, const char* xdgDataHome,
                                      const char* home) {
    if (!dataDirOption.empty()) return std::string(dataDirOption);
    // The base directory rules ignore a relative XDG_DATA_HOME.
    if (xdgDataHome != nullptr && xdgDataHome[0] == '/')
        return std::string(xdgDataHome) + "/trayek";
    if (home != nullptr && home[0] != '\0') return std::string(home) + "/.local/share/trayek";
    return {};
}

std::string SettingsStore::ResolveDataDir(std::string_view dataDirOption) {
    const char* home = std::getenv("HOME");
    // Declared out here because home may point into it until DataDirFor has run.
    std::string passwdHome;
    if (home == nullptr || home[0] == '\0') {
        passwd entry{};
        passwd* found = nullptr;
        std::vector<char> buffer(16384);
        // A return of 0 with found still null means the user has no entry, so both are tested. The
        // entry's strings live in buffer, hence the copy before the block ends.
        if (getpwuid_r(getuid(), &entry, buffer.data(), buffer.size(), &found) == 0 &&
            found != nullptr && found->pw_dir != nullptr)
            passwdHome = found->pw_dir;
        home = passwdHome.c_str();
    }
    std::string dir = DataDirFor(dataDirOption, std::getenv("XDG_DATA_HOME"), home);
    if (dir.empty()) {
        Log::Error("settings store: no data folder (no --data-dir, XDG_DATA_HOME or home folder)");
        return {};
    }
    std::error_code ec;
    std::filesystem::path absolute = std::filesystem::absolute(dir, ec);
    if (!ec) dir = absolute.lexically_normal().string();
    // Normalising keeps a trailing slash: "/a/b/../c/" becomes "/a/c/" and then "/a/c". The size
    // test spares the root "/".
    if (!dir.empty() && dir.size() > 1 && dir.back() == '/') dir.pop_back();
    std::filesystem::create_directories(dir, ec);
    if (ec)
        Log::Error(fmt::format("settings store: cannot create the data folder '{}': {}", dir,
                               ec.message()));
    // The path is returned even when the folder could not be created, so a non-empty result does
    // not prove that it exists.
    return dir;
}

}  // namespace eng
