// The application: command-line options, start-up of the runtime and the game, the main loop.
#pragma once
#include <string>

#include "app/TripRun.h"
#include "engine/runtime/Runtime.h"

namespace trayek {

struct AppOptions {
    eng::RuntimeOptions runtime;
    long long frames = -1;  // < 0: no limit
    double seconds = -1.0;  // < 0: no limit; seconds of game time
    std::string scene;      // empty: the game's start scene
    std::string script;     // console script, "-" for standard input
    std::string screenshotAtEnd;
    bool stats = false;      // print the frame statistics when the run ends
    bool draw = false;       // headless: draw every frame all the same (into the null renderer)
    bool autopilot = false;  // one trip by the autopilot, from the menu to the finish
    TripRunOptions trip;     // its cities, time limit and recording
    std::string replay;      // a recorded trip to play back headless
};

/// Runs the game until it quits, the frame or time limit is reached or the script ends.
/// Returns the process exit code.
int RunApp(const AppOptions& options);

/// Why a scene name given from outside cannot be started ("" when it can): it must be the name
/// of a built scene in `contentDir`/scenes or of the sample, never a path.
std::string CheckSceneName(const std::string& name, const std::string& contentDir);

/// Where the log of this run goes: "trayek.log" in the data folder, the previous run's kept as
/// "trayek.log.1". Returns the file's path, or "" (with one warning) when it cannot be written.
std::string StartLogFile(const std::string& dataDir);

}  // namespace trayek
