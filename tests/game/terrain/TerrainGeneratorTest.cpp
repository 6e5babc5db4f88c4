// The terrain generator on a scene: sizes, heights (flat, rising mountains, repeatable), the
// four surface weights, the created terrain object, its boundary boxes and heightmap picture.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/TerrainCollider.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/Primitives.h"
#include "engine/render/Terrain.h"
#include "engine/render/Texture.h"
#include "game/terrain/PerlinNoise.h"
#include "game/terrain/TerrainGenerator.h"
#include "tests/common/HeadlessWorld.h"

namespace trayek::testing {
namespace {

using eng::Vec3;
using eng::Vec4;

// Fills a whole square height map in one band, rows 0 up to n. The side n follows from the size,
// so size 512 gives 257 by 257 samples. Each layer gets a noise table built from its own seed.
std::vector<float> Heights(int size, const NoiseData& ground, const NoiseData& mountain) {
    const int n = TerrainGenerator::HeightmapResolutionFor(size);
    std::vector<float> h(static_cast<size_t>(n) * static_cast<size_t>(n));
    TerrainGenerator::FillHeights(PerlinNoise(ground.seed), ground, PerlinNoise(mountain.seed),
                                  mountain, size, n, 0, n, h.data());
    return h;
}

// Sets just the seed, frequency and amplitude; the other fields of NoiseData keep their defaults.
NoiseData Layer(int seed, float frequency, float amplitude) {
    NoiseData d;
    d.seed = seed;
    d.frequency = frequency;
    d.amplitude = amplitude;
    return d;
}

TEST(TerrainGenerator, HeightmapResolutionIsTheClosestPowerOfTwoToHalfTheSizePlusOne) {
    struct Case {
        int size, resolution;
        float step;
    };
    // Half of 3000 is 1500, which is nearer to 1024 than to 2048, so the resolution is 1025. Half
    // of 100 is 50, nearer to 64 than to 32, which gives 65. The expected steps equal size over
    // resolution rounded down: 3000 / 1025 is 2.93, so 2.
    for (Case c : {Case{3000, 1025, 2.0f}, Case{2048, 1025, 1.0f}, Case{1000, 513, 1.0f},
                   Case{100, 65, 1.0f}, Case{6000, 2049, 2.0f}, Case{2, 2, 1.0f}}) {
        EXPECT_EQ(TerrainGenerator::HeightmapResolutionFor(c.size), c.resolution) << c.size;
        EXPECT_EQ(TerrainGenerator::SampleStep(c.size, c.resolution), c.step) << c.size;
    }
    // Sizes below 2, negative ones included, give resolution 0, which callers must take as no
    // terrain possible.
    EXPECT_EQ(TerrainGenerator::HeightmapResolutionFor(1), 0);
    EXPECT_EQ(TerrainGenerator::HeightmapResolutionFor(-50), 0);
}

TEST(TerrainGenerator, MountainsOnlyRiseAndTheSameSeedsGiveTheSameTerrain) {
    // With ground amplitude 0 the base stays flat at 0.1, so every difference from 0.1 comes from
    // the mountain layer.
    const auto mountains = Heights(512, Layer(3, 300, 0), Layer(7, 120, 0.8f));
    EXPECT_GE(*std::min_element(mountains.begin(), mountains.end()), 0.1f);
    EXPECT_GT(*std::max_element(mountains.begin(), mountains.end()), 0.2f);
    // Counting with an exact float comparison works because samples without a mountain must stay
    // exactly 0.1f, not merely close to it.
    const auto plain = std::count(mountains.begin(), mountains.end(), 0.1f);
    EXPECT_GT(plain, 0) << "where the mountain noise is negative the ground stays at 0.1";
    EXPECT_LT(plain, static_cast<long>(mountains.size()));

    const auto hills = Heights(512, Layer(3, 200, 0.3f), Layer(7, 120, 0.5f));
    EXPECT_EQ(hills, Heights(512, Layer(3, 200, 0.3f), Layer(7, 120, 0.5f)));
    // Just the ground seed changes here, from 3 to 4, so the ground layer alone has to make the
    // difference.
    EXPECT_NE(hills, Heights(512, Layer(4, 200, 0.3f), Layer(7, 120, 0.5f)));
    // Ground noise counts with its sign and can lower the terrain, unlike the mountain layer,
    // whose negative part is dropped.
    EXPECT_LT(*std::min_element(hills.begin(), hills.end()), 0.1f) << "the ground also dips";
}

TEST(TerrainGenerator, SurfaceWeightsAreNonNegativeAndSumToOne) {
    eng::TerrainData data;
    const int n = TerrainGenerator::HeightmapResolutionFor(3000);
    // The resolution must match the heights passed below, which Heights lays out with the same
    // 1025 samples per side for size 3000.
    data.SetHeightmapResolution(n);
    data.size = Vec3(3000, TerrainGenerator::kTerrainHeight, 3000);
    data.SetHeights(Heights(3000, Layer(3, 300, 0.4f), Layer(5, 500, 1.0f)));
    constexpr int kMap = TerrainGenerator::kAlphamapResolution;
    // No valid weight is negative, so the -1 fill marks cells that FillAlphaMaps has not written.
    std::vector<Vec4> w(static_cast<size_t>(kMap) * kMap, Vec4(-1.0f));
    // A band of rows in the middle and the two edge rows.
    for (auto [begin, end] : {std::pair{0, 2}, {500, 540}, {kMap - 2, kMap}})
        TerrainGenerator::FillAlphaMaps(data, begin, end, w.data());
    float layerMax[4] = {0, 0, 0, 0};
    // Every row listed here lies in one of the filled bands; any other row would still hold -1 and
    // fail the first assertion.
    for (int r : {0, 1, 500, 539, kMap - 1})
        for (int c = 0; c < kMap; ++c) {
            const Vec4 v = w[static_cast<size_t>(r) * kMap + static_cast<size_t>(c)];
            for (int k = 0; k < 4; ++k) {
                ASSERT_GE(v[k], 0.0f);
                layerMax[k] = std::max(layerMax[k], v[k]);
            }
            ASSERT_NEAR(v.x + v.y + v.z + v.w, 1.0f, 1e-5f) << r << "," << c;
        }
    // Row 2 is the first one after the band from 0 to 2, so this also shows that the end row is
    // exclusive.
    EXPECT_EQ(w[static_cast<size_t>(2) * kMap].x, -1.0f) << "rows outside the band untouched";
    // Cells against the weights worked out from the terrain's own height, normal and slope.
    const float R = 1025.0f;
    // The pairs are column first, then row, and each row is again one that was filled above.
    for (auto [c, r] : {std::pair{0, 0}, {17, 1}, {511, 520}, {1023, 539}, {700, kMap - 1}}) {
        const float u = static_cast<float>(c) / kMap, v = static_cast<float>(r) / kMap;
        // The map cell is scaled to height samples by 1025 and rounded. Column 1023 gives
        // 1023.999, which becomes 1024, the last valid index.
        const float h = data.GetHeight(static_cast<int>(std::nearbyint(u * R)),
                                       static_cast<int>(std::nearbyint(v * R)));
        const Vec3 normal = data.GetInterpolatedNormal(u, v);
        const float s = data.GetSteepness(u, v);
        // The first weight is full once normal.x reaches 1/1025. The second is 1 for heights up to
        // 1024, which keeps the sum above zero for the division below. The third falls with the
        // square of the slope: a steepness of 10 gives 1 - 100/205, about 0.51, and from about
        // 14.3 on it is 0. The fourth grows with height and is not capped at 1: height 15 with
        // normal.z at 0.1 gives 1.5.
        Vec4 raw(std::clamp(normal.x * R, 0.0f, 1.0f), std::clamp(R - h, 0.0f, 1.0f),
                 1.0f - std::clamp(s * s / (R / 5.0f), 0.0f, 1.0f),
                 h * std::clamp(normal.z, 0.0f, 1.0f));
        raw /= raw.x + raw.y + raw.z + raw.w;
        const Vec4 got = w[static_cast<size_t>(r) * kMap + static_cast<size_t>(c)];
        for (int k = 0; k < 4; ++k) EXPECT_NEAR(got[k], raw[k], 1e-5f) << c << "," << r;
    }
    for (float m : layerMax) EXPECT_GT(m, 0.0f) << "every layer shows somewhere";
}

class TerrainGeneratorSceneTest : public eng::testing::HeadlessWorldTest {};

TEST_F(TerrainGeneratorSceneTest, BothAmplitudesZeroBuildAFlatTerrainAt15MetresOnce) {
    eng::GameObject* world_ = world.Create("Dunia");
    auto* gen = world.CreateWith<TerrainGenerator>("Generator");
    gen->transform().SetParent(&world_->transform());
    // The generator stands away from the origin so the test can tell that the terrain takes the
    // generator's parent but not its position.
    gen->transform().SetPosition(Vec3(40, 5, 40));
    // StartCreation has to replace this value: the resolution is worked out from the terrain size,
    // and the field reads 1025 afterwards.
    gen->heightMapSize = 513;
    gen->detailsPrototypesData = {eng::Primitives::Box()};
    gen->StartCreation();

    eng::GameObject* made = world.Find("Terrain");
    ASSERT_NE(made, nullptr);
    EXPECT_EQ(made->transform().parent(), &world_->transform());
    EXPECT_EQ(made->transform().position(), Vec3(0.0f));
    auto* terrain = made->GetComponent<eng::Terrain>();
    auto* collider = made->GetComponent<eng::TerrainCollider>();
    ASSERT_TRUE(terrain && collider && terrain->terrainData);
    const eng::TerrainData& d = *terrain->terrainData;
    EXPECT_EQ(d.heightmapResolution(), 1025);
    EXPECT_EQ(d.size, Vec3(3000, 150, 3000));
    EXPECT_EQ(terrain->pixelError, 5.0f);
    EXPECT_EQ(terrain->basemapDistance, 2000.0f);
    // Every 64th sample in both directions is enough for a flat terrain. The base of 0.1 times the
    // terrain height of 150 gives the 15 metres.
    for (int i = 0; i < 1025; i += 64)
        for (int j = 0; j < 1025; j += 64) ASSERT_NEAR(d.GetHeight(i, j), 15.0f, 1e-4f);
    EXPECT_EQ(collider->gridX(), 1025);
    // The collider must carry the same grid and size as the drawn terrain, otherwise vehicles
    // would float above or sink into what is seen.
    EXPECT_EQ(collider->grid(), d.heights());
    EXPECT_EQ(collider->gridSize(), d.size);
    EXPECT_EQ(d.alphamapResolution(), 1024);
    EXPECT_EQ(gen->heightMapSize, 1025);
    EXPECT_EQ(gen->alphaMapSize, 513);
    EXPECT_EQ(gen->baseMapRes, 513);
    EXPECT_EQ(gen->detailMapSize, 1500);
    EXPECT_TRUE(gen->detailsPrototypesData.empty());

    gen->StartCreation();  // the scene has its terrain now
    int terrains = 0;
    // Destroyed objects are skipped because the engine's list may still hold them, and the count
    // is about living terrains.
    for (const auto& o : world.engine().objects())
        if (o->name() == "Terrain" && !o->destroyed()) ++terrains;
    EXPECT_EQ(terrains, 1);
}

TEST_F(TerrainGeneratorSceneTest, ATerrainTooSmallToBuildIsReportedAndNothingIsMade) {
    auto* gen = world.CreateWith<TerrainGenerator>("Generator");
    // Size 1 gives resolution 0, so StartCreation must stop with one error before it makes an
    // object.
    gen->terrainSize = 1;
    gen->StartCreation();
    EXPECT_EQ(world.Find("Terrain"), nullptr);
    EXPECT_EQ(world.ErrorCount(), 1);
    EXPECT_TRUE(world.Logged("too small"));
}

TEST_F(TerrainGeneratorSceneTest, BoundaryBoxesAreInvisibleTriggersScaledToTheTerrain) {
    auto data = std::make_shared<eng::TerrainData>();
    data->SetHeightmapResolution(33);
    data->size = Vec3(3000, 150, 3000);
    eng::GameObject* t = TerrainGenerator::CreateTerrainObject(data, nullptr, nullptr);
    // Moving the terrain off the origin shows that the box is placed relative to its terrain.
    t->transform().SetPosition(Vec3(3000, 0, 0));
    eng::GameObject* box = TerrainGenerator::TerrainBoundary(
        *t->GetComponent<eng::Terrain>(), Vec3(1.0f, 0.5f, 0.5f), Vec3(0.01f, 1.0f, 1.0f));
    ASSERT_NE(box, nullptr);
    EXPECT_EQ(box->transform().parent(), &t->transform());
    // Centre and scale are given as fractions of the terrain size. In x the centre is 3000 + 1.0 *
    // 3000 = 6000 and the width 0.01 * 3000 = 30; in y the centre is 0.5 * 150 = 75.
    EXPECT_EQ(box->transform().position(), Vec3(6000, 75, 1500));
    EXPECT_EQ(box->transform().localScale(), Vec3(30, 150, 3000));
    EXPECT_FALSE(box->GetComponent<eng::MeshRenderer>()->enabled());
    EXPECT_TRUE(box->GetComponent<eng::BoxCollider>()->isTrigger);
}

TEST_F(TerrainGeneratorSceneTest, TheHeightmapPictureShowsHeightAOfBAtPixelAB) {
    auto data = std::make_shared<eng::TerrainData>();
    data->SetHeightmapResolution(3);
    data->size = Vec3(10, 100, 10);
    // Nine values for the 3 by 3 map, row after row, so entry 3 * a + b belongs to row a and
    // column b.
    data->SetHeights({0.0f, 0.1f, 0.2f, 0.3f, 0.4f, 0.5f, 0.6f, 0.7f, 0.8f});
    eng::GameObject* t = TerrainGenerator::CreateTerrainObject(data, nullptr, nullptr);
    auto image = TerrainGenerator::GetTerrainHeightmap(*t->GetComponent<eng::Terrain>());
    ASSERT_EQ(image->width(), 3);
    ASSERT_EQ(image->height(), 3);
    for (int a = 0; a < 3; ++a)
        for (int b = 0; b < 3; ++b) {
            const eng::Color c = image->GetPixel(a, b);
            // Pixel (1, 2) shows entry 5, which is 0.5. The tolerance of 1/255 is one step of an
            // 8-bit colour channel. A swapped a and b would read entry 7, or 0.7, and fail.
            EXPECT_NEAR(c.r, 0.1f * static_cast<float>(3 * a + b), 1.0f / 255) << a << "," << b;
            EXPECT_EQ(c.r, c.g);
            EXPECT_EQ(c.a, 1.0f);
        }
}

}  // namespace
}  // namespace trayek::testing
