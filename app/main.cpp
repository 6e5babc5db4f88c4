// trayek: the game executable. Desktop mode opens a window; --headless runs the same game with
// null backends, a fixed frame time and a fixed seed, optionally driven by a console script.
#include <CLI/CLI.hpp>
#include <fstream>
#include <iostream>

#include "app/AnalyticsCommand.h"
#include "app/App.h"
#include "app/DesktopControls.h"

int main(int argc, char** argv) {
    trayek::AppOptions o;
    o.runtime.headless = false;  // a window unless asked otherwise
    CLI::App cli{"Trayek: a bus-driving game"};
    cli.footer(std::string("Controls: ") + trayek::DesktopControls::kBindings);
    cli.add_flag("--headless", o.runtime.headless, "run without a window or sound device");
    cli.add_option("--frames", o.frames, "stop after this many frames")
        ->check(CLI::NonNegativeNumber);
    cli.add_option("--seconds", o.seconds, "stop after this many seconds of game time")
        ->check(CLI::NonNegativeNumber);
    cli.add_option("--scene", o.scene, "the scene to start in");
    cli.add_option("--seed", o.runtime.seed, "seed of the random generator");
    cli.add_option("--data-dir", o.runtime.dataDir, "folder of the settings store and the log");
    cli.add_option("--content-dir", o.runtime.contentDir,
                   "folder of the built scenes and templates");
    cli.add_option("--script", o.script,
                   "automation console script to run (a file, or - for standard input)");
    cli.add_option("--width", o.runtime.width, "window width")->check(CLI::Range(320, 7680));
    cli.add_option("--height", o.runtime.height, "window height")->check(CLI::Range(200, 4320));
    cli.add_flag("--fullscreen", o.runtime.fullscreen, "start in fullscreen");
    cli.add_flag("!--no-vsync", o.runtime.vsync, "do not wait for the display's refresh");
    cli.add_option("--fps", o.runtime.targetFrameRate, "target frame rate")
        ->check(CLI::Range(10, 500));
    cli.add_option("--screenshot", o.screenshotAtEnd,
                   "save a screenshot when the run ends (window only)");
    trayek::AnalyticsOptions analytics;
    CLI::App* analyticsCommand = trayek::AddAnalyticsCommand(cli, analytics);
    try {
        cli.parse(argc, argv);
    } catch (const CLI::ParseError& e) {
        return cli.exit(e);
    }
    if (analyticsCommand->parsed()) return trayek::RunAnalyticsCommand(analytics, std::cout);
    return trayek::RunApp(o);
}
