// Analytics: the table's folder is the settings store's, so a run with --data-dir keeps both
// together and a test's temporary store keeps its events with it.
#include "services/analytics/Analytics.h"

#include <filesystem>
#include <memory>

#include "engine/store/PlayerPrefs.h"
#include "engine/store/SettingsStore.h"

namespace svc {
namespace {

struct State {
    std::unique_ptr<eng::EventTable> table = std::make_unique<eng::EventTable>();
    std::string openedFor;  // the settings file the table was opened beside
    bool failed = false;
    std::vector<eng::StoredEvent> recorded;
};

State& S() {
    static State s;
    return s;
}

void OpenBesideStore() {
    eng::SettingsStore* store = eng::PlayerPrefs::installed();
    if (!store || !store->persistent() || store->readOnly()) return;
    if (S().openedFor == store->path() && (S().table->isOpen() || S().failed)) return;
    S().openedFor = store->path();
    std::filesystem::path dir = std::filesystem::path(store->path()).parent_path();
    S().failed = !S().table->Open((dir / eng::EventTable::kFileName).string());
}

}  // namespace

void Analytics::LogEvent(const std::string& name, const std::string& parameter,
                         const std::string& value) {
    int64_t now = eng::EventTable::NowMillis();
    S().recorded.push_back({0, now, name, parameter, value});
    OpenBesideStore();
    if (S().table->isOpen()) S().table->Append(name, parameter, value, now);
}

const std::vector<eng::StoredEvent>& Analytics::recorded() {
    return S().recorded;
}

std::string Analytics::path() {
    return S().table->isOpen() ? S().table->path() : std::string();
}

void Analytics::Reset() {
    S().table = std::make_unique<eng::EventTable>();
    S().openedFor.clear();
    S().failed = false;
    S().recorded.clear();
}

}  // namespace svc
