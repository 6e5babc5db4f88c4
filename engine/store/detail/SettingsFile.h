// The SQLite file behind the settings store: opening and checking it, moving a damaged file aside,
// reading every row once, and writing each change through at once.
#pragma once
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/store/SettingValue.h"
#include "engine/store/detail/IntentRecord.h"

struct sqlite3;
struct sqlite3_stmt;

namespace eng {

class SettingsFile {
  public:
    using Row = std::pair<std::string, SettingValue>;

    /// Opens or creates the store file at `path` and appends its rows to `rows`. A file that is
    /// not a settings store of ours is moved aside and replaced by an empty one. Returns nullptr
    /// (after one error line) when no file can be written; an existing file is then still read
    /// without writing anything, and `readOnly` says whether that worked.
    static std::unique_ptr<SettingsFile> Open(const std::string& path, std::vector<Row>& rows,
                                              bool& readOnly);
    /// Appends the rows of the store file at `path` to `rows` without creating, changing or
    /// moving any file. The error, empty when every row was read (a missing file has no rows).
    static std::string Read(const std::string& path, std::vector<Row>& rows);

    ~SettingsFile();
    SettingsFile(const SettingsFile&) = delete;
    SettingsFile& operator=(const SettingsFile&) = delete;

    /// Inserts or replaces one key. Like the others below, returns why the write failed, or an
    /// empty string once it is saved.
    std::string Write(std::string_view key, const SettingValue& value);
    std::string Delete(std::string_view key);
    std::string DeleteAll();
    /// Applies `records` in order in one transaction: all of them or, with the error, none.
    std::string Apply(const std::vector<IntentRecord>& records);
    /// Makes every commit wait until it would survive a power cut (the store's thread commits;
    /// nobody waits for it).
    std::string SyncEveryCommit();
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
