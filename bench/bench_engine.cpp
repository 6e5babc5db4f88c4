// Per-frame cost of the engine core: 2,000 objects with one Update each and 500 running routines;
// and the cost of shutting an engine down with many objects in its scenes.
#include <benchmark/benchmark.h>

#include <memory>

#include "engine/core/Engine.h"

namespace {

class Ticker : public eng::Component {
  public:
    float value = 0;
    void Update() override { value += eng::Time::deltaTime(); }
};

eng::Routine Spin(int& counter) {
    for (;;) {
        ++counter;
        co_await eng::NextFrame();
    }
}

eng::Routine Wait(int& counter) {
    for (;;) {
        co_await eng::WaitSeconds(0.5f);
        ++counter;
    }
}

void BM_EngineFrame(benchmark::State& state) {
    eng::Engine engine;
    int counter = 0;
    for (int i = 0; i < 2000; ++i) {
        auto* t = eng::GameObject::Create("Obj" + std::to_string(i))->AddComponent<Ticker>();
        if (i < 250)
            t->StartRoutine(Spin(counter));
        else if (i < 500)
            t->StartRoutine(Wait(counter));
    }
    engine.RunFrames(2);
    for (auto _ : state) engine.Frame(1.0f / 60.0f);
    benchmark::DoNotOptimize(counter);
    state.counters["routines"] = static_cast<double>(engine.scheduler().RunningCount());
}
BENCHMARK(BM_EngineFrame)->Unit(benchmark::kMicrosecond);

// Shutting down with N objects: a root every four, each with three children, one component each,
// and a running routine on every tenth root. Only the engine's destruction is timed.
void BM_EngineTeardown(benchmark::State& state) {
    const int objects = static_cast<int>(state.range(0));
    int counter = 0;
    for (auto _ : state) {
        state.PauseTiming();
        auto engine = std::make_unique<eng::Engine>();
        for (int i = 0; i < objects / 4; ++i) {
            eng::GameObject* root = eng::GameObject::Create("Root" + std::to_string(i));
            auto* t = root->AddComponent<Ticker>();
            if (i % 10 == 0) t->StartRoutine(Spin(counter));
            for (int k = 0; k < 3; ++k) {
                eng::GameObject* child = eng::GameObject::Create("Child");
                child->transform().SetParent(&root->transform());
                child->AddComponent<Ticker>();
            }
        }
        engine->RunFrames(1);
        state.ResumeTiming();
        engine.reset();
    }
    benchmark::DoNotOptimize(counter);
}
BENCHMARK(BM_EngineTeardown)->Arg(25000)->Arg(100000)->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace
