// The natural ground is the generator's (two seeded noise layers per tile); the shaping pulls it
// to a flat bed under everything the road needs and blends back over kBlend metres, so the hills
// stay and the road never climbs a bump the road line does not have.
#include "content/world/WorldGround.h"

#include <algorithm>
#include <cmath>
#include <future>
#include <thread>

#include "game/terrain/PerlinNoise.h"
#include "game/terrain/TerrainGenerator.h"

namespace trayek::content {
namespace {

// A browser build without threads would wait forever on a thread of its own: there the tiles are
// built in turn when their results are asked for, to the same ground.
#if defined(__EMSCRIPTEN__) && !defined(__EMSCRIPTEN_PTHREADS__)
constexpr std::launch kTileLaunch = std::launch::deferred;
#else
constexpr std::launch kTileLaunch = std::launch::async;
#endif

// 1 within `flat`, 0 beyond flat + blend, smooth between.
float Falloff(float d, float flat, float blend) {
    if (d <= flat) return 1.0f;
    if (d >= flat + blend) return 0.0f;
    const float t = (d - flat) / blend;
    return 1.0f - t * t * (3.0f - 2.0f * t);
}

float SegmentDistance(eng::Vec3 p, eng::Vec3 a, eng::Vec3 b) {
    p.y = a.y = b.y = 0.0f;
    const eng::Vec3 ab = b - a;
    const float t = std::clamp(glm::dot(p - a, ab) / glm::dot(ab, ab), 0.0f, 1.0f);
    return glm::length(p - (a + ab * t));
}

}  // namespace

float HeightAt(float x, float z) {
    return WorldGround::Built().HeightAt(x, z);
}

NoiseData WorldGround::GroundNoise(int tile) {
    NoiseData n;
    n.seed = 3 + 7 * tile;
    n.octaves = 3;
    n.frequency = 700.0f;
    n.amplitude = 0.08f;
    return n;
}

NoiseData WorldGround::MountainNoise(int tile) {
    NoiseData n;
    n.seed = 11 + 13 * tile;
    n.octaves = 3;
    n.frequency = 900.0f;
    n.amplitude = 0.45f;
    return n;
}

WorldGround::WorldGround(const RoadLayout& layout, int workers) : layout_(layout) {
    const int tiles = WorldPlan::kTiles;
    tiles_.resize(tiles);
    if (workers <= 0) workers = std::max(1, static_cast<int>(std::thread::hardware_concurrency()));
    workers = std::min(workers, tiles);
    std::vector<std::future<void>> running;
    for (int w = 0; w < workers; ++w)
        running.push_back(std::async(kTileLaunch, [this, w, workers, tiles] {
            for (int t = w; t < tiles; t += workers) BuildTile(t + 1);
        }));
    for (auto& r : running) r.get();
}

const WorldGround& WorldGround::Built() {
    static const WorldGround ground(RoadLayout::Built());
    return ground;
}

float WorldGround::CellSize() const {
    return layout_.plan().tileSize() / static_cast<float>(kResolution - 1);
}

eng::Vec3 WorldGround::Corner(int tile) const {
    return {layout_.plan().TileOrigin(tile), kBase, 0.0f};
}

const std::vector<float>& WorldGround::Fractions(int tile) const {
    return tiles_.at(static_cast<size_t>(tile - 1));
}

void WorldGround::BuildTile(int tile) {
    const int n = kResolution;
    const int size = static_cast<int>(layout_.plan().tileSize());
    std::vector<float> natural(static_cast<size_t>(n) * n);
    const NoiseData g = GroundNoise(tile), m = MountainNoise(tile);
    const PerlinNoise groundNoise(g.seed), mountainNoise(m.seed);
    TerrainGenerator::FillHeights(groundNoise, g, mountainNoise, m, size, n, 0, n, natural.data());
    const eng::Vec3 corner = Corner(tile);
    const float cell = CellSize();
    std::vector<float>& out = tiles_[static_cast<size_t>(tile - 1)];
    out.resize(natural.size());
    for (int row = 0; row < n; ++row)
        for (int col = 0; col < n; ++col) {
            const size_t i = static_cast<size_t>(row) * n + col;
            const float x = corner.x + cell * static_cast<float>(col);
            const float z = corner.z + cell * static_cast<float>(row);
            const float h = Shape(x, z, natural[i] * TerrainGenerator::kTerrainHeight);
            out[i] = std::clamp((h - kBase) / kHeight, 0.0f, 1.0f);
        }
}

float WorldGround::TownWeight(float footX) const {
    float best = 0.0f;
    for (const WorldCity& c : layout_.plan().cities()) {
        const float lo = std::min(c.terminalX, c.junction.x) - kTownMargin;
        const float hi = std::max(c.terminalX, c.junction.x) + kTownMargin;
        const float outside = std::max({lo - footX, footX - hi, 0.0f});
        best = std::max(best, Falloff(outside, 0.0f, 100.0f));
    }
    return best;
}

float WorldGround::Shape(float x, float z, float natural) const {
    const WorldPlan& plan = layout_.plan();
    float weight = 0.0f, target = natural, roadWeight = 0.0f;
    auto take = [&](float w, float t) {
        if (w > weight) {
            weight = w;
            target = t;
        }
    };
    // The main road's corridor, wide and flat through the towns.
    const RoadFrame near = plan.RoadAt(x);
    if (std::abs(z - near.centre.z) < kTownHalfWidth + kBlend + 100.0f) {
        const float fx = layout_.FootX(x, z);
        const RoadFrame f = plan.RoadAt(fx);
        const float d = layout_.Lateral(x, z, fx);
        const float flat =
            f.halfWidth + kVerge + (kTownHalfWidth - f.halfWidth - kVerge) * TownWeight(fx);
        roadWeight = Falloff(d, flat, kBlend);
        take(roadWeight, f.centre.y - kUnder);
    }
    for (const JunctionArm& a : layout_.arms()) {
        const float d = SegmentDistance({x, 0, z}, a.root, a.Point(a.length));
        if (d < a.halfWidth + kVerge + kBlend)
            take(Falloff(d, a.halfWidth + kVerge, kBlend), a.root.y - kUnder);
    }
    for (const WorldRailway& r : plan.railways())
        take(Falloff(std::abs(x - r.x), kRailHalfWidth, kBlend),
             plan.RoadAt(r.x).centre.y - kUnder);
    float h = natural + (target - natural) * weight;
    // The river of a ferry runs across the whole tile between its quays; at the road its banks
    // are quay walls, elsewhere sloping shores.
    for (const WorldFerry& f : plan.ferries()) {
        const float outside = std::max({f.from - x, x - f.to, 0.0f});
        const float bank = 40.0f + (4.0f - 40.0f) * roadWeight;
        const float carve = outside <= 0.0f ? 1.0f : Falloff(outside, 0.0f, bank);
        const float bed = f.water - kRiverDepth;
        h = h + (std::min(h, bed) - h) * carve;
    }
    return h;
}

float WorldGround::TerrainAt(float x, float z) const {
    const WorldPlan& plan = layout_.plan();
    const int tile = plan.TileOf(x);
    const eng::Vec3 corner = Corner(tile);
    const std::vector<float>& h = Fractions(tile);
    const float cell = CellSize();
    const int n = kResolution;
    const float gx = std::clamp((x - corner.x) / cell, 0.0f, static_cast<float>(n - 1));
    const float gz = std::clamp((z - corner.z) / cell, 0.0f, static_cast<float>(n - 1));
    const int i = std::min(static_cast<int>(gx), n - 2), j = std::min(static_cast<int>(gz), n - 2);
    const float fx = gx - static_cast<float>(i), fz = gz - static_cast<float>(j);
    auto at = [&](int c, int r) { return h[static_cast<size_t>(r) * n + c]; };
    const float h00 = at(i, j), h10 = at(i + 1, j), h01 = at(i, j + 1), h11 = at(i + 1, j + 1);
    // The collider's split of each cell, along the diagonal from (i + 1, j) to (i, j + 1).
    const float v = fx + fz <= 1.0f ? h00 + fx * (h10 - h00) + fz * (h01 - h00)
                                    : h11 + (1.0f - fx) * (h01 - h11) + (1.0f - fz) * (h10 - h11);
    return kBase + v * kHeight;
}

float WorldGround::HeightAt(float x, float z) const {
    if (std::optional<float> paved = layout_.PavedAt(x, z)) return *paved;
    return TerrainAt(x, z);
}

}  // namespace trayek::content
