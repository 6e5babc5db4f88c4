// The application: command-line options, start-up of the runtime and the game, the main loop.
#pragma once
#include <string>

#include "engine/runtime/Runtime.h"

namespace trayek {

struct AppOptions {
    eng::RuntimeOptions runtime;
    int frames = -1;        // < 0: no limit
    float seconds = -1.0f;  // < 0: no limit
    std::string scene;      // empty: the game's start scene
    std::string script;     // console script, "-" for standard input
    std::string screenshotAtEnd;
};

/// Runs the game until it quits, the frame or time limit is reached or the script ends.
/// Returns the process exit code.
int RunApp(const AppOptions& options);

}  // namespace trayek
