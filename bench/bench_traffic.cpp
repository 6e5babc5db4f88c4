// Cost of one frame of dense traffic: about 150 cars on a closed four-lane loop with a
// crossroads and its lights, around a standing bus. Each frame holds one physics step, so it
// measures the drivers, the spawner, the lights, the car motors, the wheels and the step.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <memory>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/physics/PhysicsSystem.h"
#include "engine/store/PlayerPrefs.h"
#include "engine/store/SettingsStore.h"
#include "tests/game/traffic/TrafficLoopScene.h"

namespace {

using namespace trayek;

struct DenseTraffic {
    DenseTraffic() : storePath(std::filesystem::temp_directory_path() / "trayek_bench_traffic.db") {
        eng::Log::SetTerminalEnabled(false);  // the bare trip controller reports what it lacks
        std::filesystem::remove(storePath);
        store = std::make_unique<eng::SettingsStore>(storePath.string());
        eng::PlayerPrefs::Install(store.get());
        physics = engine.AddSystem(std::make_unique<eng::PhysicsSystem>(engine));
        scene = std::make_unique<testing::TrafficLoopScene>(engine);
        // A minute of driving: the initial fill, queues at the lights, cars handed back and out.
        for (int i = 0; i < 60 * 50; ++i) Step();
    }
    ~DenseTraffic() {
        scene.reset();
        eng::PlayerPrefs::Install(nullptr);
        std::filesystem::remove(storePath);
        eng::Log::SetTerminalEnabled(true);
    }
    void Step() { engine.Frame(engine.time().fixedDeltaTime); }

    std::filesystem::path storePath;
    std::unique_ptr<eng::SettingsStore> store;
    eng::Engine engine;
    eng::PhysicsSystem* physics = nullptr;
    std::unique_ptr<testing::TrafficLoopScene> scene;
};

void BM_DenseTrafficFrame(benchmark::State& state) {
    DenseTraffic world;
    for (auto _ : state) world.Step();
    const auto drivers = world.scene->Drivers();
    double moving = 0.0;
    for (const CarAIController* d : drivers) moving += d->curMoveSpeed > 1.0f ? 1.0 : 0.0;
    state.counters["cars"] = static_cast<double>(drivers.size());
    state.counters["movingCars"] = moving;
    state.counters["bodies"] = world.physics->stats().bodies;
    state.counters["wheels"] = world.physics->stats().wheels;
}
BENCHMARK(BM_DenseTrafficFrame)->Unit(benchmark::kMillisecond)->MinTime(5.0);

}  // namespace
