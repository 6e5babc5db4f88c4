// The analytics service: named events with one string parameter, kept in a local event table
// beside the settings store (in memory when the store is), stamped with the time.
#pragma once
#include <string>
#include <vector>

#include "engine/store/EventTable.h"

namespace svc {

class Analytics {
  public:
    /// Records one event. The table opens on first use next to the settings store's file.
    static void LogEvent(const std::string& name, const std::string& parameter,
                         const std::string& value);
    /// Events recorded since the run began (also those an in-memory run kept), oldest first.
    static const std::vector<eng::StoredEvent>& recorded();
    /// The file the events go to; empty while none is open.
    static std::string path();
    /// Closes the table and forgets the run's events (a new engine, a test).
    static void Reset();
};

}  // namespace svc
