// Rays, sweeps and overlaps: nearest hits, layer masks, triggers, and the shapes they meet.
#include <cmath>

#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/MeshCollider.h"
#include "engine/physics/TerrainCollider.h"
#include "tests/engine/physics/PhysicsFixture.h"

namespace eng::testing {
namespace {

// Two static boxes stand in line on the z axis, and the world owns both. Vec3(2) is the full size,
// so Near spans z 9 to 11 and Far spans 19 to 21; the distances expected below come from these
// faces. Each has its own layer, 9 for Near and 8 for Far, so a mask can pick either.
class QueryTest : public PhysicsTest {
  protected:
    QueryTest() {
        near = Box("Near", Vec3(0, 0, 10), Vec3(2));
        far = Box("Far", Vec3(0, 0, 20), Vec3(2));
        far->SetLayer(8);
        near->SetLayer(9);
        Steps(1);
    }
    GameObject* near;
    GameObject* far;
};

TEST_F(QueryTest, ARayReturnsTheNearestHitWithItsDetails) {
    RaycastHit hit;
    // The direction has length 5 on purpose: a distance of 9 shows that it is normalised and that
    // distances are in world units, not in multiples of the vector.
    ASSERT_TRUE(Physics::Raycast(Vec3(0, 0, 0), Vec3(0, 0, 5), hit));
    EXPECT_EQ(hit.collider, near->GetComponent<BoxCollider>());
    EXPECT_NEAR(hit.distance, 9.0f, 1e-3f) << "the near face of the box centred at 10";
    EXPECT_NEAR(glm::distance(hit.point, Vec3(0, 0, 9)), 0.0f, 1e-3f);
    EXPECT_NEAR(glm::distance(hit.normal, Vec3(0, 0, -1)), 0.0f, 1e-3f);
    EXPECT_EQ(hit.transform(), &near->transform());
    // Boxes made without a mass have no body, so the hit carries a collider and a transform but a
    // null rigidbody.
    EXPECT_EQ(hit.rigidbody(), nullptr);
    EXPECT_FALSE(Physics::Raycast(Vec3(0, 0, 0), Vec3(0, 0, 1), hit, 8.5f)) << "out of reach";
    EXPECT_FALSE(Physics::Raycast(Vec3(0, 0, 0), Vec3(0, 1, 0), hit)) << "nothing above";
}

TEST_F(QueryTest, ALayerMaskLetsTheRayPassWhatItExcludes) {
    RaycastHit hit;
    // Bit 8 selects Far alone, so the ray goes through Near and travels to z = 19. With both bits
    // set, distance decides and Near wins again.
    ASSERT_TRUE(Physics::Raycast(Vec3(0, 0, 0), Vec3(0, 0, 1), hit, Physics::kInfinity, 1 << 8));
    EXPECT_EQ(hit.collider->gameObject().name(), "Far");
    EXPECT_NEAR(hit.distance, 19.0f, 1e-3f);
    EXPECT_FALSE(Physics::Raycast(Vec3(0, 0, 0), Vec3(0, 0, 1), hit, Physics::kInfinity, 1 << 3));
    ASSERT_TRUE(
        Physics::Raycast(Vec3(0, 0, 0), Vec3(0, 0, 1), hit, Physics::kInfinity, 1 << 8 | 1 << 9));
    EXPECT_EQ(hit.collider->gameObject().name(), "Near");
}

TEST_F(QueryTest, TheIgnoreRaycastLayerIsNeverHit) {
    // Even a mask of all layers must not bring this layer back. The ray then reaches Far, and
    // RaycastAll counts one hit instead of two.
    near->SetLayer(LayerMask::kIgnoreRaycast);
    Steps(1);
    RaycastHit hit;
    ASSERT_TRUE(Physics::Raycast(Vec3(0, 0, 0), Vec3(0, 0, 1), hit, Physics::kInfinity,
                                 Physics::kAllLayers));
    EXPECT_EQ(hit.collider->gameObject().name(), "Far");
    EXPECT_EQ(Physics::RaycastAll(Vec3(0, 0, 0), Vec3(0, 0, 1), 100.0f, Physics::kAllLayers).size(),
              1u);
}

TEST_F(QueryTest, TriggersAreSkippedUnlessAsked) {
    // The gate's front face is at z = 4, ahead of Near, so whichever collider is hit tells whether
    // triggers counted.
    GameObject* gate = Box("Gate", Vec3(0, 0, 5), Vec3(2), 0.0f, true);
    Steps(1);
    RaycastHit hit;
    ASSERT_TRUE(Physics::Raycast(Vec3(0, 0, 0), Vec3(0, 0, 1), hit));
    EXPECT_EQ(hit.collider->gameObject().name(), "Near");
    ASSERT_TRUE(Physics::Raycast(Vec3(0, 0, 0), Vec3(0, 0, 1), hit, Physics::kInfinity,
                                 Physics::kDefaultRaycastLayers, QueryTriggerInteraction::Collide));
    EXPECT_EQ(hit.collider, gate->GetComponent<BoxCollider>());
    // This switch changes the default for queries that don't state a trigger mode. An explicit
    // Ignore still wins over it, as the last cast shows.
    Physics::SetQueriesHitTriggers(true);
    ASSERT_TRUE(Physics::Raycast(Vec3(0, 0, 0), Vec3(0, 0, 1), hit));
    EXPECT_EQ(hit.collider, gate->GetComponent<BoxCollider>());
    ASSERT_TRUE(Physics::Raycast(Vec3(0, 0, 0), Vec3(0, 0, 1), hit, Physics::kInfinity,
                                 Physics::kDefaultRaycastLayers, QueryTriggerInteraction::Ignore));
    EXPECT_EQ(hit.collider->gameObject().name(), "Near");
}

TEST_F(QueryTest, RaycastAllListsEveryColliderOnceNearestFirst) {
    // Starting at z = -5 adds 5 to each distance: 9 + 5 = 14 and 19 + 5 = 24. A reach of 20 lies
    // between them and keeps only Near. The ray also crosses the back faces, but a collider is
    // listed once.
    auto hits = Physics::RaycastAll(Vec3(0, 0, -5), Vec3(0, 0, 1));
    ASSERT_EQ(hits.size(), 2u);
    EXPECT_EQ(hits[0].collider->gameObject().name(), "Near");
    EXPECT_EQ(hits[1].collider->gameObject().name(), "Far");
    EXPECT_NEAR(hits[0].distance, 14.0f, 1e-3f);
    EXPECT_NEAR(hits[1].distance, 24.0f, 1e-3f);
    EXPECT_EQ(Physics::RaycastAll(Vec3(0, 0, -5), Vec3(0, 0, 1), 20.0f).size(), 1u);
}

TEST_F(QueryTest, AFarHitKeepsItsPrecision) {
    // At x = 5 the ray runs beside the fixture's boxes, which end at x = 1. The face is at 3000 -
    // 1 = 2999, and the error allowed there is a hundredth of a unit.
    Box("Distant", Vec3(5, 0, 3000), Vec3(2));
    RaycastHit hit;
    ASSERT_TRUE(Physics::Raycast(Vec3(5, 0, 0), Vec3(0, 0, 1), hit));
    EXPECT_NEAR(hit.distance, 2999.0f, 1e-2f);
}

TEST_F(QueryTest, ALongRoadSlabIsHitExactlyAlongItsWholeLength) {
    // The top face is at y = 0 and the slab runs from about z = -100 to 1900, turned by half a
    // degree. The sampled z values reach to within about 10 units of both ends, and x drifts with
    // z to stay on the slab. Each ray starts at y = 1, so the distance is 1 along the whole
    // length.
    GameObject* slab = Box("Slab", Vec3(500, -0.5f, 900), Vec3(40, 1, 2000));
    slab->transform().SetRotation(math::Euler(0, 0.5f, 0));
    Box("Ball", Vec3(530, 3, 0), Vec3(1));  // keeps a second shape near the rays
    auto* s = world.Create("Orb")->AddComponent<SphereCollider>();
    s->transform().SetPosition(Vec3(600, 5, 0));
    s->radius = 2.0f;
    for (float z : {-90.0f, 0.0f, 333.3f, 1250.0f, 1890.0f}) {
        RaycastHit hit;
        ASSERT_TRUE(Physics::Raycast(Vec3(500 + 0.01f * z, 1.0f, z), Vec3(0, -1, 0), hit, 5.0f))
            << z;
        EXPECT_NEAR(hit.distance, 1.0f, 1e-4f) << z;
        EXPECT_NEAR(hit.normal.y, 1.0f, 1e-5f);
    }
    RaycastHit hit;
    ASSERT_TRUE(Physics::Raycast(Vec3(600, 20, 0), Vec3(0, -1, 0), hit));
    EXPECT_NEAR(hit.point.y, 7.0f, 1e-4f);
    // The ray starts at the orb's centre and its reach of 1.5 is less than the radius of 2, so it
    // never gets to the surface. Starting inside must not count as a hit at distance 0.
    EXPECT_FALSE(Physics::Raycast(Vec3(600, 5, 0), Vec3(0, -1, 0), hit, 1.5f))
        << "a ray from inside a shape misses it";
}

TEST_F(QueryTest, ASphereSweepStopsWhereTheSphereFirstTouches) {
    RaycastHit hit;
    // The sphere's lowest point is at 1.4 - 0.5 = 0.9, below the box top at y = 1, so it catches
    // the edge.
    ASSERT_TRUE(Physics::SphereCast(Vec3(0, 1.4f, 0), 0.5f, Vec3(0, 0, 1), hit));
    EXPECT_EQ(hit.collider->gameObject().name(), "Near")
        << "the ray would pass 0.4 above the box; the sphere does not";
    EXPECT_FALSE(Physics::Raycast(Vec3(0, 1.4f, 0), Vec3(0, 0, 1), hit, 15.0f));
    ASSERT_TRUE(Physics::SphereCast(Vec3(0, 0, 0), 0.5f, Vec3(0, 0, 1), hit));
    // The distance is how far the sphere's centre travels, 9 - 0.5 = 8.5, while the point is the
    // contact itself at z = 9.
    EXPECT_NEAR(hit.distance, 8.5f, 0.02f);
    EXPECT_NEAR(hit.point.z, 9.0f, 0.02f);
}

TEST_F(QueryTest, AnOverlapSphereFindsTheCollidersOnItsMask) {
    // Crate and Trigger lie 3 to either side with half size 0.5, so their near faces are 2.5 from
    // the centre and a radius of 3 reaches both. No step follows SetLayer, so the masked query has
    // to see the new layer at once.
    GameObject* crate = Box("Crate", Vec3(3, 0, 10), Vec3(1), 1.0f);
    crate->GetComponent<Rigidbody>()->useGravity = false;
    crate->SetLayer(8);
    Box("Trigger", Vec3(-3, 0, 10), Vec3(1), 0.0f, true);
    // Sorts the names so that the checks don't depend on the order in which the overlap lists its
    // colliders.
    auto names = [](const std::vector<Collider*>& found) {
        std::vector<std::string> out;
        for (Collider* c : found) out.push_back(c->gameObject().name());
        std::sort(out.begin(), out.end());
        return out;
    };
    EXPECT_EQ(names(Physics::OverlapSphere(Vec3(0, 0, 10), 3.0f)),
              (std::vector<std::string>{"Crate", "Near"}));
    EXPECT_EQ(names(Physics::OverlapSphere(Vec3(0, 0, 10), 3.0f, 1 << 8)),
              (std::vector<std::string>{"Crate"}));
    EXPECT_EQ(names(Physics::OverlapSphere(Vec3(0, 0, 10), 3.0f, Physics::kAllLayers,
                                           QueryTriggerInteraction::Collide)),
              (std::vector<std::string>{"Crate", "Near", "Trigger"}));
    // The sphere covers z 13 to 17 and touches neither Near, which ends at 11, nor Far, which
    // starts at 19.
    EXPECT_TRUE(Physics::OverlapSphere(Vec3(0, 0, 15), 2.0f).empty()) << "between the boxes";
    EXPECT_EQ(names(Physics::OverlapSphere(Vec3(0, 0, 10), 0.1f)),
              (std::vector<std::string>{"Near"}))
        << "a sphere inside a box overlaps it";
    EXPECT_TRUE(Physics::CheckSphere(Vec3(0, 0, 20), 0.5f));
}

TEST_F(QueryTest, AColliderMadeThisFrameIsFoundAtOnceAndAMovedOneAfterASync) {
    GameObject* fresh = Box("Fresh", Vec3(50, 0, 0), Vec3(1));
    EXPECT_EQ(Physics::OverlapSphere(Vec3(50, 0, 0), 1.0f).size(), 1u)
        << "no step needed for a new collider";
    fresh->transform().SetPosition(Vec3(60, 0, 0));
    // Brings the moved transform into the physics world without a step. The old place must then be
    // empty too, which shows that the shape was moved and not added a second time.
    Physics::SyncTransforms();
    EXPECT_EQ(Physics::OverlapSphere(Vec3(60, 0, 0), 1.0f).size(), 1u);
    EXPECT_TRUE(Physics::OverlapSphere(Vec3(50, 0, 0), 1.0f).empty());
}

TEST_F(QueryTest, AChildColliderFollowsItsMovedParent) {
    GameObject* sign = world.Create("Sign");
    GameObject* board = Box("Board", Vec3(0), Vec3(1));
    board->transform().SetParent(&sign->transform(), false);
    board->transform().SetLocalPosition(Vec3(0, 2, 0));
    Steps(1);
    sign->transform().SetPosition(Vec3(40, 0, 0));
    // A quarter turn about z takes the local offset (0, 2, 0) to (-2, 0, 0), so the board's centre
    // lands at x = 40 - 2 = 38 and its top at y = 0.5.
    sign->transform().SetRotation(math::Euler(0, 0, 90));  // the board now sticks out along -x
    Steps(1);
    RaycastHit hit;
    ASSERT_TRUE(Physics::Raycast(Vec3(38, 10, 0), Vec3(0, -1, 0), hit));
    EXPECT_EQ(hit.collider, board->GetComponent<BoxCollider>());
    EXPECT_NEAR(hit.point.y, 0.5f, 1e-3f);
    // The mask of layer 0 keeps the fixture's two boxes out of this check.
    EXPECT_FALSE(Physics::Raycast(Vec3(0, 10, 0), Vec3(0, -1, 0), hit, 20.0f, 1 << 0))
        << "gone from its old place";
}

TEST_F(QueryTest, OtherShapesAreHitWhereTheyAre) {
    GameObject* ball = world.Create("Ball");
    ball->transform().SetPosition(Vec3(100, 0, 0));
    ball->transform().SetLocalScale(Vec3(2));
    auto* sphere = ball->AddComponent<SphereCollider>();
    sphere->center = Vec3(0, 1, 0);  // scaled with the object: 2 up
    GameObject* pill = world.Create("Pill");
    pill->transform().SetPosition(Vec3(110, 0, 0));
    auto* capsule = pill->AddComponent<CapsuleCollider>();
    // Height is the full length with the round ends included: 4 / 2 = 2 from the centre. If the
    // caps came on top, the ray would hit at z = -2.5. Direction 2 lays the capsule along z.
    capsule->height = 4.0f;
    capsule->radius = 0.5f;
    capsule->direction = 2;
    Steps(1);
    RaycastHit hit;
    ASSERT_TRUE(Physics::Raycast(Vec3(100, 10, 0), Vec3(0, -1, 0), hit));
    EXPECT_NEAR(hit.point.y, 3.0f, 1e-3f) << "centre 2 up, radius 0.5 x 2";
    ASSERT_TRUE(Physics::Raycast(Vec3(110, 0, -10), Vec3(0, 0, 1), hit));
    EXPECT_NEAR(hit.point.z, -2.0f, 1e-3f) << "a capsule along z reaches half its height";
}

TEST_F(QueryTest, AMeshColliderIsHitOnItsTrianglesFromOwnOrSharedData) {
    GameObject* ramp = world.Create("Ramp");
    ramp->transform().SetPosition(Vec3(200, 0, 0));
    auto* mesh = ramp->AddComponent<MeshCollider>();
    // A 10 x 10 ramp rising 5 over its length along z.
    mesh->SetTriangles({Vec3(-5, 0, -5), Vec3(5, 0, -5), Vec3(5, 5, 5), Vec3(-5, 5, 5)},
                       {0, 3, 2, 0, 2, 1});
    auto shared = std::make_shared<CollisionMesh>();
    // The indices run 0, 2, 1 so that the triangle's normal points up, towards the ray. The ramp's
    // triangles are wound the same way.
    shared->vertices = {Vec3(-1, 0, -1), Vec3(1, 0, -1), Vec3(0, 0, 1)};
    shared->indices = {0, 2, 1};
    shared->SetName("Patch");
    GameObject* patch = world.Create("Patch");
    patch->transform().SetPosition(Vec3(220, 1, 0));
    patch->AddComponent<MeshCollider>()->sharedMesh = shared;
    Steps(1);
    RaycastHit hit;
    ASSERT_TRUE(Physics::Raycast(Vec3(200, 20, 0), Vec3(0, -1, 0), hit));
    // Halfway along the ramp the height is 5 / 2 = 2.5. It rises 1 for every 2 along z, so the
    // normal is (0, 2, -1) divided by the square root of 5, and its y is about 0.894.
    EXPECT_NEAR(hit.point.y, 2.5f, 1e-3f);
    EXPECT_NEAR(hit.normal.y, 2.0f / std::sqrt(5.0f), 1e-3f);
    // The ray comes down on the diagonal shared by the two triangles, so either may be reported.
    // The patch has a single triangle, so its index must be 0.
    EXPECT_GE(hit.triangleIndex, 0);
    ASSERT_TRUE(Physics::Raycast(Vec3(220, 20, 0), Vec3(0, -1, 0), hit));
    EXPECT_NEAR(hit.point.y, 1.0f, 1e-3f);
    EXPECT_EQ(hit.triangleIndex, 0);
}

TEST_F(QueryTest, BadMeshDataIsReportedAndLeavesNoCollider) {
    GameObject* broken = world.Create("Broken");
    auto* mesh = broken->AddComponent<MeshCollider>();
    mesh->SetTriangles({Vec3(0), Vec3(1, 0, 0), Vec3(0, 0, 1)}, {0, 1, 7});
    // Two steps with the bad data must log one error in total, so the same mesh is not reported
    // again at each step.
    Steps(2);
    EXPECT_TRUE(world.Logged("MeshCollider on 'Broken': index 7 is out of range (3 vertices)"));
    EXPECT_EQ(world.ErrorCount(), 1);
    RaycastHit hit;
    EXPECT_FALSE(Physics::Raycast(Vec3(0.2f, 5, 0.2f), Vec3(0, -1, 0), hit));
    // Setting new triangles must make the collider try again at the next step. Failing once must
    // not shut it out for good.
    mesh->SetTriangles({Vec3(0), Vec3(1, 0, 0), Vec3(0, 0, 1)}, {0, 2, 1});
    Steps(1);
    EXPECT_TRUE(Physics::Raycast(Vec3(0.2f, 5, 0.2f), Vec3(0, -1, 0), hit))
        << "fixed data is taken up";
}

// Builds a terrain away from the origin, so that mixing up local and world coordinates shows. 17 x
// 9 points make 16 x 8 cells, each 10 by 10 units over the 160 x 80 area.
class TerrainQueryTest : public PhysicsTest {
  protected:
    TerrainQueryTest() {
        data = std::make_shared<HeightfieldData>();
        data->resolutionX = 17;
        data->resolutionZ = 9;
        data->size = Vec3(160, 50, 80);
        data->heights.resize(17 * 9);
        for (int r = 0; r < 9; ++r)
            for (int c = 0; c < 17; ++c)
                data->heights[r * 17 + c] =
                    0.2f + 0.3f * std::sin(c * 0.7f) * std::cos(r * 0.5f) * 0.5f + 0.01f * c;
        terrain = world.Create("Terrain");
        terrain->transform().SetPosition(Vec3(-1000, 10, 500));
        terrain->AddComponent<TerrainCollider>()->terrainData = data;
        Steps(1);
    }
    std::shared_ptr<HeightfieldData> data;
    GameObject* terrain;
};

TEST_F(TerrainQueryTest, RaysMeetTheGridWhereItsHeightsSayAtTheCornerOrigin) {
    // (80, 40) falls exactly on a grid point, and two others lie close to opposite corners. The
    // points inside cells pass only if the collider and SampleHeight interpolate between grid
    // points alike.
    for (Vec2 local : {Vec2(0.5f, 0.5f), Vec2(37.0f, 12.5f), Vec2(80.0f, 40.0f),
                       Vec2(155.0f, 79.0f), Vec2(13.3f, 66.6f)}) {
        RaycastHit hit;
        Vec3 above = Vec3(-1000 + local.x, 200, 500 + local.y);
        ASSERT_TRUE(Physics::Raycast(above, Vec3(0, -1, 0), hit)) << local.x << "," << local.y;
        EXPECT_NEAR(hit.point.y, 10.0f + data->SampleHeight(local.x, local.y), 2e-3f)
            << local.x << "," << local.y;
        EXPECT_EQ(hit.collider, terrain->GetComponent<TerrainCollider>());
        EXPECT_GE(hit.triangleIndex, 0);
    }
    RaycastHit miss;
    // The object's position is the grid's low corner, so x = -1001 is one unit outside. A grid
    // centred on the object would span x from -1080 to -920 and be hit here.
    EXPECT_FALSE(Physics::Raycast(Vec3(-1001, 200, 501), Vec3(0, -1, 0), miss))
        << "outside the grid";
}

TEST_F(TerrainQueryTest, ABoxComesToRestOnTheTerrainSurface) {
    GameObject* crate = Box("Crate", Vec3(-1000 + 40, 60, 500 + 40), Vec3(1), 5.0f);
    Seconds(4.0f);
    Vec3 p = crate->transform().position();
    // Samples under the place where the crate ended, since it may slide from where it landed. The
    // offsets undo the terrain's position, and 10 is its height in the world.
    float ground = 10.0f + data->SampleHeight(p.x + 1000, p.z - 500);
    EXPECT_NEAR(p.y, ground + 0.5f, 0.25f) << "resting on the slope (tilted, so give or take)";
}

TEST_F(TerrainQueryTest, AGridOfTheWrongSizeIsReported) {
    GameObject* o = world.Create("Flat");
    auto* t = o->AddComponent<TerrainCollider>();
    // A 4 x 4 grid needs 16 heights and gets 10.
    t->SetHeights(4, 4, std::vector<float>(10, 0.0f), Vec3(10, 1, 10));
    Steps(1);
    EXPECT_TRUE(world.Logged("TerrainCollider on 'Flat': 10 heights for a 4 x 4 grid"));
}

TEST(LayerMaskTest, NamesTheBuiltInLayersAndTheGamesOwn) {
    EXPECT_EQ(LayerMask::NameToLayer("Default"), 0);
    EXPECT_EQ(LayerMask::NameToLayer("TransparentFX"), 1);
    EXPECT_EQ(LayerMask::NameToLayer("Ignore Raycast"), 2);
    EXPECT_EQ(LayerMask::NameToLayer("Water"), 4);
    EXPECT_EQ(LayerMask::NameToLayer("UI"), 5);
    // An unknown name gives -1, so a caller must check the result before shifting by it.
    EXPECT_EQ(LayerMask::NameToLayer("Nope"), -1);
    EXPECT_EQ(LayerMask::NameToLayer(""), -1);
    // The lookups below rely on this name, so the test stops here if it is refused.
    ASSERT_TRUE(LayerMask::SetLayerName(15, "Traffic"));
    EXPECT_EQ(LayerMask::NameToLayer("Traffic"), 15);
    EXPECT_EQ(LayerMask::LayerToName(15), "Traffic");
    EXPECT_EQ(LayerMask::GetMask({"Default", "Traffic"}), 1 | 1 << 15);
    EXPECT_EQ(LayerMask::GetMask(std::vector<std::string>{"Water"}), 1 << 4);
    // The capture has to exist before the call that logs. The known name still gives its bit
    // although the other one fails.
    ScopedLogCapture log;
    EXPECT_EQ(LayerMask::GetMask({"Traffic", "Missing"}), 1 << 15)
        << "an unknown name adds nothing";
    EXPECT_TRUE(log.Contains("unknown layer \"Missing\""));
    EXPECT_FALSE(LayerMask::SetLayerName(2, "Mine")) << "built-in names stay";
    EXPECT_FALSE(LayerMask::SetLayerName(16, "Traffic")) << "a name names one layer";
    // Layers run from 0 to 31, one for each bit of a 32-bit mask. Naming a layer past the end
    // fails, and reading one returns an empty name.
    EXPECT_FALSE(LayerMask::SetLayerName(32, "Past"));
    EXPECT_EQ(LayerMask::LayerToName(40), "");
}

}  // namespace
}  // namespace eng::testing
