// Terrain authoring: one 3000 m tile (1025 x 1025 heights, 1024 x 1024 surface weights) on one
// worker and on every core, and the world's eight tiles made together.
#include <benchmark/benchmark.h>

#include <thread>
#include <vector>

#include "content/terrain/TerrainTile.h"

namespace {

trayek::content::TerrainTileSettings Tile(int n) {
    trayek::content::TerrainTileSettings s;
    s.ground = {n, 3, 400.0f, 0.25f};
    s.mountain = {n + 100, 3, 700.0f, 0.8f};
    return s;
}

void BM_OneTile(benchmark::State& state) {
    const int workers = static_cast<int>(state.range(0));
    for (auto _ : state) {
        auto tile = trayek::content::GenerateTerrainTile(Tile(1), workers);
        benchmark::DoNotOptimize(tile.heights.data());
        benchmark::DoNotOptimize(tile.weights.data());
    }
}
BENCHMARK(BM_OneTile)
    ->Arg(1)
    ->Arg(static_cast<int>(std::thread::hardware_concurrency()))
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

void BM_EightTiles(benchmark::State& state) {
    std::vector<trayek::content::TerrainTileSettings> settings;
    for (int i = 1; i <= 8; ++i) settings.push_back(Tile(i));
    for (auto _ : state) {
        auto tiles = trayek::content::GenerateTerrainTiles(settings);
        benchmark::DoNotOptimize(tiles.data());
    }
}
BENCHMARK(BM_EightTiles)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
