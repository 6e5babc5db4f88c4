// Opens, checks and writes the settings file. A file we cannot read as our own store is moved
// aside untouched rather than overwritten; a file we can read but not write is read without
// touching it, and the store keeps its changes in memory.
#include "engine/store/detail/SettingsFile.h"

#include <fmt/format.h>
#include <sqlite3.h>
#include <stdlib.h>
#include <unistd.h>

#include <cerrno>
#include <cmath>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <limits>
#include <system_error>

#include "engine/core/Log.h"
#include "engine/store/detail/IntentLog.h"
#include "engine/store/detail/SqlStatement.h"

namespace eng {
namespace {

constexpr int32_t kApplicationId = 0x5452594B;  // "TRYK": tells our files from other databases
constexpr int kSchemaVersion = 1;

constexpr const char* kCreateSchema =
    "BEGIN IMMEDIATE;"
    "CREATE TABLE IF NOT EXISTS settings("
    "  key TEXT PRIMARY KEY NOT NULL,"
    "  kind INTEGER NOT NULL CHECK (kind IN (0, 1, 2)),"
    "  value) WITHOUT ROWID;"
    "PRAGMA application_id = 1414682955;"
    "PRAGMA user_version = 1;"
    "COMMIT;";
static_assert(kApplicationId == 1414682955);

// Access: the file may be fine but we cannot use it (permissions, missing folder, locks).
// Content: the file is not a settings store we can read; it is kept aside and replaced.
enum class Fault { None, Access, Content };

struct Problem {
    Fault fault = Fault::None;
    std::string what;
    explicit operator bool() const { return fault != Fault::None; }
};

Fault FaultOf(int rc) {
    switch (rc & 0xff) {
        case SQLITE_NOTADB:
        case SQLITE_CORRUPT:
        case SQLITE_FORMAT:
            return Fault::Content;
        default:
            return Fault::Access;
    }
}

Problem Failure(sqlite3* db, int rc) {
    return {FaultOf(rc), db != nullptr ? sqlite3_errmsg(db) : sqlite3_errstr(rc)};
}

// Runs `sql` and hands every result row to `onRow`.
template <class F>
Problem Each(sqlite3* db, const char* sql, F&& onRow) {
    SqlStatement st(db, sql);
    int rc = st.result();
    if (rc != SQLITE_OK) return Failure(db, rc);
    while ((rc = sqlite3_step(st.get())) == SQLITE_ROW) onRow(st.get());
    if (rc != SQLITE_DONE) return Failure(db, rc);
    return {};
}

Problem Exec(sqlite3* db, const char* sql) {
    char* message = nullptr;
    int rc = sqlite3_exec(db, sql, nullptr, nullptr, &message);
    if (rc == SQLITE_OK) return {};
    Problem p{FaultOf(rc), message != nullptr ? message : sqlite3_errstr(rc)};
    sqlite3_free(message);
    return p;
}

Problem CheckIntegrity(sqlite3* db) {
    std::string first;
    int lines = 0;
    Problem p = Each(db, "PRAGMA quick_check", [&](sqlite3_stmt* s) {
        if (lines++ == 0) first = ColumnText(s, 0);
    });
    if (p) return p;
    if (lines != 1 || first != "ok") return {Fault::Content, "damaged: " + first};
    return {};
}

// An empty database becomes a store; anything else must be one of ours at the current schema.
Problem CheckSchema(sqlite3* db, bool& fresh) {
    int appId = 0;
    int version = 0;
    std::vector<std::string> objects;
    std::vector<std::string> columns;
    Problem p = Each(db, "PRAGMA application_id",
                     [&](sqlite3_stmt* s) { appId = sqlite3_column_int(s, 0); });
    if (!p)
        p = Each(db, "PRAGMA user_version",
                 [&](sqlite3_stmt* s) { version = sqlite3_column_int(s, 0); });
    if (!p)
        p = Each(db,
                 "SELECT type || ' ' || name FROM sqlite_schema "
                 "WHERE name NOT LIKE 'sqlite\\_%' ESCAPE '\\' ORDER BY name",
                 [&](sqlite3_stmt* s) { objects.push_back(ColumnText(s, 0)); });
    if (!p)
        p = Each(db, "PRAGMA table_info(settings)",
                 [&](sqlite3_stmt* s) { columns.push_back(ColumnText(s, 1)); });
    if (p) return p;

    fresh = objects.empty() && appId == 0 && version == 0;
    if (fresh) return {};
    if (appId != kApplicationId) {
        std::string list;
        for (const auto& o : objects) list += (list.empty() ? "" : ", ") + o;
        return {Fault::Content,
                fmt::format("not a settings file: application id {:#x}, holds {}",
                            static_cast<uint32_t>(appId), list.empty() ? "nothing" : list)};
    }
    if (version != kSchemaVersion)
        return {Fault::Content, fmt::format("settings schema version {}, this game reads {}",
                                            version, kSchemaVersion)};
    if (objects != std::vector<std::string>{"table settings"} ||
        columns != std::vector<std::string>{"key", "kind", "value"})
        return {Fault::Content, "the settings table has an unexpected layout"};
    return {};
}

// Rows that do not hold a value of their kind are left in the file and reported one by one.
Problem ReadRows(sqlite3* db, const std::string& path, std::vector<SettingsFile::Row>& rows) {
    return Each(db, "SELECT key, kind, value FROM settings", [&](sqlite3_stmt* s) {
        std::string key = ColumnText(s, 0);
        const int kind = sqlite3_column_int(s, 1);
        const int type = sqlite3_column_type(s, 2);
        if (kind == 0 && type == SQLITE_INTEGER) {
            const sqlite3_int64 v = sqlite3_column_int64(s, 2);
            if (v >= std::numeric_limits<int32_t>::min() &&
                v <= std::numeric_limits<int32_t>::max()) {
                rows.emplace_back(std::move(key), static_cast<int32_t>(v));
                return;
            }
        } else if (kind == 1 && (type == SQLITE_FLOAT || type == SQLITE_INTEGER)) {
            rows.emplace_back(std::move(key), static_cast<float>(sqlite3_column_double(s, 2)));
            return;
        } else if (kind == 1 && type == SQLITE_NULL) {  // SQLite keeps a NaN as NULL
            rows.emplace_back(std::move(key), std::numeric_limits<float>::quiet_NaN());
            return;
        } else if (kind == 2 && type == SQLITE_TEXT) {
            rows.emplace_back(std::move(key), ColumnText(s, 2));
            return;
        }
        Log::Error(fmt::format(
            "settings store: key '{}' in '{}' holds no readable value (kind {}); it is ignored "
            "and left in the file",
            key, path, kind));
    });
}

struct Attempt {
    sqlite3* db = nullptr;
    Problem problem;
};

Attempt TryOpen(const std::string& path, std::vector<SettingsFile::Row>& rows) {
    sqlite3* db = nullptr;
    const int rc =
        sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
    auto fail = [&db](Problem p) {
        sqlite3_close(db);
        return Attempt{nullptr, std::move(p)};
    };
    if (rc != SQLITE_OK) return fail({Fault::Access, Failure(db, rc).what});
    sqlite3_extended_result_codes(db, 1);
    sqlite3_busy_timeout(db, 2000);  // a second copy of the game may be writing

    bool fresh = false;
    if (Problem p = CheckIntegrity(db)) return fail(p);
    if (Problem p = CheckSchema(db, fresh)) return fail(p);
    if (!fresh)
        if (Problem p = ReadRows(db, path, rows)) return fail(p);
    if (sqlite3_db_readonly(db, "main") == 1) return fail({Fault::Access, "the file is read-only"});

    // WAL with synchronous=NORMAL: a commit is in the WAL file when the call returns, so it
    // survives the process being killed; only a power cut may lose the last writes.
    std::string mode;
    Problem p =
        Each(db, "PRAGMA journal_mode = WAL", [&](sqlite3_stmt* s) { mode = ColumnText(s, 0); });
    if (p) return fail(p);
    if (mode != "wal")
        return fail({Fault::Access, "cannot use a write-ahead journal (mode " + mode + ")"});
    if (Problem q = Exec(db, "PRAGMA synchronous = NORMAL")) return fail(q);
    if (fresh) {
        if (Problem q = Exec(db, kCreateSchema)) {
            Exec(db, "ROLLBACK");
            return fail(q);
        }
    }
    return {db, {}};
}

// A file: URI for `path`, so that SQLite can be asked to open it without creating anything.
std::string FileUri(const std::string& path, const char* query) {
    std::string uri = "file:";
    for (const char c : path) {
        const auto u = static_cast<unsigned char>(c);
        if ((u >= 'a' && u <= 'z') || (u >= 'A' && u <= 'Z') || (u >= '0' && u <= '9') ||
            c == '/' || c == '.' || c == '-' || c == '_' || c == '~')
            uri += c;
        else
            uri += fmt::format("%{:02X}", u);
    }
    return uri + "?" + query;
}

// Reads every row of the store at `uri` through a connection that writes nothing; `path` names
// the store in messages.
std::string ReadThrough(const std::string& uri, const std::string& path,
                        std::vector<SettingsFile::Row>& rows) {
    const size_t firstRow = rows.size();
    sqlite3* db = nullptr;
    const int rc =
        sqlite3_open_v2(uri.c_str(), &db, SQLITE_OPEN_READONLY | SQLITE_OPEN_URI, nullptr);
    Problem p;
    if (rc != SQLITE_OK) {
        p = Failure(db, rc);
    } else {
        sqlite3_extended_result_codes(db, 1);
        sqlite3_busy_timeout(db, 2000);
        bool fresh = false;
        p = CheckIntegrity(db);
        if (!p) p = CheckSchema(db, fresh);
        if (!p && !fresh) p = ReadRows(db, path, rows);
    }
    sqlite3_close(db);
    if (p) rows.resize(firstRow);
    return p.what;
}

// A journal that cannot be read in place (no shared-memory index beside it, or one we cannot use)
// is read from a private copy of the file and its journal.
std::string ReadFromCopy(const std::string& path, std::vector<SettingsFile::Row>& rows) {
    namespace fs = std::filesystem;
    std::error_code ec;
    const fs::path base = fs::temp_directory_path(ec);
    std::string pattern = ((ec ? fs::path("/tmp") : base) / "trayek-settings-XXXXXX").string();
    if (mkdtemp(pattern.data()) == nullptr)
        return fmt::format("no private copy can be made: {}", std::strerror(errno));
    const fs::path copy = fs::path(pattern) / "settings.db";
    std::string error;
    fs::copy_file(path, copy, ec);
    if (!ec) fs::copy_file(path + "-wal", copy.string() + "-wal", ec);
    if (ec)
        error = fmt::format("no private copy can be made: {}", ec.message());
    else
        error = ReadThrough(FileUri(copy.string(), "mode=ro"), path, rows);
    fs::remove_all(pattern, ec);
    return error;
}

// Why the store file at `path` is known to be unwritable, or empty.
std::string WhyReadOnly(const std::string& path) {
    std::error_code ec;
    if (!std::filesystem::exists(path, ec)) return {};
    if (access(path.c_str(), W_OK) == 0) return {};
    return errno == EROFS ? "the file system is read-only" : "the file is read-only";
}

// The journal files are made beside the store, so a folder we cannot write stops every write.
std::string WhyFolderReadOnly(const std::string& path) {
    std::filesystem::path folder = std::filesystem::path(path).parent_path();
    if (folder.empty()) folder = ".";
    if (access(folder.c_str(), W_OK) == 0) return {};
    return errno == EROFS ? "the file system is read-only" : "the folder is read-only";
}

std::string AsideName(const std::string& path) {
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    char stamp[32];
    std::strftime(stamp, sizeof stamp, "%Y%m%d-%H%M%S", &local);
    const std::string base = path + ".broken-" + stamp;
    std::string name = base;
    std::error_code ec;
    for (int i = 2; std::filesystem::exists(name, ec) || std::filesystem::exists(name + "-wal", ec);
         ++i)
        name = base + "-" + std::to_string(i);
    return name;
}

// The journal files and the store's change log go with the main file: a stale journal or log
// beside a new store would be replayed into it.
std::string MoveAside(const std::string& path, const std::string& aside) {
    std::error_code ec;
    std::filesystem::rename(path, aside, ec);
    if (ec) return ec.message();
    for (const char* suffix :
         {"-wal", "-shm", "-journal", IntentLog::kSuffixes[0], IntentLog::kSuffixes[1]}) {
        const std::string from = path + suffix;
        if (!std::filesystem::exists(from, ec)) continue;
        std::filesystem::rename(from, aside + suffix, ec);
        if (ec) return fmt::format("moved the file, but not '{}': {}", from, ec.message());
    }
    return {};
}

}  // namespace

std::string SettingsFile::Read(const std::string& path, std::vector<Row>& rows) {
    std::error_code ec;
    const bool exists = std::filesystem::exists(path, ec);
    if (ec) return ec.message();
    if (!exists) return {};
    // Without a journal the file alone holds every value, and SQLite reads it as immutable without
    // making a lock file beside it. A journal is read through SQLite's index of it where there is
    // one, else (making one would add a file) from a private copy.
    if (!std::filesystem::exists(path + "-wal", ec))
        return ReadThrough(FileUri(path, "mode=ro&immutable=1"), path, rows);
    if (!std::filesystem::exists(path + "-shm", ec)) return ReadFromCopy(path, rows);
    std::string error = ReadThrough(FileUri(path, "mode=ro"), path, rows);
    if (!error.empty()) error = ReadFromCopy(path, rows);
    return error;
}

std::unique_ptr<SettingsFile> SettingsFile::Open(const std::string& path, std::vector<Row>& rows,
                                                 bool& readOnly) {
    readOnly = false;
    const size_t firstRow = rows.size();
    Attempt opened;
    // Opening a read-only file for writing would still leave SQLite's index file beside it.
    const std::string fileReadOnly = WhyReadOnly(path);
    if (!fileReadOnly.empty())
        opened.problem = {Fault::Access, fileReadOnly};
    else
        opened = TryOpen(path, rows);
    if (opened.problem.fault == Fault::Content) {
        rows.resize(firstRow);
        const std::string aside = AsideName(path);
        if (std::string error = MoveAside(path, aside); !error.empty()) {
            Log::Error(fmt::format(
                "settings store: cannot read '{}' ({}) and cannot move it aside as '{}' ({}); "
                "it is left untouched and settings are kept in memory only for this run",
                path, opened.problem.what, aside, error));
            return nullptr;
        }
        Log::Error(fmt::format(
            "settings store: cannot read '{}' ({}); kept it unchanged as '{}' and started an "
            "empty store",
            path, opened.problem.what, aside));
        opened = TryOpen(path, rows);
    }
    if (opened.problem) {
        rows.resize(firstRow);
        std::error_code ec;
        if (std::filesystem::exists(path, ec)) {
            std::string why = fileReadOnly.empty() ? WhyFolderReadOnly(path) : fileReadOnly;
            if (why.empty()) why = opened.problem.what;
            if (std::string error = Read(path, rows); !error.empty()) {
                Log::Error(fmt::format(
                    "settings store: cannot write '{}' ({}) nor read it ({}); it is left "
                    "untouched and settings are kept in memory only for this run",
                    path, why, error));
                return nullptr;
            }
            readOnly = true;
            Log::Error(fmt::format(
                "settings store: cannot write '{}' ({}); its settings are read, but changes are "
                "kept only until the game closes",
                path, why));
            return nullptr;
        }
        Log::Error(fmt::format(
            "settings store: cannot write '{}' ({}); settings are kept in memory only for this run",
            path, opened.problem.what));
        return nullptr;
    }

    std::unique_ptr<SettingsFile> file(new SettingsFile(path, opened.db));
    struct Prepared {
        sqlite3_stmt** target;
        const char* sql;
    };
    for (auto [target, sql] : {
             Prepared{&file->upsert_,
                      "INSERT OR REPLACE INTO settings(key, kind, value) VALUES(?1, ?2, ?3)"},
             Prepared{&file->deleteOne_, "DELETE FROM settings WHERE key = ?1"},
             Prepared{&file->deleteAll_, "DELETE FROM settings"},
         }) {
        const int rc =
            sqlite3_prepare_v3(opened.db, sql, -1, SQLITE_PREPARE_PERSISTENT, target, nullptr);
        if (rc != SQLITE_OK) {
            Log::Error(fmt::format(
                "settings store: cannot write '{}' ({}); settings are kept in memory only for "
                "this run",
                path, sqlite3_errmsg(opened.db)));
            return nullptr;
        }
    }
    return file;
}

SettingsFile::SettingsFile(std::string path, sqlite3* db) : path_(std::move(path)), db_(db) {}

SettingsFile::~SettingsFile() {
    sqlite3_finalize(upsert_);
    sqlite3_finalize(deleteOne_);
    sqlite3_finalize(deleteAll_);
    sqlite3_close(db_);
}

std::string SettingsFile::Write(std::string_view key, const SettingValue& value) {
    sqlite3_bind_text(upsert_, 1, key.data() != nullptr ? key.data() : "",
                      static_cast<int>(key.size()), SQLITE_STATIC);
    sqlite3_bind_int(upsert_, 2, static_cast<int>(value.index()));
    if (const auto* i = std::get_if<int32_t>(&value)) {
        sqlite3_bind_int(upsert_, 3, *i);
    } else if (const auto* f = std::get_if<float>(&value)) {
        if (std::isnan(*f))
            sqlite3_bind_null(upsert_, 3);
        else
            sqlite3_bind_double(upsert_, 3, static_cast<double>(*f));
    } else {
        const auto& s = std::get<std::string>(value);
        sqlite3_bind_text(upsert_, 3, s.data(), static_cast<int>(s.size()), SQLITE_STATIC);
    }
    return Run(upsert_);
}

std::string SettingsFile::Delete(std::string_view key) {
    sqlite3_bind_text(deleteOne_, 1, key.data() != nullptr ? key.data() : "",
                      static_cast<int>(key.size()), SQLITE_STATIC);
    return Run(deleteOne_);
}

std::string SettingsFile::DeleteAll() {
    return Run(deleteAll_);
}

std::string SettingsFile::Apply(const std::vector<IntentRecord>& records) {
    if (records.empty()) return {};
    if (Problem p = Exec(db_, "BEGIN IMMEDIATE")) return p.what;
    std::string error;
    for (const IntentRecord& r : records) {
        switch (r.op) {
            case IntentRecord::Op::Set:
                error = Write(r.key, r.value);
                break;
            case IntentRecord::Op::Delete:
                error = Delete(r.key);
                break;
            case IntentRecord::Op::DeleteAll:
                error = DeleteAll();
                break;
        }
        if (!error.empty()) break;
    }
    if (error.empty())
        if (Problem p = Exec(db_, "COMMIT")) error = p.what;
    if (!error.empty() && sqlite3_get_autocommit(db_) == 0) Exec(db_, "ROLLBACK");
    return error;
}

std::string SettingsFile::SyncEveryCommit() {
    return Exec(db_, "PRAGMA synchronous = FULL").what;
}

std::string SettingsFile::Run(sqlite3_stmt* statement) {
    const int rc = sqlite3_step(statement);
    std::string error = rc == SQLITE_DONE ? std::string() : sqlite3_errmsg(db_);
    sqlite3_reset(statement);
    sqlite3_clear_bindings(statement);
    return error;
}

}  // namespace eng
