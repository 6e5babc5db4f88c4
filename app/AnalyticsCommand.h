// `trayek analytics`: lists the events the game recorded, newest first, and how many of each.
#pragma once
#include <ostream>
#include <string>

namespace CLI {
class App;
}

namespace trayek {

struct AnalyticsOptions {
    std::string dataDir;  // empty: the XDG data folder, as the game uses
    int limit = 50;       // events listed
};

/// Adds the subcommand to the command line; `options` receive its values.
CLI::App* AddAnalyticsCommand(CLI::App& cli, AnalyticsOptions& options);

/// Prints the listing to `out`; 0, or 1 with one error line when there is nothing to read.
int RunAnalyticsCommand(const AnalyticsOptions& options, std::ostream& out);

}  // namespace trayek
