// Start-up and the main loop of the executable.
#include "app/App.h"

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iostream>

#include "app/Console.h"
#include "app/DesktopControls.h"
#include "app/GameSetup.h"
#include "app/SampleScene.h"
#include "engine/core/Log.h"
#include "engine/scene/SceneManager.h"

namespace trayek {
namespace {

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
    int64_t stepped = 0;

  private:
    eng::Runtime& rt_;
};

bool HasDisplay() {
    const char* x = std::getenv("DISPLAY");
    const char* w = std::getenv("WAYLAND_DISPLAY");
    return (x && *x) || (w && *w);
}

}  // namespace

int RunApp(const AppOptions& o) {
    AppOptions options = o;
    eng::RuntimeOptions& ro = options.runtime;
    if (!ro.headless && !HasDisplay()) {
        eng::Log::Error("no display to open a window on: run with --headless, or under Xvfb");
        return 1;
    }
    if (ro.contentDir.empty()) ro.contentDir = DefaultContentDir();
    ro.registerAssets = [](eng::Engine& e) { RegisterGameAssets(e); };

    // Type tables first: starting the runtime already reads the built templates.
    eng::RegisterEngineTypes();
    RegisterPackageTypes();
    RegisterGameTypes();
    RegisterSampleTypes();
    DesktopControls::Register();
    eng::Runtime runtime(ro);
    if (!runtime.Start()) return 1;
    auto* scenes = runtime.engine().GetSystem<eng::SceneManager>();
    scenes->RegisterBuilder(kSampleSceneName, BuildSampleScene);

    std::string scene = options.scene.empty() ? DefaultStartScene(ro.contentDir) : options.scene;
    if (!scenes->LoadNow(scene)) return 1;
    DesktopControls::Install(runtime.engine());
    eng::Log::Info("started in scene \"" + scene + "\"" + (ro.headless ? " (headless)" : ""));

    RuntimeHost host(runtime);
    int result = 0;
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
        if (result != 0) return result;
    }

    bool limited = options.frames >= 0 || options.seconds >= 0;
    if (!limited && ro.headless && options.script.empty()) {
        options.frames = 600;  // a headless run without a limit or a script shows 10 s and stops
        limited = true;
    }
    if (limited) {
        int frames =
            options.frames >= 0
                ? options.frames
                : static_cast<int>(std::ceil(options.seconds / ro.headlessFrameTime - 1e-4));
        host.StepFrames(frames);
    } else if (!ro.headless) {
        while (runtime.running()) host.StepFrames(1);
    }
    if (!options.screenshotAtEnd.empty() && !runtime.Screenshot(options.screenshotAtEnd))
        eng::Log::Warning("no screenshot was saved (headless runs have no picture)");
    eng::Log::Info("stopped after " + std::to_string(host.stepped) + " frames");
    return result;
}

}  // namespace trayek
