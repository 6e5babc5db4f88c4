// Start-up and the main loop of the executable.
#include "app/App.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iostream>

#include "app/Console.h"
#include "app/DesktopControls.h"
#include "app/DirectTrip.h"
#include "app/GameSetup.h"
#include "app/SampleScene.h"
#include "app/StatsOverlay.h"
#include "app/TripTape.h"
#include "engine/core/Log.h"
#include "engine/scene/SceneManager.h"
#include "engine/store/SettingsStore.h"
#include "game/input/ControlBindings.h"

namespace trayek {
namespace {

namespace fs = std::filesystem;

class RuntimeHost : public ConsoleHost {
  public:
    explicit RuntimeHost(eng::Runtime& rt) : rt_(rt) {}
    eng::Engine& engine() override { return rt_.engine(); }
    void StepFrames(int frames) override {
        for (int i = 0; i < frames && rt_.running(); ++i) {
            rt_.Frame();
            ++stepped;
        }
    }
    bool Screenshot(const std::string& path) override { return rt_.Screenshot(path); }
    std::string StatsReport() override { return rt_.frameStats().Report(); }
    int64_t stepped = 0;

  private:
    eng::Runtime& rt_;
};

bool HasDisplay() {
    const char* x = std::getenv("DISPLAY");
    const char* w = std::getenv("WAYLAND_DISPLAY");
    return (x && *x) || (w && *w);
}

/// Stops writing the log file when the run ends, however it ends.
struct LogFileGuard {
    ~LogFileGuard() { eng::Log::SetFile(""); }
};

/// Why the content folder the player named cannot be used ("" when it can).
std::string CheckContentDir(const std::string& dir) {
    std::error_code ec;
    if (!fs::is_directory(dir, ec)) return "the content folder \"" + dir + "\" does not exist";
    if (!fs::is_directory(fs::path(dir) / "scenes", ec))
        return "the content folder \"" + dir + "\" has no built scenes (no scenes folder)";
    return {};
}

/// Why the script cannot be run ("" when it can be read).
std::string CheckScript(const std::string& path) {
    if (path == "-") return {};
    std::error_code ec;
    if (fs::is_directory(path, ec)) return "the script \"" + path + "\" is a folder, not a file";
    if (!std::ifstream(path)) return "cannot read the script \"" + path + "\"";
    return {};
}

/// The player's bindings file in the data folder; none for a run without a store of its own.
std::string BindingsPath(const eng::RuntimeOptions& ro) {
    if (!ro.persistentStore) return {};
    const std::string dir = eng::SettingsStore::ResolveDataDir(ro.dataDir);
    return dir.empty() ? std::string() : (fs::path(dir) / ControlBindings::kFileName).string();
}

}  // namespace

std::string CheckSceneName(const std::string& name, const std::string& contentDir) {
    if (name.empty()) return "the scene name is empty";
    for (unsigned char c : name)
        if (c == '/' || c == '\\' || c < 0x20)
            return "the scene \"" + name + "\" is a path; give the name of a built scene";
    if (name.find("..") != std::string::npos)
        return "the scene \"" + name + "\" is a path; give the name of a built scene";
    if (name == kSampleSceneName) return {};
    std::error_code ec;
    if (!fs::is_regular_file(fs::path(contentDir) / "scenes" / (name + ".json"), ec))
        return "no built scene \"" + name + "\" in \"" + contentDir + "/scenes\"";
    return {};
}

std::string StartLogFile(const std::string& dataDir) {
    const std::string dir = eng::SettingsStore::ResolveDataDir(dataDir);
    if (dir.empty()) return {};  // the store has said why
    const fs::path log = fs::path(dir) / "trayek.log";
    std::error_code ec;
    if (fs::exists(log, ec)) fs::rename(log, fs::path(dir) / "trayek.log.1", ec);
    if (ec)
        eng::Log::Warning("the previous log \"" + log.string() +
                          "\" is written over: " + ec.message());
    if (ec) fs::remove(log, ec);
    if (!eng::Log::SetFile(log.string())) {
        eng::Log::Warning("cannot write the log file \"" + log.string() + "\"");
        return {};
    }
    return log.string();
}

int RunApp(const AppOptions& o) {
    AppOptions options = o;
    eng::RuntimeOptions& ro = options.runtime;
    TripTape tape;
    if (!options.replay.empty()) {
        // A replay runs as the recording did, headless and apart from the player's own data.
        std::ifstream in(options.replay, std::ios::binary);
        std::string why;
        if (!in) why = "cannot read the recording \"" + options.replay + "\"";
        if (why.empty() && !TripTape::Read(in, tape, why)) why = options.replay + ": " + why;
        if (why.empty() && tape.version != GameVersion())
            why = options.replay + ": recorded by game version " + tape.version +
                  ", which this version (" + GameVersion() + ") cannot replay exactly";
        if (!why.empty()) {
            eng::Log::Error(why);
            return 1;
        }
        ro.headless = true;
        ro.persistentStore = false;
        ro.seed = tape.seed;
        options.scene = tape.scene;
    }
    if (!ro.headless && !HasDisplay()) {
        eng::Log::Error("no display to open a window on: run with --headless, or under Xvfb");
        return 1;
    }
    const char* envContent = std::getenv("TRAYEK_CONTENT_DIR");
    const bool contentChosen = !ro.contentDir.empty() || (envContent && *envContent);
    if (ro.contentDir.empty()) ro.contentDir = DefaultContentDir();
    // A folder the player named must be there; only the build's own default may be missing
    // (then the sample scene shows the engine working).
    std::string why = contentChosen ? CheckContentDir(ro.contentDir) : "";
    if (why.empty() && !options.scene.empty()) why = CheckSceneName(options.scene, ro.contentDir);
    if (why.empty() && !options.script.empty()) why = CheckScript(options.script);
    if (!why.empty()) {
        eng::Log::Error(why);
        return 1;
    }
    // Nobody sees a headless run's frames: it leaves the drawing out unless asked to draw (to
    // count what a window would show). The game plays the same either way.
    ro.headlessDrawing = options.draw;
    // A trip without a player runs headless at 30 frames a game second: the physics keeps its
    // own fixed step, and the frames between cost half as much.
    if (options.autopilot && ro.headless) ro.headlessFrameTime = 1.0f / 30.0f;
    LogFileGuard logFile;
    if (ro.persistentStore) StartLogFile(ro.dataDir);
    ro.registerAssets = [](eng::Engine& e) { RegisterGameAssets(e); };

    // Type tables first: starting the runtime already reads the built templates.
    eng::RegisterEngineTypes();
    RegisterPackageTypes();
    RegisterGameTypes();
    RegisterSampleTypes();
    StatsOverlay::Register();
    eng::Runtime runtime(ro);
    if (!runtime.Start()) return 1;
    auto* scenes = runtime.engine().GetSystem<eng::SceneManager>();
    scenes->RegisterBuilder(kSampleSceneName, BuildSampleScene);

    std::string scene = options.scene.empty() ? DefaultStartScene(ro.contentDir) : options.scene;
    TripRun trip(runtime, std::cout);
    // A replay's store is the recorded one, whole; any other start may skip the menu.
    if (!options.replay.empty())
        TripRun::PrepareReplay(tape);
    else
        DirectTrip::Prepare(scene);
    if (!options.trip.recordPath.empty()) trip.BeginRecording(ro.seed, scene);
    if (!scenes->LoadNow(scene)) return 1;
    DesktopControls::Install(runtime.engine(), BindingsPath(ro));
    StatsOverlay::Install(runtime.engine(), runtime.frameStats());
    eng::Log::Info("started in scene \"" + scene + "\"" + (ro.headless ? " (headless)" : ""));

    RuntimeHost host(runtime);
    int result = 0;
    if (!options.replay.empty()) return trip.Replay(tape);
    if (options.autopilot) {
        result = trip.Autopilot(options.trip);
        if (options.stats) std::cout << runtime.frameStats().Report() << std::flush;
        return result;
    }
    if (!options.script.empty()) {
        Console console(host, std::cout);
        if (options.script == "-") {
            result = console.Run(std::cin, "stdin");
        } else {
            std::ifstream in(options.script);
            if (!in) {
                eng::Log::Error("cannot read the script \"" + options.script + "\"");
                return 1;
            }
            result = console.Run(in, options.script);
        }
        if (result != 0) {
            if (options.stats) std::cout << runtime.frameStats().Report() << std::flush;
            return result;
        }
    }

    bool limited = options.frames >= 0 || options.seconds >= 0;
    if (!limited && ro.headless && options.script.empty()) {
        options.frames = 600;  // a headless run without a limit or a script shows 10 s and stops
        limited = true;
    }
    if (options.frames >= 0) {
        host.StepFrames(static_cast<int>(options.frames));
    } else if (options.seconds >= 0) {
        host.StepSeconds(options.seconds);  // game time, however long the frames take
    } else if (!ro.headless) {
        while (runtime.running()) host.StepFrames(1);
    }
    if (!options.screenshotAtEnd.empty() && !runtime.Screenshot(options.screenshotAtEnd))
        eng::Log::Warning("no screenshot was saved (headless runs have no picture)");
    eng::Log::Info("stopped after " + std::to_string(host.stepped) + " frames");
    if (options.stats) std::cout << runtime.frameStats().Report() << std::flush;
    return result;
}

}  // namespace trayek
