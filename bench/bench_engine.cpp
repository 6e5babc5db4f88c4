// Per-frame cost of the engine core: 2,000 objects with one Update each and 500 running routines.
#include <benchmark/benchmark.h>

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

}  // namespace
