// Rows are independent in both fills, so a tile splits into bands of rows, one per worker; the
// weights read the finished heights, so they start once every height band is done.
#include "content/terrain/TerrainTile.h"

#include <fmt/format.h>

#include <algorithm>
#include <future>
#include <thread>

#include "engine/core/Log.h"
#include "engine/render/Terrain.h"
#include "game/terrain/PerlinNoise.h"
#include "game/terrain/TerrainGenerator.h"

namespace trayek::content {
namespace {

int Workers(int asked) {
#if defined(__EMSCRIPTEN__) && !defined(__EMSCRIPTEN_PTHREADS__)
    (void)asked;
    return 1;  // no threads to fill bands on in a browser build; one band gives the same tile
#endif
    if (asked > 0) return asked;
    return std::max(1, static_cast<int>(std::thread::hardware_concurrency()));
}

// Runs fill(rowBegin, rowEnd) over [0, rows) in `workers` bands and waits for all of them.
template <class Fill>
void InBands(int rows, int workers, Fill fill) {
    workers = std::clamp(workers, 1, std::max(rows, 1));
    if (workers == 1) {
        fill(0, rows);
        return;
    }
    std::vector<std::future<void>> bands;
    for (int w = 0; w < workers; ++w) {
        const int begin = rows * w / workers, end = rows * (w + 1) / workers;
        bands.push_back(std::async(std::launch::async, fill, begin, end));
    }
    for (auto& b : bands) b.get();
}

}  // namespace

TerrainTile GenerateTerrainTile(const TerrainTileSettings& s, int threads) {
    TerrainTile tile;
    const int n = TerrainGenerator::HeightmapResolutionFor(s.terrainSize);
    if (n < 2) {
        eng::Log::Error(
            fmt::format("content: a terrain tile of size {} is too small to build", s.terrainSize));
        return tile;
    }
    const PerlinNoise groundNoise(s.ground.seed), mountainNoise(s.mountain.seed);
    const int workers = Workers(threads);
    tile.resolution = n;
    tile.size = eng::Vec3(static_cast<float>(s.terrainSize), TerrainGenerator::kTerrainHeight,
                          static_cast<float>(s.terrainSize));
    tile.heights.resize(static_cast<size_t>(n) * static_cast<size_t>(n));
    InBands(n, workers, [&](int begin, int end) {
        TerrainGenerator::FillHeights(groundNoise, s.ground, mountainNoise, s.mountain,
                                      s.terrainSize, n, begin, end, tile.heights.data());
    });

    // The weights read heights through the terrain's own interpolation, as the renderer does.
    eng::TerrainData data;
    data.SetHeightmapResolution(n);
    data.size = tile.size;
    data.SetHeights(tile.heights);
    constexpr int kMap = TerrainGenerator::kAlphamapResolution;
    tile.alphamapResolution = kMap;
    tile.weights.resize(static_cast<size_t>(kMap) * kMap);
    InBands(kMap, workers, [&](int begin, int end) {
        TerrainGenerator::FillAlphaMaps(data, begin, end, tile.weights.data());
    });
    return tile;
}

std::vector<TerrainTile> GenerateTerrainTiles(const std::vector<TerrainTileSettings>& settings,
                                              int workers) {
    const int cores = Workers(workers);
    const int count = static_cast<int>(settings.size());
    std::vector<TerrainTile> tiles(settings.size());
    // Cores left over when there are fewer tiles than cores go to the bands inside each tile.
    const int inner = std::max(1, cores / std::max(count, 1));
    InBands(count, std::min(count, cores), [&](int begin, int end) {
        for (int i = begin; i < end; ++i)
            tiles[static_cast<size_t>(i)] =
                GenerateTerrainTile(settings[static_cast<size_t>(i)], inner);
    });
    return tiles;
}

std::shared_ptr<eng::TerrainData> MakeTerrainData(TerrainTile tile) {
    auto data = std::make_shared<eng::TerrainData>();
    data->SetHeightmapResolution(tile.resolution);
    data->size = tile.size;
    data->SetHeights(std::move(tile.heights));
    if (tile.alphamapResolution > 0)
        data->SetAlphamaps(tile.alphamapResolution, std::move(tile.weights));
    return data;
}

eng::GameObject* PlaceTerrainTile(const TerrainTile& tile, eng::Scene* scene, eng::Vec3 corner,
                                  std::shared_ptr<eng::Material> material) {
    if (tile.resolution < 2) return nullptr;
    eng::GameObject* o =
        TerrainGenerator::CreateTerrainObject(MakeTerrainData(tile), scene, std::move(material));
    o->transform().SetPosition(corner);
    return o;
}

}  // namespace trayek::content
