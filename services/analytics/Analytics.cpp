// Analytics: the table's folder is the settings store's, so a run with --data-dir keeps both
// together and a test's temporary store keeps its events with it.
#include "services/analytics/Analytics.h"

#include <filesystem>
#include <memory>

#include "engine/store/PlayerPrefs.h"
#include "engine/store/SettingsStore.h"

namespace svc {
namespace {

struct AnalyticsState {
    std::unique_ptr<eng::EventTable> table = std::make_unique<eng::EventTable>();
    std::string openedFor;  // the settings file the table was opened beside
    bool failed = false;
    std::vector<eng::StoredEvent> recorded;
};

AnalyticsState& Tracker() {
    static AnalyticsState s;
    return s;
}

void OpenBesideStore() {
    eng::SettingsStore* store = eng::PlayerPrefs::installed();
    if (!store || !store->persistent() || store->readOnly()) return;
    if (Tracker().openedFor == store->path() && (Tracker().table->isOpen() || Tracker().failed))
        return;
    Tracker().openedFor = store->path();
    std::filesystem::path dir = std::filesystem::path(store->path()).parent_path();
    Tracker().failed = !Tracker().table->Open((dir / eng::EventTable::kFileName).string());
}

}  // namespace

void Analytics::LogEvent(const std::string& name, const std::string& parameter,
                         const std::string& value) {
    int64_t now = eng::EventTable::NowMillis();
    Tracker().recorded.push_back({0, now, name, parameter, value});
    OpenBesideStore();
    if (Tracker().table->isOpen()) Tracker().table->Append(name, parameter, value, now);
}

const std::vector<eng::StoredEvent>& Analytics::recorded() {
    return Tracker().recorded;
}

std::string Analytics::path() {
    return Tracker().table->isOpen() ? Tracker().table->path() : std::string();
}

void Analytics::Reset() {
    Tracker().table = std::make_unique<eng::EventTable>();
    Tracker().openedFor.clear();
    Tracker().failed = false;
    Tracker().recorded.clear();
}

}  // namespace svc
