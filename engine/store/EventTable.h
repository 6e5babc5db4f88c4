// An append-only table of timed events with one named string parameter each, in its own SQLite
// file beside the settings store (analytics keeps its events here). Every value is bound, never
// spliced into the SQL, so event names and parameters cannot change what a statement does.
#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace eng {

struct StoredEvent {
    int64_t id = 0;
    int64_t timeMillis = 0;  ///< milliseconds since 1970 (UTC)
    std::string name;
    std::string parameter;
    std::string value;
};

class EventTable {
  public:
    static constexpr const char* kFileName = "analytics.db";

    EventTable();
    ~EventTable();
    EventTable(const EventTable&) = delete;
    EventTable& operator=(const EventTable&) = delete;

    /// Opens (creating) the file; false with one error line when it cannot. A file that is not
    /// an event table is left untouched.
    bool Open(const std::string& path);
    /// Opens an existing file for reading only; false (one line) when it is missing or unreadable.
    bool OpenReadOnly(const std::string& path);
    bool isOpen() const;
    const std::string& path() const { return path_; }

    /// Appends one event stamped with `timeMillis`; false with one error line when the write fails.
    bool Append(const std::string& name, const std::string& parameter, const std::string& value,
                int64_t timeMillis);
    /// At most `limit` events, newest first (ties: the later append first).
    std::vector<StoredEvent> Newest(int limit) const;
    /// How many events of each name, most frequent first (ties by name).
    std::vector<std::pair<std::string, int64_t>> CountByName() const;
    int64_t count() const;

    /// Now, in milliseconds since 1970.
    static int64_t NowMillis();

  private:
    struct Db;
    std::unique_ptr<Db> db_;
    std::string path_;
};

}  // namespace eng
