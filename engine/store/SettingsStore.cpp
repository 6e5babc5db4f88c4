// The in-memory map serves every read; the file only ever sees writes, one statement each.
#include "engine/store/SettingsStore.h"

#include <fmt/format.h>
#include <pwd.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <system_error>

#include "engine/core/Log.h"
#include "engine/store/detail/SettingsFile.h"

namespace eng {
namespace {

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

void SettingsStore::Forget() {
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
    file_ = SettingsFile::Open(path, rows, readOnly_);
    for (auto& [key, value] : rows) values_.insert_or_assign(std::move(key), std::move(value));
    return file_ != nullptr;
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
    readOnly_ = true;
    for (auto& [key, value] : rows) values_.insert_or_assign(std::move(key), std::move(value));
    return true;
}

void SettingsStore::Close() {
    if (file_ && unsavedCount() > 0 && !SaveUnsaved())
        Log::Error(fmt::format(
            "settings store: {} could not be saved in '{}' and will be lost when the game closes",
            Changes(unsavedCount()), file_->path()));
    file_.reset();
    unsaved_.clear();
    unsavedDeleteAll_ = false;
    failing_ = false;
}

const std::string& SettingsStore::path() const {
    static const std::string none;
    return file_ ? file_->path() : none;
}

const SettingValue* SettingsStore::Find(std::string_view key) const {
    auto it = values_.find(key);
    return it == values_.end() ? nullptr : &it->second;
}

int32_t SettingsStore::GetInt(std::string_view key, int32_t defaultValue) const {
    const SettingValue* v = Find(key);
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

void SettingsStore::Set(std::string_view key, SettingValue value) {
    auto it = values_.find(key);
    if (it == values_.end())
        it = values_.emplace(std::string(key), std::move(value)).first;
    else
        it->second = std::move(value);
    Save(key);
}

std::string SettingsStore::WriteThrough(std::string_view key) {
    auto it = values_.find(key);
    return it == values_.end() ? file_->Delete(key) : file_->Write(key, it->second);
}

void SettingsStore::Save(std::string_view key) {
    if (!file_) return;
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
        if (std::string error = file_->DeleteAll(); !error.empty()) {
            ReportFailure("every key's removal", error);
            return false;
        }
        unsavedDeleteAll_ = false;
        // Keys written since the removal was kept back were removed with it.
        for (const auto& [key, value] : values_) unsaved_.insert(key);
    }
    while (!unsaved_.empty()) {
        if (std::string error = WriteThrough(*unsaved_.begin()); !error.empty()) {
            ReportFailure(fmt::format("'{}'", *unsaved_.begin()), error);
            return false;
        }
        unsaved_.erase(unsaved_.begin());
    }
    failing_ = false;
    Log::Info(fmt::format("settings store: saved {} that had waited in '{}'", Changes(waiting),
                          file_->path()));
    return true;
}

void SettingsStore::ReportFailure(std::string_view what, const std::string& error) {
    if (failing_) return;
    failing_ = true;
    Log::Error(fmt::format(
        "settings store: cannot save {} in '{}': {}; changes are kept and saved again with the "
        "next write",
        what, file_->path(), error));
}

bool SettingsStore::HasKey(std::string_view key) const {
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
    unsaved_.clear();
    unsavedDeleteAll_ = false;
    if (!file_) return;
    if (std::string error = file_->DeleteAll(); !error.empty()) {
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
    std::sort(keys.begin(), keys.end());
    return keys;
}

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
    std::string passwdHome;
    if (home == nullptr || home[0] == '\0') {
        passwd entry{};
        passwd* found = nullptr;
        std::vector<char> buffer(16384);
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
    if (!dir.empty() && dir.size() > 1 && dir.back() == '/') dir.pop_back();
    std::filesystem::create_directories(dir, ec);
    if (ec)
        Log::Error(fmt::format("settings store: cannot create the data folder '{}': {}", dir,
                               ec.message()));
    return dir;
}

}  // namespace eng
