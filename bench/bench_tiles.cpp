// Loading a terrain tile as the game does on a map change: the scene file read, every object of
// the town, the junction, the stops and the villages made and started, and one frame after. The
// content is built once into a temporary folder first; each run loads tile n over the last one.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <memory>
#include <string>
#include <system_error>

#include <unistd.h>

#include "content/ContentAssets.h"
#include "content/ContentBuilder.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/runtime/Runtime.h"
#include "engine/scene/SceneManager.h"
#include "game/GameTypes.h"
#include "packages/carmotor/CarMotor.h"
#include "packages/vehicle/RegisterVehicleTypes.h"
#include "packages/waypoints/WaypointMover.h"

namespace {

namespace fs = std::filesystem;

// The built content in a folder of its own, removed when the benchmark ends.
struct BuiltContent {
    BuiltContent() {
        eng::Log::SetTerminalEnabled(false);
        eng::RegisterEngineTypes();
        pkg::RegisterVehicleTypes();
        pkg::RegisterCarMotorTypes();
        pkg::RegisterWaypointTypes();
        trayek::RegisterGameTypes();
        std::error_code ec;
        dir = fs::temp_directory_path(ec) / ("trayek-bench-tiles-" + std::to_string(::getpid()));
        fs::create_directories(dir / "data", ec);
        eng::EngineConfig config;
        config.contentDir = dir.string();
        eng::Engine builder(config);
        ok = trayek::content::BuildDrivingContent(builder, dir.string());
    }
    ~BuiltContent() {
        std::error_code ec;
        fs::remove_all(dir, ec);
    }
    fs::path dir;
    bool ok = false;
};

BuiltContent& Content() {
    static BuiltContent content;
    return content;
}

void BM_LoadTile(benchmark::State& state) {
    BuiltContent& content = Content();
    if (!content.ok) {
        state.SkipWithError("the content did not build");
        return;
    }
    eng::RuntimeOptions options;
    options.headless = true;
    options.contentDir = content.dir.string();
    options.dataDir = (content.dir / "data").string();
    options.registerAssets = trayek::content::RegisterContentAssets;
    eng::Runtime runtime(options);
    if (!runtime.Start()) {
        state.SkipWithError("the runtime did not start");
        return;
    }
    auto* scenes = runtime.engine().GetSystem<eng::SceneManager>();
    const std::string tile = "Terrain " + std::to_string(state.range(0));
    for (auto _ : state) {
        if (!scenes->LoadNow(tile)) {
            state.SkipWithError("the tile did not load");
            return;
        }
        runtime.RunFrames(1);
    }
    state.counters["objects"] = static_cast<double>(runtime.engine().objects().size());
}
BENCHMARK(BM_LoadTile)->DenseRange(1, 8)->Unit(benchmark::kMillisecond);

}  // namespace
