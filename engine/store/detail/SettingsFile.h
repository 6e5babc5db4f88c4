// The SQLite file behind the settings store: opening and checking it, moving a damaged file aside,
// reading every row once, and writing each change through at once.
#pragma once
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/store/SettingValue.h"

struct sqlite3;
struct sqlite3_stmt;

namespace eng {

class SettingsFile {
  public:
    using Row = std::pair<std::string, SettingValue>;

    /// Opens or creates the store file at `path` and appends its rows to `rows`. A file that is
    /// not a settings store of ours is moved aside and replaced by an empty one. Returns nullptr
    /// (after one error line) when no file can be written; `rows` then holds what could be read.
    static std::unique_ptr<SettingsFile> Open(const std::string& path, std::vector<Row>& rows);

    ~SettingsFile();
    SettingsFile(const SettingsFile&) = delete;
    SettingsFile& operator=(const SettingsFile&) = delete;

    /// Inserts or replaces one key; false (after an error line) when the write failed.
    bool Write(std::string_view key, const SettingValue& value);
    /// Removes one key; false (after an error line) when the write failed.
    bool Delete(std::string_view key);
    /// Removes every key; false (after an error line) when the write failed.
    bool DeleteAll();
    const std::string& path() const { return path_; }

  private:
    SettingsFile(std::string path, sqlite3* db);
    /// Steps a bound statement once and resets it; the error message, empty on success.
    std::string Run(sqlite3_stmt* statement);

    std::string path_;
    sqlite3* db_ = nullptr;
    sqlite3_stmt* upsert_ = nullptr;
    sqlite3_stmt* deleteOne_ = nullptr;
    sqlite3_stmt* deleteAll_ = nullptr;
};

}  // namespace eng
