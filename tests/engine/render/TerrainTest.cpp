// Terrain heights and slopes, splat weights, chunking with levels of detail, and bad input.
#include <gtest/gtest.h>

#include <cmath>

#include "RenderFixture.h"
#include "engine/core/Log.h"
#include "engine/render/Terrain.h"

using namespace eng;
using eng::rendertest::RenderFixture;

namespace {

/// A 3000 m tile: 1025 samples rising along x by `slope` (fraction of height per metre).
std::shared_ptr<TerrainData> Ramp(int resolution, float slope) {
    // Sample x stands at x * 3000 / (resolution - 1) metres, and its height is 0.1 + slope * that
    // distance, as a fraction of the 150 m height. With slope 0 the whole tile is level at 0.1 *
    // 150 = 15 m, a figure the later tests count on.
    auto d = std::make_shared<TerrainData>();
    d->SetName("Ramp");
    d->size = Vec3(3000, 150, 3000);
    d->SetHeightmapResolution(resolution);
    // SetHeights takes exactly resolution * resolution values, row by row along z, so sample (x,
    // z) sits at z * resolution + x.
    std::vector<float> h(static_cast<size_t>(resolution) * resolution);
    for (int z = 0; z < resolution; ++z)
        for (int x = 0; x < resolution; ++x)
            h[static_cast<size_t>(z) * resolution + x] =
                0.1f + slope * x * (3000.0f / (resolution - 1));
    d->SetHeights(std::move(h));
    return d;
}

TEST(TerrainData, HeightsAreFractionsOfTheHeightScaleAndInterpolate) {
    auto d = Ramp(5, 0.0f);
    std::vector<float> h(25, 0.0f);
    // On a 5 x 5 grid this is index 12. It is the one raised sample, so any height read near it
    // comes from interpolation alone.
    h[2 * 5 + 2] = 1.0f;  // the centre sample
    d->SetHeights(h);
    EXPECT_FLOAT_EQ(d->GetHeight(2, 2), 150.0f);
    EXPECT_FLOAT_EQ(d->GetInterpolatedHeight(0.5f, 0.5f), 150.0f);
    // Samples are 1/4 of the tile apart, so 0.125 is half a cell: the mean of 150 and 0.
    EXPECT_FLOAT_EQ(d->GetInterpolatedHeight(0.5f + 0.125f, 0.5f),
                    75.0f);                                        // half way to the next sample
    EXPECT_FLOAT_EQ(d->GetInterpolatedHeight(-1.0f, 2.0f), 0.0f);  // clamped to the edge
}

TEST(TerrainData, NormalsAndSteepnessFollowTheSlope) {
    auto flat = Ramp(33, 0.0f);
    EXPECT_NEAR(flat->GetSteepness(0.3f, 0.7f), 0.0f, 1e-3f);
    // Rising 150 * 1/150 = 1 m per metre along x: 45 degrees, normal tilted toward -x.
    auto ramp = Ramp(33, 1.0f / 150.0f / 30.0f);
    // The slope is 1/4500 of the height per metre, or 150/4500 = 1/30 m per metre. Over the 0.1 *
    // 3000 = 300 m between the two points the ground rises about 10 m, which makes the expected
    // angle about 1.9 degrees.
    float rise = ramp->GetInterpolatedHeight(0.6f, 0.5f) - ramp->GetInterpolatedHeight(0.5f, 0.5f);
    float expected = glm::degrees(std::atan(rise / 300.0f));
    EXPECT_NEAR(ramp->GetSteepness(0.5f, 0.5f), expected, 0.05f);
    Vec3 n = ramp->GetInterpolatedNormal(0.5f, 0.5f);
    EXPECT_LT(n.x, 0.0f);
    EXPECT_NEAR(n.z, 0.0f, 1e-5f);
}

TEST(TerrainData, WrongSizedInputIsRefusedWithOneErrorAndKeepsTheOldData) {
    ScopedLogCapture log;
    auto d = Ramp(5, 0.0f);
    std::vector<float> before = d->heights();
    // The grid needs 25 heights and gets 7; the next call needs 4 * 4 = 16 weights and gets 3.
    // Each refused call logs its own error, which makes the two counted below.
    d->SetHeights(std::vector<float>(7, 1.0f));
    d->SetAlphamaps(4, std::vector<Vec4>(3, Vec4(1, 0, 0, 0)));
    EXPECT_EQ(d->heights(), before);
    EXPECT_EQ(d->alphamapResolution(), 0);
    EXPECT_EQ(log.Count(LogLevel::Error), 2);
    EXPECT_TRUE(log.Contains("7 heights given for a 5 x 5 grid"));
}

TEST(TerrainData, TheSplatTextureHoldsTheLayerWeights) {
    auto d = Ramp(5, 0.0f);
    // Weights run row by row like the heights, so pixel (1, 0) is the second entry and (1, 1) the
    // fourth.
    d->SetAlphamaps(2, {Vec4(1, 0, 0, 0), Vec4(0, 1, 0, 0), Vec4(0, 0, 1, 0), Vec4(0, 0, 0, 1)});
    auto splat = d->splatTexture();
    ASSERT_EQ(splat->width(), 2);
    EXPECT_EQ(splat->GetPixel(1, 0), Color(0, 1, 0, 0));
    EXPECT_EQ(splat->GetPixel(1, 1), Color(0, 0, 0, 1));
    EXPECT_EQ(d->splatTexture(), splat);  // cached while the data is unchanged
}

using TerrainRender = RenderFixture;

TEST_F(TerrainRender, A1025GridIsDrawnInChunksWithDetailFallingOffWithDistance) {
    GameObject* t = engine.CreateObject("Terrain");
    auto* terrain = t->AddComponent<Terrain>();
    terrain->terrainData = Ramp(1025, 0.0f);
    Camera* cam = AddCamera("Main", Vec3(1500, 40, 1500));
    // The farthest corner is about 2120 m from the centre, so no chunk is lost to the far plane
    // and a draw count below 256 comes from the view direction.
    cam->farClipPlane = 5000;
    cam->transform().SetEulerAngles(Vec3(10, 45, 0));
    const FrameRecord& f = Frame();
    auto draws = f.Camera("Main")->DrawsOf("Terrain");
    EXPECT_EQ(terrain->chunkCount(), 16 * 16);
    ASSERT_FALSE(draws.empty());
    EXPECT_LT(draws.size(), 256u);  // chunks behind the camera are culled
    int fine = 0, coarse = 0;
    for (auto* d : draws) {
        EXPECT_EQ(d->kind, DrawKind::Terrain);
        EXPECT_EQ(d->shader, "Terrain/Standard");
        // 1024 cells over 16 chunks leave 64 cells a side, so full detail is at least 64 * 64 * 2
        // = 8192 triangles. The coarse bound is 8 * 8 * 2 = 128, plus 64 for the four edges.
        if (d->triangles >= 64 * 64 * 2) ++fine;
        if (d->triangles <= 8 * 8 * 2 + 4 * 8 * 2) ++coarse;
    }
    EXPECT_GE(fine, 1);    // the chunk under the camera
    EXPECT_GE(coarse, 1);  // chunks kilometres away
    EXPECT_TRUE(terrain->isVisible());
    // Meshes are built only for chunks that are drawn, not for all 256.
    EXPECT_EQ(terrain->builtMeshCount(), static_cast<int>(draws.size()));
}

TEST_F(TerrainRender, SampleHeightIsRelativeToTheTerrainObject) {
    GameObject* t = engine.CreateObject("Terrain");
    t->transform().SetPosition(Vec3(3000, -5, 0));
    auto* terrain = t->AddComponent<Terrain>();
    terrain->terrainData = Ramp(65, 0.0f);
    // The point is the tile's centre once the object's position is taken off. The result is 15,
    // without the object's -5, while the world bounds below do include it: 15 - 5 = 10.
    EXPECT_NEAR(terrain->SampleHeight(Vec3(4500, 0, 1500)), 15.0f, 1e-4f);
    Bounds b = terrain->worldBounds();
    EXPECT_NEAR(b.min.x, 3000.0f, 1e-3f);
    EXPECT_NEAR(b.max.z, 3000.0f, 1e-3f);
    EXPECT_NEAR(b.min.y, 10.0f, 1e-3f);
    EXPECT_EQ(Terrain::activeTerrain(), terrain);
}

TEST_F(TerrainRender, TheMaterialCarriesTheLayersAndFollowsDataChanges) {
    GameObject* t = engine.CreateObject("Terrain");
    auto* terrain = t->AddComponent<Terrain>();
    terrain->terrainData = Ramp(65, 0.0f);
    terrain->terrainData->layers[2].tint = Color(0.2f, 0.6f, 0.1f, 1);
    terrain->terrainData->layers[2].tileSize = Vec2(30, 10);
    Material* m = terrain->drawMaterial();
    ASSERT_NE(m, nullptr);
    EXPECT_EQ(m->GetColor("_LayerTint2"), Color(0.2f, 0.6f, 0.1f, 1));
    // The scale is tile length over tileSize: 3000 / 30 = 100 and 3000 / 10 = 300.
    EXPECT_EQ(m->GetVector("_Layer2_ST"), Vec4(100, 300, 0, 0));
    EXPECT_NE(m->GetTexture("_Splat"), nullptr);
    terrain->terrainData->layers[2].tint = Color(1, 0, 0, 1);
    // The tint is written straight into the layer, so MarkChanged announces it before the material
    // is asked for again. No frame has to be drawn in between.
    terrain->terrainData->MarkChanged();
    EXPECT_EQ(terrain->drawMaterial()->GetColor("_LayerTint2"), Color(1, 0, 0, 1));
}

}  // namespace
