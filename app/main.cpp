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
    // In CLI11 a validator returns an empty string to accept and a message to refuse. The parsed
    // number is thrown away here, as the option stores its text; main reads it again after parsing
    // with the same limits, so the two places must change together.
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
            // Works like the seconds check, but through ReadInteger, so the limit is a whole
            // number of frames.
            long long v;
            std::string why;
            return trayek::ReadInteger(text, 0, trayek::kMaxRunFrames, v, why) ? std::string()
                                                                               : why;
        },
        "FRAMES");
}

}  // namespace

// Binds the options, parses them, refuses combinations that make no sense and hands the rest to
// RunApp, whose result is the exit code. Bad usage returns 2, which sets it apart from the 1 of a
// trip or replay that failed.
int main(int argc, char** argv) {
    trayek::AppOptions o;
    o.runtime.headless = false;  // a window unless asked otherwise
    // Kept as text so that an option not given (empty) differs from a given 0, and so that the
    // validators see exactly what was typed.
    std::string frames, seconds;
    CLI::App cli{"Trayek: a bus-driving game"};
    cli.footer("Controls (as bindings.json in the data folder sets them):\n" +
               trayek::DesktopControls::BindingsText());
    cli.add_flag("--headless", o.runtime.headless, "run without a window or sound device");
    cli.add_option("--frames", frames, "stop after this many frames")->check(FramesCheck());
    cli.add_option("--seconds", seconds, "stop after this many seconds of game time")
        ->check(SecondsCheck());
    cli.add_flag("--draw", o.draw,
                 "headless: draw every frame all the same, into a renderer that counts what a "
                 "window would show (--stats then reports the draws)");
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
    // The leading "!" is CLI11's mark for a negated flag: giving --no-vsync stores false, and
    // leaving it out keeps the default in the options.
    cli.add_flag("!--no-vsync", o.runtime.vsync, "do not wait for the display's refresh");
    cli.add_option("--fps", o.runtime.targetFrameRate, "target frame rate")
        ->check(CLI::Range(10, 500));
    cli.add_option("--screenshot", o.screenshotAtEnd,
                   "save a screenshot when the run ends (window only)");
    cli.add_flag("--stats", o.stats,
                 "print frame statistics when the run ends (frame times, stage times, draws, "
                 "memory); F3 shows them in a window");
    cli.add_flag("--autopilot", o.autopilot,
                 "drive one trip by the autopilot: from the menu (steering buttons, a bus, the "
                 "cities) to the finish, reporting as it goes; exits 0 when the trip is done");
    // The limits match the numbered city buttons that the autopilot presses in the menu.
    cli.add_option("--origin", o.trip.origin, "the autopilot trip's origin city (1-8)")
        ->check(CLI::Range(1, 8));
    cli.add_option("--destination", o.trip.destination,
                   "the autopilot trip's destination city (1-8)")
        ->check(CLI::Range(1, 8));
    cli.add_option("--trip-timeout", o.trip.timeoutSeconds,
                   "game seconds the autopilot trip may take before it counts as failed")
        ->check(CLI::Range(1.0, 86400.0));
    cli.add_flag("--finish-with-advert", o.trip.finishWithAdvert,
                 "the autopilot trip leaves the finish dialog through the rewarded advert "
                 "(three times the fare) instead of \"No\"");
    cli.add_option("--record", o.trip.recordPath,
                   "write the autopilot trip's inputs, seed and states to FILE");
    cli.add_option("--replay", o.replay,
                   "play a recorded trip back headless and check it reaches the recorded states");
    // Declared here because the subcommand is set up with it before parsing and it is read again
    // when the command runs, so it has to live through both.
    trayek::AnalyticsOptions analytics;
    // Must be added before parse, which would otherwise not know the subcommand.
    CLI::App* analyticsCommand = trayek::AddAnalyticsCommand(cli, analytics);
    try {
        cli.parse(argc, argv);
    } catch (const CLI::ParseError& e) {
        // CLI11 reports --help as an exception too, with exit code 0; cli.exit then prints the
        // help text and returns that code.
        if (e.get_exit_code() == 0) return cli.exit(e);  // --help
        // One line, like every other complaint of the game.
        std::cerr << "trayek: " << e.what() << " (see --help)\n";
        return 2;
    }
    // Comes before the checks below, so the rules for trips and replays do not apply to the
    // analytics command.
    if (analyticsCommand->parsed()) return trayek::RunAnalyticsCommand(analytics, std::cout);
    // The defaults count as well: the destination is 2 unless given, so --autopilot --origin 2
    // alone is refused here. Without --autopilot the cities are not compared.
    if (o.autopilot && o.trip.origin == o.trip.destination) {
        std::cerr << "trayek: --origin and --destination name the same city (see --help)\n";
        return 2;
    }
    // Only the autopilot's trip writes a tape, so without it the option would silently do nothing.
    if (!o.trip.recordPath.empty() && !o.autopilot) {
        std::cerr << "trayek: --record records an autopilot trip; add --autopilot (see --help)\n";
        return 2;
    }
    // A replay takes its presses and commands from the tape, and input from another source would
    // lead it away from the recorded states.
    if (!o.replay.empty() && (o.autopilot || !o.script.empty())) {
        std::cerr << "trayek: --replay plays a recording on its own, without --autopilot or "
                     "--script (see --help)\n";
        return 2;
    }
    std::string why;
    long long n = 0;
    double s = 0.0;
    // The validators have already accepted these texts, so why is not reported. Without the option
    // the default in o stays untouched, while --frames 0 does set 0.
    if (!frames.empty() && trayek::ReadInteger(frames, 0, trayek::kMaxRunFrames, n, why))
        o.frames = n;
    if (!seconds.empty() && trayek::ReadNumber(seconds, 0.0, trayek::kMaxRunSeconds, s, why))
        o.seconds = s;
    return trayek::RunApp(o);
}
