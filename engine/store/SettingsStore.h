// The settings store: integers, floats and strings by key, read from memory. Each write is in the
// store's change log beside the SQLite file before it returns, so that a crash loses nothing
// written before it; a thread of the store's own copies the changes into the file, so that no
// write waits for SQLite.
#pragma once
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <set>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "engine/store/SettingValue.h"

namespace eng {

class SettingsFile;
class StoreWriter;
struct IntentRecord;

class SettingsStore {
  public:
    /// The file name of the store inside the data folder.
    static constexpr const char* kFileName = "settings.db";

    /// A store that keeps its values in memory only.
    SettingsStore();
    /// Opens (or creates) the store file at `path`; see Open.
    explicit SettingsStore(const std::string& path);
    ~SettingsStore();
    SettingsStore(const SettingsStore&) = delete;
    SettingsStore& operator=(const SettingsStore&) = delete;

    /// Replaces the values with those of the file at `path`, creating it when missing. A file
    /// that is not a readable store is moved aside and an empty store started. Returns false
    /// (after one error line) when no file can be written: values then stay in memory only, and
    /// those of a file that can still be read are read (see readOnly).
    bool Open(const std::string& path);
    /// Replaces the values with those of the file at `path` (none when it is missing) without
    /// creating, changing or moving any file; changes then stay in memory. False (after one error
    /// line) when the file cannot be read.
    bool OpenReadOnly(const std::string& path);
    /// Stops saving, after one more try at changes that could not be saved yet and once every
    /// change is in the file; the values stay readable in memory.
    void Close();
    /// True while every write goes to a file.
    bool persistent() const { return file_ != nullptr || writer_ != nullptr; }
    /// True when the values were read from a file that this store does not write.
    bool readOnly() const { return readOnly_; }
    /// The file written to; empty when the store is in memory only.
    const std::string& path() const;
    /// Changes kept in memory that a failed write left unsaved; they are saved with the next
    /// write that succeeds (or at Close).
    size_t unsavedCount() const { return unsaved_.size() + (unsavedDeleteAll_ ? 1 : 0); }

    /// A key holding another kind of value reads as the default.
    int32_t GetInt(std::string_view key, int32_t defaultValue = 0) const;
    float GetFloat(std::string_view key, float defaultValue = 0.0f) const;
    std::string GetString(std::string_view key, std::string_view defaultValue = {}) const;
    /// Each write replaces the key's value (of whatever kind) and is saved before returning: it
    /// survives the game being killed the next instant.
    void SetInt(std::string_view key, int32_t value);
    void SetFloat(std::string_view key, float value);
    void SetString(std::string_view key, std::string_view value);
    bool HasKey(std::string_view key) const;
    void DeleteKey(std::string_view key);
    void DeleteAll();

    /// The value of a key of any kind, or nullptr (the automation console reads it).
    const SettingValue* Find(std::string_view key) const;
    /// Every key, sorted.
    std::vector<std::string> Keys() const;
    size_t size() const { return values_.size(); }

    /// The data folder: `dataDirOption` if given, else $XDG_DATA_HOME/trayek (when set and
    /// absolute), else `home`/.local/share/trayek; empty when none of them is known.
    static std::string DataDirFor(std::string_view dataDirOption, const char* xdgDataHome,
                                  const char* home);
    /// DataDirFor with this process's environment, made absolute and created (an error line when
    /// it cannot be created).
    static std::string ResolveDataDir(std::string_view dataDirOption = {});

  private:
    struct KeyHash {
        using is_transparent = void;
        size_t operator()(std::string_view key) const { return std::hash<std::string_view>{}(key); }
    };
    void Set(std::string_view key, SettingValue value);
    /// Saves the key's value (or its absence) after any unsaved changes; a failure keeps it
    /// unsaved.
    void Save(std::string_view key);
    /// Writes the key's current value, or deletes it when it has none; the error or empty.
    std::string WriteThrough(std::string_view key);
    std::string DeleteAllThrough();
    /// Brings the values up to date with changes a stopped game left in the change log.
    void ApplyToValues(const std::vector<IntentRecord>& records);
    /// Reads the change log of `path` over the values, for a store that does not write.
    void ReadPendingChanges(const std::string& path);
    /// Saves every unsaved change, oldest first; false when one still fails.
    bool SaveUnsaved();
    /// Logs the first failure of a run of them; the next success ends the run.
    void ReportFailure(std::string_view what, const std::string& error);
    void Forget();

    std::unordered_map<std::string, SettingValue, KeyHash, std::equal_to<>> values_;
    std::unique_ptr<StoreWriter> writer_;  // saves through the change log
    std::unique_ptr<SettingsFile> file_;   // saves directly (another running game owns the log)
    bool readOnly_ = false;
    std::set<std::string, std::less<>> unsaved_;
    bool unsavedDeleteAll_ = false;  // runs before the keys of unsaved_
    bool failing_ = false;
};

}  // namespace eng
