// EventTable on SQLite: one table, prepared statements, WAL like the settings store.
#include "engine/store/EventTable.h"

#include <sqlite3.h>

#include <chrono>

#include "engine/core/Log.h"
#include "engine/store/detail/SqlStatement.h"

namespace eng {

// Stores timed events as rows of one SQLite table and reads them back by recency, by name or as a
// total. Either way of opening drops the former connection, sets up the new one in a local Db and
// moves it into db_ only once the table proves usable, so a failed attempt leaves the object
// closed. After that each call builds its own statement on the shared handle. While closed, writes
// return false and reads return nothing or zero.
struct EventTable::Db {
    sqlite3* handle = nullptr;
    ~Db() {
        if (handle) sqlite3_close(handle);
    }
};

namespace {

constexpr const char* kCreate =
    "CREATE TABLE IF NOT EXISTS events ("
    " id INTEGER PRIMARY KEY AUTOINCREMENT,"
    " time_ms INTEGER NOT NULL,"
    " name TEXT NOT NULL,"
    " parameter TEXT NOT NULL,"
    " value TEXT NOT NULL)";

}  // namespace

EventTable::EventTable() = default;
EventTable::~EventTable() = default;

bool EventTable::isOpen() const {
    return db_ && db_->handle;
}

bool EventTable::Open(const std::string& path) {
    db_.reset();
    auto db = std::make_unique<Db>();
    if (sqlite3_open_v2(path.c_str(), &db->handle, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE,
                        nullptr) != SQLITE_OK) {
        Log::Error("event table " + path + " cannot be opened: " +
                   (db->handle ? sqlite3_errmsg(db->handle) : "out of memory"));
        return false;
    }
    // Set before the first statement, since creating the table may need a lock another connection
    // holds; SQLite then retries for up to 2000 ms before reporting busy.
    sqlite3_busy_timeout(db->handle, 2000);
    char* message = nullptr;
    if (sqlite3_exec(db->handle, kCreate, nullptr, nullptr, &message) != SQLITE_OK) {
        Log::Error("event table " + path + " is not usable: " + (message ? message : "?"));
        sqlite3_free(message);
        return false;
    }
    // Runs after the table check, so a file that is no database is never switched. The result is
    // ignored because the table also works in its former journal mode.
    sqlite3_exec(db->handle, "PRAGMA journal_mode=WAL", nullptr, nullptr, nullptr);
    db_ = std::move(db);
    path_ = path;
    return true;
}

bool EventTable::OpenReadOnly(const std::string& path) {
    db_.reset();
    auto db = std::make_unique<Db>();
    if (sqlite3_open_v2(path.c_str(), &db->handle, SQLITE_OPEN_READONLY, nullptr) != SQLITE_OK) {
        Log::Error("event table " + path + " cannot be read: " +
                   (db->handle ? sqlite3_errmsg(db->handle) : "out of memory"));
        return false;
    }
    // Compiling the count is enough to prove that the table exists; the statement is not stepped.
    SqlStatement probe(db->handle, "SELECT count(*) FROM events");
    if (!probe) {
        Log::Error("event table " + path + " has no events: " + sqlite3_errmsg(db->handle));
        return false;
    }
    db_ = std::move(db);
    path_ = path;
    return true;
}

bool EventTable::Append(const std::string& name, const std::string& parameter,
                        const std::string& value, int64_t timeMillis) {
    if (!isOpen()) return false;
    SqlStatement s(db_->handle,
                   "INSERT INTO events (time_ms, name, parameter, value) VALUES (?1, ?2, ?3, ?4)");
    bool ok = static_cast<bool>(s);
    if (ok) {
        sqlite3_bind_int64(s.get(), 1, timeMillis);
        sqlite3_bind_text(s.get(), 2, name.c_str(), -1, SQLITE_TRANSIENT);
        sqlite3_bind_text(s.get(), 3, parameter.c_str(), -1, SQLITE_TRANSIENT);
        sqlite3_bind_text(s.get(), 4, value.c_str(), -1, SQLITE_TRANSIENT);
        // An INSERT returns no rows, so a single step completes it, and outside a transaction that
        // step also commits it.
        ok = sqlite3_step(s.get()) == SQLITE_DONE;
    }
    if (!ok)
        Log::Error("event \"" + name + "\" was not written to " + path_ + ": " +
                   sqlite3_errmsg(db_->handle));
    return ok;
}

std::vector<StoredEvent> EventTable::Newest(int limit) const {
    std::vector<StoredEvent> out;
    // SQLite reads a negative LIMIT as no limit, so without this test -1 would return the whole
    // table.
    if (!isOpen() || limit <= 0) return out;
    // Rows (id 1, time 500), (id 2, time 500) and (id 3, time 400) with limit 2 give ids 2 and 1.
    SqlStatement s(db_->handle,
                   "SELECT id, time_ms, name, parameter, value FROM events "
                   "ORDER BY time_ms DESC, id DESC LIMIT ?1");
    if (!s) return out;
    sqlite3_bind_int(s.get(), 1, limit);
    while (sqlite3_step(s.get()) == SQLITE_ROW)
        out.push_back({sqlite3_column_int64(s.get(), 0), sqlite3_column_int64(s.get(), 1),
                       ColumnText(s.get(), 2), ColumnText(s.get(), 3), ColumnText(s.get(), 4)});
    return out;
}

std::vector<std::pair<std::string, int64_t>> EventTable::CountByName() const {
    std::vector<std::pair<std::string, int64_t>> out;
    if (!isOpen()) return out;
    SqlStatement s(db_->handle,
                   "SELECT name, count(*) AS n FROM events GROUP BY name ORDER BY n DESC, name");
    if (!s) return out;
    while (sqlite3_step(s.get()) == SQLITE_ROW)
        out.emplace_back(ColumnText(s.get(), 0), sqlite3_column_int64(s.get(), 1));
    return out;
}

int64_t EventTable::count() const {
    if (!isOpen()) return 0;
    SqlStatement s(db_->handle, "SELECT count(*) FROM events");
    // Zero stands for a failed query as well as for an empty table.
    return s && sqlite3_step(s.get()) == SQLITE_ROW ? sqlite3_column_int64(s.get(), 0) : 0;
}

int64_t EventTable::NowMillis() {
    using namespace std::chrono;
    // This is the wall clock, so setting it back gives later events smaller times and Newest sorts
    // them lower.
    return duration_cast<milliseconds>(system_clock::now().time_since_epoch()).count();
}

}  // namespace eng
