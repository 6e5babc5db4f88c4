// Settings store costs: a read that finds its key, a read that misses, and a write (into the
// store's change log, which its thread copies into SQLite). Writes are also timed one at a time,
// because a frame feels the slowest write, not the average one.
#include <benchmark/benchmark.h>
#include <stdlib.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "engine/store/SettingsStore.h"

namespace {

// A store filled like the game's: money, ownership and tuning of a dozen buses, cities, trip.
void FillLikeTheGame(eng::SettingsStore& store) {
    store.SetInt("Currency", 4000);
    store.SetInt("CarID", 2);
    store.SetString("Setir", "Tilt");
    store.SetString("Traffic", "Medium");
    store.SetInt("Graphic", 3);
    store.SetString("Origin", "Satu");
    store.SetString("Destination", "Dua");
    for (int n = 0; n < 12; ++n) {
        const std::string i = std::to_string(n);
        store.SetInt("Car" + i, 3);
        for (const char* w : {"CamberFL", "CamberFR", "CamberRL", "CamberRR", "AirSus"})
            store.SetFloat(w + i, 0.5f);
    }
    for (int n = 1; n <= 8; ++n)
        store.SetString("Kota" + std::to_string(n), "Kota nomor " + std::to_string(n));
}

struct TempStore {
    TempStore() {
        char pattern[] = "/tmp/trayek-bench-store-XXXXXX";
        dir = mkdtemp(pattern);
        store.Open(dir + "/settings.db");
        FillLikeTheGame(store);
    }
    ~TempStore() {
        store.Close();
        std::error_code ec;
        std::filesystem::remove_all(dir, ec);
    }
    std::string dir;
    eng::SettingsStore store;
};

void BM_ReadIntHit(benchmark::State& state) {
    TempStore t;
    for (auto _ : state) benchmark::DoNotOptimize(t.store.GetInt("Currency"));
}
BENCHMARK(BM_ReadIntHit);

void BM_ReadIntMiss(benchmark::State& state) {
    TempStore t;
    for (auto _ : state) benchmark::DoNotOptimize(t.store.GetInt("Car99", 0));
}
BENCHMARK(BM_ReadIntMiss);

// The steering mode is read on every physics step.
void BM_ReadStringHit(benchmark::State& state) {
    TempStore t;
    for (auto _ : state) benchmark::DoNotOptimize(t.store.GetString("Setir"));
}
BENCHMARK(BM_ReadStringHit);

void BM_HasKey(benchmark::State& state) {
    TempStore t;
    for (auto _ : state) benchmark::DoNotOptimize(t.store.HasKey("Origin"));
}
BENCHMARK(BM_HasKey);

// One money change: in the change log before the call returns, so that a kill keeps it.
void BM_WriteIntToFile(benchmark::State& state) {
    TempStore t;
    int32_t coins = 0;
    for (auto _ : state) t.store.SetInt("Currency", ++coins);
}
BENCHMARK(BM_WriteIntToFile);

void BM_WriteStringToFile(benchmark::State& state) {
    TempStore t;
    const std::string words[2] = {"Tilt", "Tombol"};
    int i = 0;
    for (auto _ : state) t.store.SetString("Setir", words[++i & 1]);
}
BENCHMARK(BM_WriteStringToFile);

// 100,000 money changes, each timed on its own: the median, the rare slow ones and the slowest,
// with the machine's load (one-minute average) beside them.
void BM_EveryWriteTimed(benchmark::State& state) {
    const size_t writes = static_cast<size_t>(state.range(0));
    std::vector<double> micros(writes);
    for (auto _ : state) {
        TempStore t;
        for (size_t i = 0; i < writes; ++i) {
            const auto start = std::chrono::steady_clock::now();
            t.store.SetInt("Currency", static_cast<int32_t>(i));
            const auto end = std::chrono::steady_clock::now();
            micros[i] = std::chrono::duration<double, std::micro>(end - start).count();
        }
    }
    std::sort(micros.begin(), micros.end());
    auto at = [&](double q) {
        return micros[static_cast<size_t>(q * static_cast<double>(writes - 1))];
    };
    state.counters["median_us"] = at(0.5);
    state.counters["p99_us"] = at(0.99);
    state.counters["p999_us"] = at(0.999);
    state.counters["max_us"] = micros.back();
    double load = 0.0;
    if (getloadavg(&load, 1) == 1) state.counters["load1"] = load;
}
BENCHMARK(BM_EveryWriteTimed)->Arg(100000)->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace
