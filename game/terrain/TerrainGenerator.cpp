// Terrain creation. The heights are sampled at whole-number steps from the far corner of a
// grid's worth of noise, so neighbouring tiles with other seeds still look alike in scale.
#include "game/terrain/TerrainGenerator.h"

#include <fmt/format.h>

#include <algorithm>
#include <bit>
#include <cmath>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Reflect.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/TerrainCollider.h"
#include "engine/render/Material.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/Primitives.h"
#include "engine/render/Texture.h"
#include "game/terrain/PerlinNoise.h"

namespace trayek {
namespace {

// Builds a terrain tile from two noise layers, and can add trigger boxes to a terrain or draw its
// heights as an image. StartCreation drives the build: it derives the grid resolution, fills the
// heights and stores them in the terrain data, then computes texture weights, which read those
// stored heights back. CreateTerrainObject finally wraps the data in a scene object with a
// matching collider. Both fill methods take a row range and write only those rows of the full
// buffer, so separate bands do not overlap.
constexpr float kPixelError = 5.0f;
constexpr float kBasemapDistance = 2000.0f;

float Clamp01(float v) {
    return std::clamp(v, 0.0f, 1.0f);
}

// The terrain's own bilinear height and normal (as TerrainData interpolates them, to the bit),
// with the bounds checks hoisted out: the weights sample a million points.
struct HeightGrid {
    const float* h;
    int res;
    eng::Vec3 size;

    float Height(float u, float v) const {
        const float fx = std::clamp(u, 0.0f, 1.0f) * static_cast<float>(res - 1),
                    fz = std::clamp(v, 0.0f, 1.0f) * static_cast<float>(res - 1);
        // Stopping at res - 2 keeps the right and upper neighbours inside the grid: with res = 5
        // and u = 1, fx is 4, x0 is 3 and tx is 1, which yields the last sample exactly. This
        // needs a res of at least 2.
        const int x0 = std::min(static_cast<int>(fx), res - 2),
                  z0 = std::min(static_cast<int>(fz), res - 2);
        const float tx = fx - static_cast<float>(x0), tz = fz - static_cast<float>(z0);
        const float* row0 = h + static_cast<size_t>(z0) * static_cast<size_t>(res);
        const float* row1 = row0 + res;
        const float a = row0[x0], b = row0[x0 + 1], c = row1[x0], d = row1[x0 + 1];
        return ((a * (1 - tx) + b * tx) * (1 - tz) + (c * (1 - tx) + d * tx) * tz) * size.y;
    }
    eng::Vec3 Normal(float u, float v) const {
        // One grid spacing as a fraction of the tile. The slopes compare the heights one spacing
        // to either side, and size turns that distance into world units.
        const float e = 1.0f / static_cast<float>(res - 1);
        const float dx = (Height(u + e, v) - Height(u - e, v)) / (2 * e * size.x);
        const float dz = (Height(u, v + e) - Height(u, v - e)) / (2 * e * size.z);
        return glm::normalize(eng::Vec3(-dx, 1.0f, -dz));
    }
};

}  // namespace

// Takes the power of two closest to half the size and adds one. Size 3000 gives half 1500, which
// is 476 above 1024 and 548 below 2048, so the result is 1025. A tie goes upwards: size 6 gives
// half 3, then 4, then 5. Sizes below 2 give 0, which StartCreation refuses.
int TerrainGenerator::HeightmapResolutionFor(int size) {
    const int half = size / 2;
    if (half < 1) return 0;
    const auto h = static_cast<unsigned>(half);
    const unsigned below = std::bit_floor(h), above = below << 1;
    const unsigned closest = h - below < above - h ? below : above;
    return static_cast<int>(std::max(closest, 1u)) + 1;
}

float TerrainGenerator::SampleStep(int size, int resolution) {
    // The integer division is what makes the steps whole numbers: 3000 / 1025 gives 2, not 2.93.
    return resolution > 0 ? static_cast<float>(size / resolution) : 0.0f;
}

void TerrainGenerator::FillHeights(const PerlinNoise& groundNoise, const NoiseData& groundData,
                                   const PerlinNoise& mountainNoise, const NoiseData& mountainData,
                                   int size, int resolution, int rowBegin, int rowEnd,
                                   float* heights) {
    const int n = resolution;
    const float step = SampleStep(size, n);
    // Clamping the range lets a caller pass bands that overrun the grid; heights must still point
    // to row 0 of the whole grid, not to the band.
    for (int j = std::max(rowBegin, 0); j < std::min(rowEnd, n); ++j) {
        // Samples begin at step * (n - 1): with n = 1025 and step 2 they run from 2048 to 4096.
        const float y = step * static_cast<float>(j + n - 1);
        float* row = heights + static_cast<size_t>(j) * static_cast<size_t>(n);
        for (int i = 0; i < n; ++i) {
            const float x = step * static_cast<float>(i + n - 1);
            // Mountains can only raise the ground, since negative values are cut to 0, while the
            // ground layer may also lower it. With m = -0.2 and g = 0.05 the stored fraction is 0
            // + 0.05 + 0.1 = 0.15.
            const float m = mountainNoise.FractalNoise2D(
                x, y, mountainData.octaves, mountainData.frequency, mountainData.amplitude);
            const float g = groundNoise.FractalNoise2D(x, y, groundData.octaves,
                                                       groundData.frequency, groundData.amplitude);
            // The terrain box holds 0..150 m: anything outside it would float or sink.
            row[i] = Clamp01(std::max(m, 0.0f) + g + 0.1f);
        }
    }
}

void TerrainGenerator::FillAlphaMaps(const eng::TerrainData& data, int rowBegin, int rowEnd,
                                     eng::Vec4* weights) {
    constexpr int kMap = kAlphamapResolution;
    const int res = data.heightmapResolution();
    // The interpolation needs two samples per axis; a smaller grid leaves the weights as the
    // caller passed them.
    if (res < 2) return;
    const float R = static_cast<float>(res);
    const HeightGrid grid{data.heights().data(), res, data.size};
    for (int r = std::max(rowBegin, 0); r < std::min(rowEnd, kMap); ++r) {
        const float v = static_cast<float>(r) / static_cast<float>(kMap);
        // Halves round to the even neighbour (the default rounding mode).
        const int sampleRow = static_cast<int>(std::nearbyint(v * R));
        for (int c = 0; c < kMap; ++c) {
            const float u = static_cast<float>(c) / static_cast<float>(kMap);
            const int sampleColumn = static_cast<int>(std::nearbyint(u * R));
            const float h = data.GetHeight(sampleColumn, sampleRow);
            const eng::Vec3 normal = grid.Normal(u, v);
            // Rounding in the normalisation can push normal.y slightly past 1, where acos would
            // give NaN, hence the clamp.
            const float steepness =
                glm::degrees(std::acos(std::clamp(normal.y, -1.0f, 1.0f)));  // as GetSteepness
            // The four weights follow the tilt towards +x, a height below the resolution,
            // flatness, and height times the tilt towards +z. With R = 1025 the flatness weight is
            // about 0.51 at 10 degrees and reaches 0 near 14.3. The last weight is not capped at
            // 1, so it can outweigh the others on high ground.
            eng::Vec4 w(Clamp01(normal.x * R), Clamp01(R - h),
                        1.0f - Clamp01(steepness * steepness / (R / 5.0f)), h * Clamp01(normal.z));
            // Dividing by the sum makes the weights add up to 1: level ground 15 high with R =
            // 1025 gives (0, 1, 1, 0), stored as (0, 0.5, 0.5, 0).
            const float total = w.x + w.y + w.z + w.w;
            // Only a grid far taller than its resolution has no weight at all: paint it plain.
            weights[static_cast<size_t>(r) * kMap + static_cast<size_t>(c)] =
                total > 0.0f ? w / total : eng::Vec4(1.0f, 0.0f, 0.0f, 0.0f);
        }
    }
}

// The data must not be null, as it is read at once. A null custom material leaves the terrain's
// own setting in place.
eng::GameObject* TerrainGenerator::CreateTerrainObject(std::shared_ptr<eng::TerrainData> data,
                                                       eng::Scene* scene,
                                                       std::shared_ptr<eng::Material> custom) {
    eng::GameObject* o = eng::GameObject::Create(kTerrainName, scene);
    auto* terrain = o->AddComponent<eng::Terrain>();
    terrain->pixelError = kPixelError;
    terrain->basemapDistance = kBasemapDistance;
    if (custom) terrain->materialTemplate = std::move(custom);
    const int n = data->heightmapResolution();
    auto* collider = o->AddComponent<eng::TerrainCollider>();
    // The collider takes its heights and size from the same data that is drawn. This has to
    // precede the move below, which empties the pointer.
    collider->SetHeights(n, n, data->heights(), data->size);
    terrain->terrainData = std::move(data);
    return o;
}

void TerrainGenerator::StartCreation() {
    // An existing terrain object of this name turns the call into a no-op, so a rebuild needs the
    // old one removed first.
    if (eng::GameObject::Find(kTerrainName)) return;
    if (HeightmapResolutionFor(terrainSize) < 2) {
        eng::Log::Error(fmt::format(
            "TerrainGenerator on '{}': a terrain of size {} is too small to build; nothing made",
            name(), terrainSize));
        return;
    }
    const PerlinNoise groundNoise(ground.seed), mountainNoise(mountain.seed);

    const int half = terrainSize / 2;
    alphaMapSize = heightMapSize;
    baseMapRes = heightMapSize;
    detailMapSize = half;
    heightMapSize = HeightmapResolutionFor(terrainSize);
    const int n = heightMapSize;

    auto data = std::make_shared<eng::TerrainData>();
    data->SetName(gameObject().name() + " terrain");
    data->SetHeightmapResolution(n);
    data->size =
        eng::Vec3(static_cast<float>(terrainSize), kTerrainHeight, static_cast<float>(terrainSize));
    // Stops at the shorter of the two lists: surplus author layers are ignored and unfilled slots
    // keep their defaults.
    for (size_t i = 0; i < data->layers.size() && i < terrainLayers.size(); ++i)
        data->layers[i] = terrainLayers[i];
    baseMapRes = std::clamp(baseMapRes, 16, 2048);

    std::vector<float> heights(static_cast<size_t>(n) * static_cast<size_t>(n));
    FillHeights(groundNoise, ground, mountainNoise, mountain, terrainSize, n, 0, n, heights.data());
    // The heights must be stored before the weights are computed, because FillAlphaMaps reads
    // heights and slopes from the data object.
    data->SetHeights(std::move(heights));
    std::vector<eng::Vec4> weights(static_cast<size_t>(kAlphamapResolution) * kAlphamapResolution);
    FillAlphaMaps(*data, 0, kAlphamapResolution, weights.data());
    data->SetAlphamaps(kAlphamapResolution, std::move(weights));

    eng::GameObject* terrain = CreateTerrainObject(data, gameObject().scene(), material);
    // The terrain becomes a sibling of the generator, not its child.
    terrain->transform().SetParent(transform().parent(), false);
    terrain->transform().SetPosition(eng::Vec3(0.0f));
    detailsPrototypesData.clear();
}

// Both offsets are fractions of the terrain's size, applied per axis. For a size of (3000, 150,
// 3000), a posOffset of (0.5, 0, 1) moves the box by (1500, 0, 3000), and a sizeOffset of (1, 1,
// 0.01) scales it to 3000 by 150 by 30. Without terrain data the size counts as zero and the box
// collapses to a point.
eng::GameObject* TerrainGenerator::TerrainBoundary(eng::Terrain& ter, eng::Vec3 posOffset,
                                                   eng::Vec3 sizeOffset) {
    const eng::Vec3 size = ter.terrainData ? ter.terrainData->size : eng::Vec3(0.0f);
    eng::GameObject* box = eng::GameObject::Create("TerrainBoundary", ter.gameObject().scene());
    box->AddComponent<eng::MeshFilter>()->SetMesh(eng::Primitives::Box());
    // The box is not drawn, and as a trigger it reports contact without blocking movement.
    box->AddComponent<eng::MeshRenderer>()->SetEnabled(false);
    box->AddComponent<eng::BoxCollider>()->isTrigger = true;
    box->transform().SetParent(&ter.transform(), false);
    box->transform().SetPosition(ter.transform().position() + posOffset * size);
    box->transform().SetLocalScale(sizeOffset * size);
    return box;
}

std::shared_ptr<eng::Texture> TerrainGenerator::GetTerrainHeightmap(const eng::Terrain& ter) {
    const eng::TerrainData* data = ter.terrainData.get();
    const int res = data ? data->heightmapResolution() : 0;
    // Missing data still yields an image, 1 by 1, whose pixel is not written here.
    auto image = std::make_shared<eng::Texture>(std::max(res, 1), std::max(res, 1));
    image->SetName(ter.gameObject().name() + " heightmap");
    for (int a = 0; a < res; ++a)
        for (int b = 0; b < res; ++b) {
            // height[a][b] is row a, column b.
            const float h = data->GetHeightFraction(b, a);
            // Grid rows run along the image's x axis, so the picture is transposed against the
            // grid.
            image->SetPixel(a, b, eng::Color(h, h, h, 1.0f));
        }
    image->MarkChanged();
    return image;
}

void TerrainGenerator::Register() {
    // NoiseData and TerrainLayer are plain structs inside the generator's fields, so each gets a
    // field table of its own.
    eng::ReflectStruct<NoiseData>()
        .Field("seed", &NoiseData::seed)
        .Field("octaves", &NoiseData::octaves)
        .Field("frequency", &NoiseData::frequency)
        .Field("amplitude", &NoiseData::amplitude);
    eng::ReflectStruct<eng::TerrainLayer>()
        .Field("diffuse", &eng::TerrainLayer::diffuse)
        .Field("tileSize", &eng::TerrainLayer::tileSize)
        .Field("tint", &eng::TerrainLayer::tint);
    eng::Reflect<TerrainGenerator>("TerrainGenerator")
        .Field("terrainSize", &TerrainGenerator::terrainSize)
        .Field("ground", &TerrainGenerator::ground)
        .Field("mountain", &TerrainGenerator::mountain)
        .Field("terrainLayers", &TerrainGenerator::terrainLayers)
        .Field("material", &TerrainGenerator::material)
        .Field("heightMapSize", &TerrainGenerator::heightMapSize)
        .Field("alphaMapSize", &TerrainGenerator::alphaMapSize)
        .Field("baseMapRes", &TerrainGenerator::baseMapRes)
        .Field("detailMapSize", &TerrainGenerator::detailMapSize)
        .Field("detailsPrototypesData", &TerrainGenerator::detailsPrototypesData)
        .Method("StartCreation", &TerrainGenerator::StartCreation);
}

}  // namespace trayek
