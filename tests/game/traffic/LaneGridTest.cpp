// The lane grid of a traffic path: lanes offset sideways from the path for 1, 2 and 4 lanes, open
// and closed paths, the repeated end columns, the lanes' directions by traffic side, other lane
// counts, and the path-authoring operations.
#include <cmath>
#include <ostream>

#include "engine/core/Engine.h"
#include "engine/render/LineRenderer.h"
#include "game/traffic/CarAIController.h"
#include "game/traffic/MovePath.h"
#include "game/traffic/TrafficManager.h"
#include "game/traffic/TrafficPoint.h"
#include "game/trip/GameManager.h"
#include "tests/game/traffic/TrafficWorld.h"

namespace trayek::testing {
namespace {

using eng::Vec3;

// Comparing axis by axis makes a failure name the coordinate that is off; `what` tells which point
// of a loop it was.
void ExpectNear(const Vec3& actual, const Vec3& expected, const std::string& what) {
    EXPECT_NEAR(actual.x, expected.x, 1e-4f) << what;
    EXPECT_NEAR(actual.y, expected.y, 1e-4f) << what;
    EXPECT_NEAR(actual.z, expected.z, 1e-4f) << what;
}

using LaneGridTest = TrafficTest;

// An open path straight ahead (+z): left of the point order is -x.
struct StraightCase {
    int lanes;
    // Even lanes lie on the left (-x) and odd ones on the right. The outer pair of four lanes sits
    // at 2.5 spacings: 2.5 * 3 = 7.5.
    std::vector<float> offsets;  // lane k lies at x = offsets[k] for lineSpacing 3
};

// GoogleTest finds this overload by argument lookup and uses it to print the parameter in place of
// its raw bytes.
void PrintTo(const StraightCase& c, std::ostream* os) {
    *os << c.lanes << " lanes";
}

class StraightLanes : public TrafficTest, public ::testing::WithParamInterface<StraightCase> {};

// Four path points give n + 2 = 6 columns. Columns 1 to 4 hold the real points at z = 0, 20, 40
// and 60, while columns 0 and 5 copy their neighbours, so code that steps one column past either
// end still reads a valid position.
TEST_P(StraightLanes, EveryLaneRunsBesideThePathAtItsOffsetAndRepeatsItsEndPoints) {
    const StraightCase& c = GetParam();
    TrafficManager* path = Path(Line(Vec3(0, 0, 0), Vec3(0, 0, 20), 4), c.lanes, false);
    ASSERT_EQ(path->points.size(), static_cast<size_t>(c.lanes));
    EXPECT_EQ(path->pointLength[0], 6);
    EXPECT_EQ(path->pointLength[1], 0) << "element 1 is never filled";
    EXPECT_EQ(path->getPointsTotal(0), 6);
    EXPECT_EQ(path->getPointsTotal(1), 0);
    for (int k = 0; k < c.lanes; ++k) {
        for (int col = 1; col <= 4; ++col)
            ExpectNear(path->getNextPoint(k, col), Vec3(c.offsets[k], 0, 20.0f * (col - 1)),
                       "lane " + std::to_string(k) + " column " + std::to_string(col));
        ExpectNear(path->getNextPoint(k, 0), path->getNextPoint(k, 1), "column 0 repeats 1");
        ExpectNear(path->getNextPoint(k, 5), path->getNextPoint(k, 4), "column n+1 repeats n");
        ExpectNear(path->getStartPoint(k), path->getNextPoint(k, 1), "start point");
    }
}

// The last argument names each instance, such as "4Lanes". GoogleTest needs these names to be
// unique and made of letters, digits or underscores.
INSTANTIATE_TEST_SUITE_P(LaneCounts, StraightLanes,
                         ::testing::Values(StraightCase{1, {0.0f}}, StraightCase{2, {-3.0f, 3.0f}},
                                           StraightCase{4, {-3.0f, 3.0f, -7.5f, 7.5f}}),
                         [](const auto& p) { return std::to_string(p.param.lanes) + "Lanes"; });

TEST_F(LaneGridTest, OnAClosedPathTheCornersLieOnTheBisectorAndTheEndsAreNotJoined) {
    // A square driven with left turns: left of the travel direction is the inside.
    const std::vector<Vec3> square{Vec3(0, 0, 0), Vec3(100, 0, 0), Vec3(100, 0, 100),
                                   Vec3(0, 0, 100)};
    TrafficManager* closed = Path(square, 2, true);
    TrafficManager* open = Path(square, 2, false);
    // The lane point lies 3 from the corner along the bisector, which is 3 / sqrt(2), about 2.12,
    // on each axis. At a corner the lane is therefore only 2.12 from each leg, not the full 3.
    const float d = 3.0f / std::sqrt(2.0f);
    // Closed: the first and last points turn too.
    ExpectNear(closed->getNextPoint(0, 1), Vec3(d, 0, d), "closed first, inside");
    ExpectNear(closed->getNextPoint(1, 1), Vec3(-d, 0, -d), "closed first, outside");
    ExpectNear(closed->getNextPoint(0, 2), Vec3(100 - d, 0, d), "second corner");
    ExpectNear(closed->getNextPoint(0, 4), Vec3(d, 0, 100 - d), "closed last, inside");
    // The grid itself does not wrap on a closed path. Going round is the job of the lane record,
    // which targets column 1 after the last point.
    ExpectNear(closed->getNextPoint(0, 5), closed->getNextPoint(0, 4),
               "column n+1 repeats the last point, not the first");
    ExpectNear(closed->getNextPoint(0, 0), closed->getNextPoint(0, 1), "column 0");
    // Open: the ends only look along their one segment.
    ExpectNear(open->getNextPoint(0, 1), Vec3(0, 0, 3), "open first");
    // The last leg runs towards -x, so its right side is +z and lane 1 ends at 100 + 3.
    ExpectNear(open->getNextPoint(1, 4), Vec3(0, 0, 103), "open last, right of the last leg");
    ExpectNear(open->getNextPoint(0, 2), Vec3(100 - d, 0, d), "inner points are the same");
}

// The pools and the bus are set up so that the absence of cars comes from the missing grid alone.
// Each spawn call has to cope with an empty `points`, even on a path marked as closed.
TEST_F(LaneGridTest, PathsOfFewerThanTwoPointsHaveNoGridAndSpawnNothing) {
    CarPools();
    Bus(Vec3(0));
    for (const auto& pts : {std::vector<Vec3>{}, std::vector<Vec3>{Vec3(5, 0, 5)}}) {
        TrafficManager* path = Path(pts, 2, true);
        EXPECT_TRUE(path->points.empty());
        EXPECT_EQ(path->pointLength[0], 0);
        path->InitialFill();
        path->SpawnPass();
        EXPECT_EQ(path->SpawnCarAt(0, 1, 0, 0, 15.0f), nullptr);
    }
    EXPECT_TRUE(Drivers().empty());
    EXPECT_EQ(world.ErrorCount(), 0);
}

TEST_F(LaneGridTest,
       LanesRunWithThePointOrderOnTheLeftOfALeftHandRoadAndOnTheRightOfARightHandOne) {
    TrafficManager* path = Path(Line(Vec3(0), Vec3(0, 0, 20), 3), 4, false);
    for (int k = 0; k < 4; ++k)
        EXPECT_EQ(path->LaneRunsForward(k), k % 2 == 0) << "no trip controller: lane " << k;
    GameManager* gm = TripController(LajurTraffic::LajurKiri);
    // The path was built before the trip controller existed, so the reference is set by hand.
    path->gameManager = eng::Ref<GameManager>(gm);
    for (int k = 0; k < 4; ++k) EXPECT_EQ(path->LaneRunsForward(k), k % 2 == 0) << "kiri " << k;
    // Changed without redrawing the path: LaneRunsForward reads the traffic side at each call and
    // does not keep the direction from when the grid was built.
    gm->lajurTraffic = LajurTraffic::LajurKanan;
    for (int k = 0; k < 4; ++k) EXPECT_EQ(path->LaneRunsForward(k), k % 2 == 1) << "kanan " << k;
}

// The path starts at x = 10, so lanes reading as the origin show that the grid is allocated, with
// its 5 columns, but not filled from the path points.
TEST_F(LaneGridTest, LaneCountsWithoutALayoutKeepTheirGridAndWarnOncePerPath) {
    TrafficManager* three = Path(Line(Vec3(10, 0, 0), Vec3(0, 0, 20), 3), 3, false);
    for (int k = 0; k < 3; ++k)
        for (int col = 0; col <= 4; ++col)
            ExpectNear(three->getNextPoint(k, col), Vec3(0), "three lanes stay at the origin");
    TrafficManager* five = Path(Line(Vec3(10, 0, 0), Vec3(0, 0, 20), 3), 5, false);
    // Draws the same path once more; the warning count below must still be 2, one for each path.
    five->DrawCurved(false);
    // Lane k >= 1 sits at lane 0's (unset) point plus s*L*(-1)^k*floor((k+1)/2); s is -x here.
    const float expectedX[5] = {0.0f, 3.0f, -3.0f, 6.0f, -6.0f};
    for (int k = 0; k < 5; ++k) ExpectNear(five->getNextPoint(k, 2), Vec3(expectedX[k], 0, 0), "5");
    EXPECT_EQ(world.log().Count(eng::LogLevel::Warning), 2);
    EXPECT_TRUE(world.Logged("TrafficManager 'Path': 3 lanes have no lane layout"));
    EXPECT_TRUE(world.Logged("TrafficManager 'Path': 5 lanes have no lane layout"));

    // Periodic passes spawn nothing for them; the initial fill still tries lanes 0 to 3 (and
    // finds room on lanes 0 and 3 only, the others being within reach of lane 0's car).
    CarPools();
    eng::GameObject* bus = Bus(Vec3(0, 0, 400));
    five->SpawnPass();
    EXPECT_TRUE(Drivers().empty());
    bus->transform().SetPosition(Vec3(0));
    five->InitialFill();
    std::vector<int> lanes;
    // `w` is the lane index. Lanes 1 and 2 lie 3 from lane 0, and lane 3 lies 6 away; lane 4 is
    // not tried. The comparison also depends on the order in which Drivers() lists the cars.
    for (CarAIController* d : Drivers()) lanes.push_back(d->movePath->w);
    EXPECT_EQ(lanes, (std::vector<int>{0, 3}));
}

TEST_F(LaneGridTest, DrawingLaysALineAlongEveryLaneColouredByItsDirection) {
    TrafficManager* path = Path(Line(Vec3(0), Vec3(0, 0, 20), 4), 2, false);
    path->DrawCurved(true);
    path->DrawCurved(true);  // drawn again: the same lines are updated
    // Four path points plus one line object per lane. Had the second draw made new lines, there
    // would be 8 children.
    ASSERT_EQ(path->transform().childCount(), 4 + 2);
    for (int k = 0; k < 2; ++k) {
        eng::Transform* lane = path->transform().Find("Lane " + std::to_string(k));
        ASSERT_TRUE(lane);
        auto* line = lane->gameObject().GetComponent<eng::LineRenderer>();
        ASSERT_TRUE(line);
        // The line covers the real points only, without the repeated end columns, so position i
        // matches column i + 1.
        ASSERT_EQ(line->positionCount(), 4);
        for (int i = 0; i < 4; ++i)
            ExpectNear(line->GetPosition(i), path->getNextPoint(k, i + 1), "lane line");
        // No trip controller exists here, so lane 0 runs forward and lane 1 against the point
        // order.
        EXPECT_EQ(line->startColor.g > line->startColor.r, k == 0) << "forward lanes are green";
    }
}

// AddWaypoint stores a null as an entry too, which is why four entries are expected before Clean.
TEST_F(LaneGridTest, AuthoringAddsCreatesAndCleansPathPointsInOrder) {
    TrafficManager* path = Path({}, 1, false);
    eng::GameObject* a = world.Create("A");
    path->AddWaypoint(a);
    path->CreateWaypoint(Vec3(0, 0, 30), "B");
    path->CreateWaypoint(Vec3(0, 0, 60), "C");
    path->AddWaypoint(nullptr);
    ASSERT_EQ(path->pathPoint.size(), 4u);
    eng::GameObject* b = path->pathPoint[1];
    EXPECT_EQ(b->name(), "B");
    EXPECT_EQ(b->transform().parent(), &path->transform());
    EXPECT_EQ(b->transform().position(), Vec3(0, 0, 30));
    EXPECT_TRUE(b->GetComponent<TrafficPoint>());

    // From here `b` points to a destroyed object and must not be used. Clean drops both its entry
    // and the null one, taking the list from 4 to 2 while keeping the order of the rest.
    engine().DestroyImmediate(b);
    path->Clean();
    ASSERT_EQ(path->pathPoint.size(), 2u);
    EXPECT_EQ(path->pathPoint[0], a);
    EXPECT_EQ(path->pathPoint[1]->name(), "C");

    // Unlike Clean, drawing leaves the list as it is and skips the gap: two usable points give 2 +
    // 2 = 4 columns, and the log names the index of the empty entry.
    path->pathPoint.insert(path->pathPoint.begin() + 1, nullptr);
    path->DrawCurved(false);
    EXPECT_EQ(path->pointLength[0], 4) << "an empty entry is left out of the lanes";
    EXPECT_TRUE(world.Logged("TrafficManager 'Path': pathPoint 1 is empty"));
}

TEST_F(LaneGridTest, TheSpeedInitialisersSetTheDriversTargetSpeed) {
    TrafficManager* path = Path(Line(Vec3(0), Vec3(0, 0, 20), 3), 1, false);
    eng::GameObject* car = world.Create("Car");
    auto* driver = car->AddComponent<CarAIController>();
    path->CarInitializeSlow(driver);
    EXPECT_FLOAT_EQ(driver->moveSpeed, 15.0f);
    path->CarInitializeMid(driver);
    EXPECT_FLOAT_EQ(driver->moveSpeed, 22.0f);
    path->CarInitializeFast(driver);
    EXPECT_FLOAT_EQ(driver->moveSpeed, 26.0f);
    // No expectation follows: the call only has to return without touching the missing driver.
    path->CarInitializeFast(nullptr);
}

// Going forward the target is the column after the start; going backward it is the start column
// itself. A closed path wraps, so column 5 forward leads to 1 and column 0 backward to 5. An open
// path does not: column 5 forward targets 6, the repeated end column, whose position equals that
// of column 5.
TEST_F(LaneGridTest, TheLaneRecordTargetsTheNextPointOfItsDirection) {
    TrafficManager* open = Path(Line(Vec3(0), Vec3(0, 0, 20), 5), 2, false);
    TrafficManager* closed = Path(Line(Vec3(100, 0, 0), Vec3(0, 0, 20), 5), 2, true);
    struct Case {
        TrafficManager* path;
        int column;
        bool forward;
        int target;
    };
    const Case cases[] = {{open, 1, true, 2},    {open, 3, true, 4},    {open, 5, true, 6},
                          {open, 3, false, 3},   {open, 1, false, 1},   {closed, 5, true, 1},
                          {closed, 0, true, 1},  {closed, 0, false, 5}, {closed, 5, false, 5},
                          {closed, 2, false, 2}, {closed, 2, true, 3}};
    for (const Case& c : cases) {
        eng::GameObject* o = world.Create("Record");
        auto* record = o->AddComponent<MovePath>();
        record->trafficManager = eng::Ref<TrafficManager>(c.path);
        record->InitStartPosition(1, c.column, c.path->loopPath, c.forward);
        const std::string what = std::string(c.path->loopPath ? "closed" : "open") + " column " +
                                 std::to_string(c.column) + (c.forward ? " forward" : " backward");
        EXPECT_EQ(record->targetPoint, c.target) << what;
        // Counts the real points only: the grid row has 7 columns, two of them repeats.
        EXPECT_EQ(record->targetPointsTotal, 5) << what;
        EXPECT_EQ(record->w, 1);
        EXPECT_EQ(record->forward, c.forward);
        EXPECT_EQ(record->loop, c.path->loopPath);
        ExpectNear(record->finishPos, c.path->getNextPoint(1, c.target), what);
        // InitStartPosition fills in the first target only; the position after it stays zero at
        // this stage.
        EXPECT_EQ(record->nextFinishPos, Vec3(0)) << what;
    }
}

}  // namespace
}  // namespace trayek::testing
