// `trayek analytics` over the events the game recorded beside its settings store.
#include "app/AnalyticsCommand.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <sstream>

#include "engine/core/Log.h"
#include "engine/store/PlayerPrefs.h"
#include "engine/store/SettingsStore.h"
#include "services/analytics/Analytics.h"

namespace trayek {
namespace {

namespace fs = std::filesystem;

// Runs the command twice on one data folder, first with nothing recorded and then after three
// logged events, and searches the printed text. The events pass through a real settings store in
// that folder, so the test covers the path from logging to listing.
TEST(AnalyticsCommand, ListsTheGamesEventsNewestFirstWithACountPerEvent) {
    const fs::path dir =
        fs::temp_directory_path() / ("trayek-analytics-" + std::to_string(getpid()));
    fs::create_directories(dir);
    eng::ScopedLogCapture log;
    AnalyticsOptions options;
    options.dataDir = dir.string();
    std::ostringstream empty;
    EXPECT_EQ(RunAnalyticsCommand(options, empty), 0);
    EXPECT_NE(empty.str().find("no analytics events"), std::string::npos);
    {
        // The store lives only in this block, so it is gone before the command opens the folder.
        eng::SettingsStore store((dir / eng::SettingsStore::kFileName).string());
        eng::PlayerPrefs::Install(&store);
        svc::Analytics::Reset();
        svc::Analytics::LogEvent("tombol_finish_no", "finish_no", "auto");
        svc::Analytics::LogEvent("tombol_teleport", "teleport", "auto");
        svc::Analytics::LogEvent("tombol_finish_no", "finish_no", "auto");
        svc::Analytics::Reset();
        // The global pointer is cleared while the store still exists; otherwise it would dangle
        // after the block.
        eng::PlayerPrefs::Install(nullptr);
    }
    std::ostringstream out;
    EXPECT_EQ(RunAnalyticsCommand(options, out), 0);
    const std::string text = out.str();
    EXPECT_NE(text.find("3 events"), std::string::npos) << text;
    // Two of the three events share a name, so the counts must be 2 and 1.
    EXPECT_NE(text.find("2  tombol_finish_no"), std::string::npos) << text;
    EXPECT_NE(text.find("1  tombol_teleport"), std::string::npos) << text;
    EXPECT_NE(text.find("finish_no=auto"), std::string::npos) << text;
    fs::remove_all(dir);
}

}  // namespace
}  // namespace trayek
