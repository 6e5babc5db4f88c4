// The content builder's terrain tile: bands of rows on several workers give the same tile as one
// worker, several tiles at once match tiles made one by one, and the bus drives on what is drawn
// (a ray onto the collider hits the rendered height). The tests keep to a few workers: the suite
// runs beside others.
#include <gtest/gtest.h>

#include <vector>

#include "content/terrain/TerrainTile.h"
#include "engine/core/Engine.h"
#include "engine/physics/Physics.h"
#include "engine/physics/PhysicsSystem.h"
#include "engine/physics/RaycastHit.h"
#include "engine/render/Terrain.h"
#include "tests/common/HeadlessWorld.h"

namespace trayek::testing {
namespace {

using eng::Vec3;

content::TerrainTileSettings Hills(int size, int seed) {
    content::TerrainTileSettings s;
    s.terrainSize = size;
    s.ground.seed = seed;
    s.ground.frequency = 400;
    s.ground.amplitude = 0.25f;
    s.mountain.seed = seed + 1;
    s.mountain.frequency = 700;
    s.mountain.amplitude = 0.8f;
    return s;
}

TEST(TerrainTile, BandsOnSeveralWorkersGiveTheSameTileAsOne) {
    const auto one = content::GenerateTerrainTile(Hills(1000, 3), 1);
    const auto many = content::GenerateTerrainTile(Hills(1000, 3), 3);
    EXPECT_EQ(one.resolution, 513);
    EXPECT_EQ(one.size, Vec3(1000, 150, 1000));
    EXPECT_EQ(one.heights.size(), 513u * 513u);
    EXPECT_EQ(one.alphamapResolution, 1024);
    EXPECT_EQ(one.weights.size(), 1024u * 1024u);
    EXPECT_EQ(one.heights, many.heights);
    EXPECT_EQ(one.weights, many.weights);
}

TEST(TerrainTile, SeveralTilesAtOnceMatchTilesMadeOneByOne) {
    std::vector<content::TerrainTileSettings> settings;
    for (int i = 0; i < 3; ++i) settings.push_back(Hills(400, 10 + i));
    const auto tiles = content::GenerateTerrainTiles(settings, 2);
    ASSERT_EQ(tiles.size(), 3u);
    for (size_t i = 0; i < 3; ++i) {
        const auto alone = content::GenerateTerrainTile(settings[i], 1);
        EXPECT_EQ(tiles[i].heights, alone.heights) << i;
        EXPECT_EQ(tiles[i].weights, alone.weights) << i;
    }
    EXPECT_NE(tiles[0].heights, tiles[1].heights);
}

TEST(TerrainTile, ASizeTooSmallGivesAnEmptyTileAndOneError) {
    eng::ScopedLogCapture log;
    const auto tile = content::GenerateTerrainTile(Hills(1, 3));
    EXPECT_EQ(tile.resolution, 0);
    EXPECT_TRUE(tile.heights.empty());
    EXPECT_EQ(log.Count(eng::LogLevel::Error), 1);
}

class TerrainTileSceneTest : public eng::testing::HeadlessWorldTest {};

TEST_F(TerrainTileSceneTest, ARayOntoTheColliderHitsTheRenderedHeight) {
    world.engine().AddSystem(std::make_unique<eng::PhysicsSystem>(world.engine()));
    const auto tile = content::GenerateTerrainTile(Hills(3000, 3), 2);
    ASSERT_EQ(tile.resolution, 1025);
    const Vec3 corner(3000.0f, -20.0f, 0.0f);  // the second tile of the row, a little lowered
    eng::GameObject* o = content::PlaceTerrainTile(tile, nullptr, corner);
    ASSERT_NE(o, nullptr);
    auto* terrain = o->GetComponent<eng::Terrain>();
    ASSERT_NE(terrain, nullptr);
    world.StepFrames(2);

    const float cell = 3000.0f / 1024.0f;
    float lo = 1e9f, hi = -1e9f;
    for (int i = 3; i < 1025; i += 97)
        for (int j = 5; j < 1025; j += 89) {
            const Vec3 at =
                corner + Vec3(cell * static_cast<float>(i), 0.0f, cell * static_cast<float>(j));
            const float drawn = terrain->SampleHeight(at) + corner.y;
            lo = std::min(lo, drawn), hi = std::max(hi, drawn);
            eng::RaycastHit hit;
            ASSERT_TRUE(eng::Physics::Raycast(at + Vec3(0, 400, 0), Vec3(0, -1, 0), hit, 1000.0f))
                << i << "," << j;
            EXPECT_NEAR(hit.point.y, drawn, 0.03f) << i << "," << j;
        }
    EXPECT_GT(hi - lo, 10.0f) << "the tile has hills to drive over";
}

}  // namespace
}  // namespace trayek::testing
