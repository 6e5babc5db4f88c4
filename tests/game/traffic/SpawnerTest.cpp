// The spawner: the initial fill near the bus, the periodic passes in the ring around it, the
// free-spot test, the lanes' speeds, labels and directions, and the start routine's timing.
#include <algorithm>
#include <cmath>
#include <map>
#include <ostream>
#include <set>

#include "engine/physics/Rigidbody.h"
#include "game/pooling/RecyclerExtensions.h"
#include "game/pooling/RecyclerManager.h"
#include "game/traffic/CarAIController.h"
#include "game/traffic/MovePath.h"
#include "game/traffic/TrafficManager.h"
#include "tests/game/traffic/TrafficWorld.h"

namespace trayek::testing {
namespace {

using eng::Vec3;

class SpawnerTest : public TrafficTest {
  protected:
    SpawnerTest() {
        Road(Vec3(0, 0, 400), 1400.0f);
        CarPools(8);
    }
    /// The lane and column of every car out on the road, with its target speed.
    std::map<std::pair<int, int>, float> Spawned(const TrafficManager& path) {
        std::map<std::pair<int, int>, float> out;
        for (CarAIController* d : Drivers()) {
            const MovePath* m = d->movePath;
            if (!m || m->trafficManager.get() != &path) continue;
            // The column a car was spawned at is the one its lane point sits on.
            for (int c = 1; c <= path.getPointsTotal(0) - 2; ++c)
                if (glm::length(path.getNextPoint(m->w, c) - d->transform().position()) < 0.5f)
                    out[{m->w, c}] = d->moveSpeed;
        }
        return out;
    }
    static int LabelIndex(const eng::GameObject* car) {
        return std::stoi(RecyclerManager::GetRecycleBin(car)->label.substr(3)) - 1;
    }
};

TEST_F(SpawnerTest, TheInitialFillCoversLanePointsNearTheBusThatAreFree) {
    // Four lanes 3 apart along +z, a point every 30; the bus stands 100 to the side of the first.
    TrafficManager* path = Path(Line(Vec3(0), Vec3(0, 0, 30), 21), 4, false);
    Bus(Vec3(100, 0, 0));
    path->InitialFill();
    // Lane 0 fills every point closer than 350 (columns 1 to 12). Lanes 1 and 2 lie within the
    // free radius of lane 0's cars (10 and 5); lane 3, 10.5 away, fills too.
    std::map<std::pair<int, int>, float> expected;
    for (int c = 1; c <= 12; ++c) {
        expected[{0, c}] = 26.0f;
        expected[{3, c}] = 15.0f;
    }
    EXPECT_EQ(Spawned(*path), expected);
    for (CarAIController* d : Drivers()) {
        const int label = LabelIndex(&d->gameObject());
        const int column = static_cast<int>(std::lround(d->transform().position().z / 30.0f)) + 1;
        const float heading = d->transform().forward().z;
        if (d->movePath->w == 0) {
            EXPECT_LE(label, 14) << "lanes 0 and 1 draw from Car1 to Car15";
            EXPECT_TRUE(d->movePath->forward);
            EXPECT_EQ(d->movePath->targetPoint, column + 1);
            EXPECT_GT(heading, 0.999f) << "lane 0 faces its next point";
        } else {
            EXPECT_GE(label, 11) << "lanes 2 and 3 draw from Car12 to Car20";
            EXPECT_FALSE(d->movePath->forward);
            EXPECT_EQ(d->movePath->targetPoint, column);
            // On the first point a backward car is asked to face column 0, its own position: it
            // keeps the rotation it was handed out with.
            if (column == 1)
                EXPECT_GT(heading, 0.999f);
            else
                EXPECT_LT(heading, -0.999f);
        }
    }
    EXPECT_EQ(world.ErrorCount(), 0);
}

struct RingCase {
    int lanes;
    float spacing;
    std::set<int> filledLanes;                // each fills columns 13 to 15
    std::vector<float> speed;                 // by lane
    std::vector<std::pair<int, int>> labels;  // inclusive range by lane
};

void PrintTo(const RingCase& c, std::ostream* os) {
    *os << c.lanes << " lanes " << c.spacing << " apart";
}

class RingPass : public SpawnerTest, public ::testing::WithParamInterface<RingCase> {};

TEST_P(RingPass, PeriodicPassesFillTheRingBetween350And450WithTheLanesSpeeds) {
    const RingCase& rc = GetParam();
    // Points every 30 along +z; from the bus at the first point, columns 13 to 15 lie in the ring.
    TrafficManager* path =
        Path(Line(Vec3(0), Vec3(0, 0, 30), 31), rc.lanes, false, false, rc.spacing);
    Bus(Vec3(0));
    path->SpawnPass();
    std::map<std::pair<int, int>, float> expected;
    for (int k : rc.filledLanes)
        for (int c = 13; c <= 15; ++c) expected[{k, c}] = rc.speed[static_cast<size_t>(k)];
    EXPECT_EQ(Spawned(*path), expected);
    for (CarAIController* d : Drivers()) {
        const auto [lo, hi] = rc.labels[static_cast<size_t>(d->movePath->w)];
        EXPECT_GE(LabelIndex(&d->gameObject()), lo);
        EXPECT_LE(LabelIndex(&d->gameObject()), hi);
    }
}

INSTANTIATE_TEST_SUITE_P(LaneCounts, RingPass,
                         ::testing::Values(
                             // One lane: Car12..Car20 at 15.
                             RingCase{1, 3.0f, {0}, {15.0f}, {{11, 19}}},
                             // Two lanes 12 apart: both fill at 22 (lane 1's radius is 10).
                             RingCase{2, 6.0f, {0, 1}, {22.0f, 22.0f}, {{0, 14}, {0, 14}}},
                             // Two lanes 6 apart: lane 1 lies within 10 of lane 0's cars.
                             RingCase{2, 3.0f, {0}, {22.0f, 22.0f}, {{0, 14}, {0, 14}}},
                             // Four lanes at +-6 and +-15: lane 1 lies within 25 of lane 0's cars,
                             // the outer lanes' radius of 8 leaves them free.
                             RingCase{4,
                                      6.0f,
                                      {0, 2, 3},
                                      {26.0f, 26.0f, 15.0f, 15.0f},
                                      {{0, 14}, {0, 14}, {10, 19}, {10, 19}}}),
                         [](const auto& p) {
                             return std::to_string(p.param.lanes) + "LanesSpacing" +
                                    std::to_string(static_cast<int>(p.param.spacing));
                         });

TEST_F(SpawnerTest, ATwoPointOpenPathSpawnsOnItsFirstPointOnly) {
    TrafficManager* path = Path({Vec3(0, 0, 0), Vec3(0, 0, 30)}, 1, false);
    eng::GameObject* bus = Bus(Vec3(0, 0, -100));
    path->InitialFill();
    EXPECT_EQ(Spawned(*path), (std::map<std::pair<int, int>, float>{{{0, 1}, 26.0f}}));
    for (CarAIController* d : Drivers()) Recycle(&d->gameObject());
    bus->transform().SetPosition(Vec3(0, 0, -400));  // both points in the ring
    path->SpawnPass();
    EXPECT_EQ(Spawned(*path), (std::map<std::pair<int, int>, float>{{{0, 1}, 15.0f}}));
}

TEST_F(SpawnerTest, AClosedPathAlsoSpawnsOnItsLastPointWhereTheCarKeepsItsRotation) {
    const std::vector<Vec3> pts{Vec3(-40, 0, 400), Vec3(0, 0, 400), Vec3(40, 0, 400)};
    TrafficManager* closed = Path(pts, 1, true);
    Bus(Vec3(0));
    closed->SpawnPass();
    const auto spawned = Spawned(*closed);
    ASSERT_EQ(spawned.size(), 3u);
    for (CarAIController* d : Drivers()) {
        const int column = d->movePath->targetPoint == 1 ? 3 : d->movePath->targetPoint - 1;
        if (column == 3) {
            EXPECT_NEAR(eng::math::Angle(d->transform().rotation(), eng::math::kIdentity), 0.0f,
                        1e-3f)
                << "a forward car on the last point faces its own position";
        } else {
            EXPECT_GT(d->transform().forward().x, 0.999f) << "others face the next point";
        }
    }
    for (CarAIController* d : Drivers()) Recycle(&d->gameObject());
    TrafficManager* open = Path(pts, 1, false);
    open->SpawnPass();
    EXPECT_EQ(Spawned(*open).size(), 2u) << "an open path skips its last point";
}

TEST_F(SpawnerTest, ABusCloserThan350ToEveryPointGetsNoPeriodicCars) {
    TrafficManager* path = Path(Line(Vec3(0), Vec3(0, 0, 30), 10), 2, false, false, 6.0f);
    Bus(Vec3(0, 0, 135));
    path->SpawnPass();
    EXPECT_TRUE(Drivers().empty());
    path->InitialFill();
    EXPECT_EQ(Spawned(*path).size(), 2u * 9u) << "all but the last point, on both lanes";
}

TEST_F(SpawnerTest, ThePoolsGivingNothingSkipsTheSpot) {
    TrafficManager* path = Path(Line(Vec3(0), Vec3(0, 0, 30), 31), 1, false);
    Bus(Vec3(0));
    for (RecycleBin& bin : pools->Pools) bin.MaxItems = 0;
    pools->Pools[15].MaxItems = 1;  // "Car16" alone can give one car
    for (std::string& label : path->PoolLabels) label = "Car16";
    path->SpawnPass();
    EXPECT_EQ(Drivers().size(), 1u);
    EXPECT_EQ(world.ErrorCount(), 0) << "an exhausted pool is silent";
    for (std::string& label : path->PoolLabels) label = "Truck";
    path->SpawnPass();
    EXPECT_EQ(Drivers().size(), 1u);
    EXPECT_TRUE(world.Logged("Trying to get a Pool with label: 'truck' That doesn't exists!"));
}

TEST_F(SpawnerTest, APassBuildsAMissingGrid) {
    TrafficManager* path = Path(Line(Vec3(0), Vec3(0, 0, 30), 31), 1, false);
    Bus(Vec3(0));
    path->points.clear();
    path->pointLength[0] = 0;
    path->SpawnPass();
    EXPECT_EQ(path->pointLength[0], 33);
    EXPECT_EQ(Spawned(*path).size(), 3u);
}

TEST_F(SpawnerTest, TheStartRoutineFillsAtOnceThenPassesEverySpawnPeriod) {
    TripController(LajurTraffic::LajurKanan);
    // Two lanes 12 apart, a point every 50; the bus 300 behind the first point: column 1 is near,
    // columns 2 and 3 lie in the ring.
    TrafficManager* path = Path(Line(Vec3(0), Vec3(0, 0, 50), 12), 2, false, true, 6.0f);
    Bus(Vec3(0, 0, -300));
    Steps(1);
    const auto first = Spawned(*path);
    ASSERT_FALSE(first.empty());
    for (const auto& [where, speed] : first) {
        const int column = where.second;
        EXPECT_FLOAT_EQ(speed, column <= 1 ? 26.0f : 22.0f) << "column " << column;
    }
    for (CarAIController* d : Drivers())
        EXPECT_EQ(d->movePath->forward, d->movePath->w == 1) << "right-hand traffic";

    // Take every car off the road: the next pass comes one spawn period (and a frame) later.
    for (CarAIController* d : Drivers()) Recycle(&d->gameObject());
    Steps(1);
    ASSERT_TRUE(Drivers().empty());
    float waited = 0.0f;
    while (Drivers().empty() && waited < 10.0f) {
        Steps(1);
        waited += engine().time().fixedDeltaTime;
    }
    EXPECT_NEAR(waited, 5.0f, 0.05f);
    std::set<int> columns;
    for (const auto& [where, speed] : Spawned(*path)) columns.insert(where.second);
    EXPECT_EQ(columns, (std::set<int>{2, 3})) << "the initial fill ran only once";
}

TEST_F(SpawnerTest, ASpawnerUnderAnInactiveTrafficGroupDoesNothingUntilTheGroupIsOn) {
    eng::GameObject* group = world.Create("TrafficHight");
    group->SetActive(false);
    TrafficManager* path = Path(Line(Vec3(0), Vec3(0, 0, 30), 10), 1, false, true);
    path->transform().SetParent(&group->transform(), true);
    Bus(Vec3(0));
    Seconds(2.0f);
    EXPECT_TRUE(Drivers().empty());
    group->SetActive(true);
    Steps(1);
    EXPECT_EQ(Spawned(*path).size(), 9u);
}

}  // namespace
}  // namespace trayek::testing
