// Terrain authoring: one 3000 m tile (1025 x 1025 heights, 1024 x 1024 surface weights) on one
// worker and on every core, and the world's eight tiles made together.
#include <benchmark/benchmark.h>

#include <thread>
#include <vector>

#include "content/terrain/TerrainTile.h"
#include "engine/render/Terrain.h"
#include "game/terrain/PerlinNoise.h"
#include "game/terrain/TerrainGenerator.h"

namespace {

// The mountain's first value is the ground's plus 100, so Tile(1) to Tile(8) use 1 to 8 and 101 to
// 108 and no two noise fields start from the same number.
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
// Wall time is reported because the main thread's CPU time would leave out work done on other
// threads.
BENCHMARK(BM_OneTile)
    ->Arg(1)
    ->Arg(static_cast<int>(std::thread::hardware_concurrency()))
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

// The two steps of a tile on one worker: the noise heights, then the weights from them.
void BM_Heights(benchmark::State& state) {
    const auto s = Tile(1);
    const trayek::PerlinNoise g(s.ground.seed), m(s.mountain.seed);
    // Allocated once outside the loop, so only the noise is timed; it must hold all 1025 x 1025
    // samples that the row range 0 to 1025 writes.
    std::vector<float> heights(1025u * 1025u);
    for (auto _ : state) {
        trayek::TerrainGenerator::FillHeights(g, s.ground, m, s.mountain, 3000, 1025, 0, 1025,
                                              heights.data());
        benchmark::DoNotOptimize(heights.data());
    }
}
BENCHMARK(BM_Heights)->Unit(benchmark::kMillisecond);

void BM_Weights(benchmark::State& state) {
    // The tile and its height data are prepared before the loop, which keeps the cost of the noise
    // out of the weights' time.
    const auto tile = trayek::content::GenerateTerrainTile(Tile(1), 1);
    eng::TerrainData data;
    data.SetHeightmapResolution(tile.resolution);
    data.size = tile.size;
    data.SetHeights(tile.heights);
    std::vector<eng::Vec4> weights(1024u * 1024u);
    for (auto _ : state) {
        trayek::TerrainGenerator::FillAlphaMaps(data, 0, 1024, weights.data());
        benchmark::DoNotOptimize(weights.data());
    }
}
BENCHMARK(BM_Weights)->Unit(benchmark::kMillisecond);

void BM_EightTiles(benchmark::State& state) {
    std::vector<trayek::content::TerrainTileSettings> settings;
    // Each tile gets its own settings, so the eight are different work and not one tile repeated.
    for (int i = 1; i <= 8; ++i) settings.push_back(Tile(i));
    for (auto _ : state) {
        auto tiles = trayek::content::GenerateTerrainTiles(settings);
        benchmark::DoNotOptimize(tiles.data());
    }
}
// One iteration is all eight tiles; divide by 8 to compare with BM_OneTile.
BENCHMARK(BM_EightTiles)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
