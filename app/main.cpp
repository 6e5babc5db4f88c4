// trayek: the game executable. Desktop mode opens a window; --headless runs the same game with
// null backends, a fixed frame time and a fixed seed, optionally driven by a console script.
#include <CLI/CLI.hpp>
#include <iostream>

#include "app/AnalyticsCommand.h"
#include "app/App.h"
#include "app/DesktopControls.h"
#include "app/NumberText.h"

namespace {

// A number option read by our own rules: finite, whole where it counts, in range.
CLI::Validator SecondsCheck() {
    return CLI::Validator(
        [](std::string& text) {
            double v;
            std::string why;
            return trayek::ReadNumber(text, 0.0, trayek::kMaxRunSeconds, v, why) ? std::string()
                                                                                 : why;
        },
        "SECONDS");
}

CLI::Validator FramesCheck() {
    return CLI::Validator(
        [](std::string& text) {
            long long v;
            std::string why;
            return trayek::ReadInteger(text, 0, trayek::kMaxRunFrames, v, why) ? std::string()
                                                                               : why;
        },
        "FRAMES");
}

}  // namespace

int main(int argc, char** argv) {
    trayek::AppOptions o;
    o.runtime.headless = false;  // a window unless asked otherwise
    std::string frames, seconds;
    CLI::App cli{"Trayek: a bus-driving game"};
    cli.footer("Controls (as bindings.json in the data folder sets them):\n" +
               trayek::DesktopControls::BindingsText());
    cli.add_flag("--headless", o.runtime.headless, "run without a window or sound device");
    cli.add_option("--frames", frames, "stop after this many frames")->check(FramesCheck());
    cli.add_option("--seconds", seconds, "stop after this many seconds of game time")
        ->check(SecondsCheck());
    cli.add_option("--scene", o.scene, "the built scene to start in (a name, such as \"Menu\")");
    cli.add_option("--seed", o.runtime.seed, "seed of the random generator");
    cli.add_option("--data-dir", o.runtime.dataDir,
                   "folder of the settings store and the log (trayek.log)");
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
    cli.add_flag("--stats", o.stats,
                 "print frame statistics when the run ends (frame times, stage times, draws, "
                 "memory); F3 shows them in a window");
    trayek::AnalyticsOptions analytics;
    CLI::App* analyticsCommand = trayek::AddAnalyticsCommand(cli, analytics);
    try {
        cli.parse(argc, argv);
    } catch (const CLI::ParseError& e) {
        if (e.get_exit_code() == 0) return cli.exit(e);  // --help
        // One line, like every other complaint of the game.
        std::cerr << "trayek: " << e.what() << " (see --help)\n";
        return 2;
    }
    if (analyticsCommand->parsed()) return trayek::RunAnalyticsCommand(analytics, std::cout);
    std::string why;
    long long n = 0;
    double s = 0.0;
    if (!frames.empty() && trayek::ReadInteger(frames, 0, trayek::kMaxRunFrames, n, why))
        o.frames = n;
    if (!seconds.empty() && trayek::ReadNumber(seconds, 0.0, trayek::kMaxRunSeconds, s, why))
        o.seconds = s;
    return trayek::RunApp(o);
}
