// The finished ground of the built world: flat under the road, its verges, the towns, the junction
// arms and the railway, carved under the ferry's water, the generator's own elsewhere; and the
// tiles' road meshes meeting at every tile edge.
#include "content/world/WorldGround.h"

#include <gtest/gtest.h>

#include <cmath>

#include "content/world/RoadMesh.h"
#include "game/terrain/PerlinNoise.h"
#include "game/terrain/TerrainGenerator.h"

namespace trayek::content {
namespace {

const WorldGround& Ground() {
    return WorldGround::Built();
}

TEST(WorldGroundTest, TheRoadAndItsVergesLieFlatAtTheRoadsHeightThroughEveryTile) {
    const WorldGround& g = Ground();
    const WorldPlan& plan = g.layout().plan();
    for (float x = plan.roadStart() + 5.0f; x < plan.roadEnd() - 5.0f; x += 37.0f) {
        if (plan.OverWater(x)) continue;
        const RoadFrame f = plan.RoadAt(x);
        SCOPED_TRACE(x);
        EXPECT_NEAR(HeightAt(f.centre.x, f.centre.z), f.centre.y, 0.01f) << "the paving's top";
        for (float side : {1.0f, -1.0f})
            for (float out : {0.0f, 0.8f * f.halfWidth, f.halfWidth + 25.0f}) {
                const eng::Vec3 p = f.centre + f.left * (side * out);
                EXPECT_NEAR(g.TerrainAt(p.x, p.z), f.centre.y - WorldGround::kUnder, 0.03f)
                    << "out " << side * out;
            }
    }
}

TEST(WorldGroundTest, TownsJunctionArmsAndTheRailwayAreFlatTheRiverIsCarvedBelowItsWater) {
    const WorldGround& g = Ground();
    const RoadLayout& layout = g.layout();
    const WorldPlan& plan = layout.plan();
    for (const WorldCity& c : plan.cities()) {
        const RoadFrame f = plan.RoadAt(0.5f * (c.terminalX + c.junction.x));
        for (float side : {1.0f, -1.0f}) {
            const eng::Vec3 p = f.centre + f.left * (side * 150.0f);
            EXPECT_NEAR(g.TerrainAt(p.x, p.z), layout.FlatHeight(p.x, p.z) - WorldGround::kUnder,
                        0.05f)
                << c.name;
        }
    }
    for (const JunctionArm& a : layout.arms()) {
        const eng::Vec3 end = a.Point(a.length - 2.0f);
        EXPECT_NEAR(HeightAt(end.x, end.z), a.root.y - RoadLayout::kSideDrop, 0.02f) << a.city;
        EXPECT_TRUE(layout.PavedAt(end.x, end.z).has_value());
    }
    for (const WorldRailway& r : plan.railways()) {
        const float y = plan.RoadAt(r.x).centre.y - WorldGround::kUnder;
        for (float z : {200.0f, 2800.0f}) EXPECT_NEAR(g.TerrainAt(r.x + 10.0f, z), y, 0.05f);
    }
    for (const WorldFerry& f : plan.ferries()) {
        const float mid = 0.5f * (f.from + f.to);
        for (float z : {300.0f, plan.RoadAt(mid).centre.z, 2700.0f})
            EXPECT_LT(g.TerrainAt(mid, z), f.water - 5.0f);
        // The road runs to the quay's edge at its own height.
        const RoadFrame quay = plan.RoadAt(f.from - 3.0f);
        EXPECT_NEAR(HeightAt(quay.centre.x, quay.centre.z), quay.centre.y, 0.01f);
        EXPECT_FALSE(layout.PavedAt(mid, plan.RoadAt(mid).centre.z).has_value());
    }
}

TEST(WorldGroundTest, AwayFromTheRoadTheGroundIsTheGeneratorsAndEveryPlaceHasGround) {
    const WorldGround& g = Ground();
    const int n = WorldGround::kResolution;
    // Tile 2's far corner: no road, town or river comes near.
    const int tile = 2, column = 700, row = 1000;
    std::vector<float> natural(static_cast<size_t>(n) * n);
    const NoiseData ground = WorldGround::GroundNoise(tile),
                    mountain = WorldGround::MountainNoise(tile);
    TerrainGenerator::FillHeights(PerlinNoise(ground.seed), ground, PerlinNoise(mountain.seed),
                                  mountain, 3000, n, row, row + 1, natural.data());
    const eng::Vec3 corner = g.Corner(tile);
    const float x = corner.x + g.CellSize() * column, z = corner.z + g.CellSize() * row;
    EXPECT_NEAR(g.TerrainAt(x, z),
                natural[static_cast<size_t>(row) * n + column] * TerrainGenerator::kTerrainHeight,
                0.01f);
    // Within the terrain's height range everywhere, so nothing is clamped flat by the grid.
    for (int t = 1; t <= 8; ++t)
        for (float f : g.Fractions(t)) {
            ASSERT_GT(f, 0.0f) << "tile " << t;
            ASSERT_LT(f, 1.0f) << "tile " << t;
        }
}

TEST(WorldGroundTest, TheRoadMeshesOfNeighbouringTilesMeetAtTheirEdge) {
    const RoadLayout& layout = RoadLayout::Built();
    const WorldPlan& plan = layout.plan();
    for (int k = 1; k < WorldPlan::kTiles; ++k) {
        const float edge = plan.TileOrigin(k + 1);
        const RoadMeshes west = BuildRoadMeshes(layout, k), east = BuildRoadMeshes(layout, k + 1);
        auto at = [&](const TileGroundMesh& m) {
            std::vector<eng::Vec3> out;
            for (const eng::Vec3& v : m.vertices)
                if (std::abs(v.x - edge) < 0.5f) out.push_back(v);
            return out;
        };
        const auto a = at(west.collision), b = at(east.collision);
        ASSERT_FALSE(a.empty()) << "edge " << edge;
        ASSERT_FALSE(b.empty()) << "edge " << edge;
        // Both end on the same cross-section of the road line, at its height: every edge vertex
        // lies on the line across the road there. Where the lane count changes at the edge the
        // wider road reaches further out.
        const RoadFrame f = plan.RoadAt(edge);
        for (const auto* side : {&a, &b})
            for (const eng::Vec3& v : *side) {
                const eng::Vec3 d = v - f.centre;
                EXPECT_NEAR(glm::dot(d, f.forward), 0.0f, 0.01f) << "edge " << edge;
                EXPECT_NEAR(v.y, f.centre.y, 0.01f) << "edge " << edge;
            }
        if (plan.LanesAt(edge - 1.0f) == plan.LanesAt(edge + 1.0f))
            for (const eng::Vec3& v : a) {
                float best = 1e9f;
                for (const eng::Vec3& w : b) best = std::min(best, glm::distance(v, w));
                EXPECT_LT(best, 0.01f) << "edge " << edge;
            }
    }
}

}  // namespace
}  // namespace trayek::content
