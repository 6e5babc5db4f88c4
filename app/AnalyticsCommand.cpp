// The listing reads the event table without writing to it, so it can run beside a game.
#include "app/AnalyticsCommand.h"

#include <CLI/CLI.hpp>
#include <ctime>
#include <filesystem>

#include "engine/core/Log.h"
#include "engine/store/EventTable.h"
#include "engine/store/SettingsStore.h"

namespace trayek {
namespace {

// Fills an options struct from the command line, then resolves the data folder, opens the event
// file in it and prints the total, the newest events and the counts per name. The two steps share
// nothing but the options, so the command line must be parsed between them. A missing file is an
// ordinary empty result with exit code 0, while an unresolved folder or a table that does not open
// gives 1.
std::string FormatTime(int64_t millis) {
    // The division drops the milliseconds: 1999 becomes second 1.
    std::time_t seconds = static_cast<std::time_t>(millis / 1000);
    std::tm utc{};
    gmtime_r(&seconds, &utc);
    char text[32];
    std::strftime(text, sizeof text, "%Y-%m-%d %H:%M:%S", &utc);
    return text;
}

}  // namespace

// CLI11 writes into the fields of `options` while parsing, so the struct must outlive the parse.
CLI::App* AddAnalyticsCommand(CLI::App& cli, AnalyticsOptions& options) {
    CLI::App* sub = cli.add_subcommand("analytics", "list the recorded analytics events");
    sub->add_option("--data-dir", options.dataDir, "folder of the settings store and the events");
    sub->add_option("--limit", options.limit, "how many of the newest events to list")
        ->check(CLI::PositiveNumber);
    return sub;
}

int RunAnalyticsCommand(const AnalyticsOptions& options, std::ostream& out) {
    std::string dir = eng::SettingsStore::ResolveDataDir(options.dataDir);
    if (dir.empty()) {
        eng::Log::Error("analytics: no data folder (set --data-dir)");
        return 1;
    }
    const std::string path = (std::filesystem::path(dir) / eng::EventTable::kFileName).string();
    std::error_code ec;
    // With `ec` a failed lookup does not throw; it counts as no file.
    if (!std::filesystem::is_regular_file(path, ec)) {
        out << "no analytics events recorded yet (" << path << ")\n";
        return 0;
    }
    eng::EventTable table;
    if (!table.OpenReadOnly(path)) return 1;
    out << table.count() << " events in " << path << "\n";
    out << "newest first:\n";
    for (const eng::StoredEvent& e : table.Newest(options.limit))
        out << "  " << FormatTime(e.timeMillis) << "  " << e.name << "  " << e.parameter << "="
            << e.value << "\n";
    out << "per event:\n";
    for (const auto& [name, n] : table.CountByName()) out << "  " << n << "  " << name << "\n";
    return 0;
}

}  // namespace trayek
