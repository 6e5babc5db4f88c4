// The traffic driver on real physics and the car motor: it follows open and closed lanes point by
// point, keeps its target speed, follows a slower car, waits at a red head and goes on green,
// slows for good after a sharp bend, and feeds the motor a throttle only.
#include <algorithm>
#include <cmath>

#include "engine/physics/BoxCollider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/WheelCollider.h"
#include "game/pooling/RecyclerExtensions.h"
#include "game/traffic/CarAIController.h"
#include "game/traffic/MovePath.h"
#include "game/traffic/Perempatan.h"
#include "game/traffic/TrafficManager.h"
#include "packages/carmotor/CarMotor.h"
#include "tests/game/traffic/TrafficWorld.h"

namespace trayek::testing {
namespace {

using eng::Vec3;

// Gives each test a road, pools to take cars from and a bus. The bus stands 30 to the side of the
// straight lanes, which run along x = 0, and inside the circular one, so it blocks neither.
class DriverTest : public TrafficTest {
  protected:
    DriverTest() {
        Road(Vec3(0), 1600.0f);
        CarPools(4);
        bus = Bus(Vec3(30, 0, 300));
    }
    // Length of the whole velocity, so it is never negative and says nothing about direction.
    static float Speed(const CarAIController* d) {
        return glm::length(d->GetComponent<eng::Rigidbody>()->velocity());
    }
    /// A red light head tagged "LampuMerah" across a lane running along z: a trigger 1 deep whose
    /// near face lies at `z`, under a crossroads controller whose cycle is at `timer`.
    Perempatan* RedHeadAt(float x, float z, float timer) {
        eng::GameObject* red = world.Create("Merah1");
        red->SetTag("LampuMerah");
        // The box is 1 deep around its centre, so the half added to z puts its near face on the
        // requested line: for z = 200 it spans 200 to 201. With height 3 and its centre at 1.5 it
        // reaches down to the road.
        red->transform().SetPosition(Vec3(x, 1.5f, z + 0.5f));
        auto* box = red->AddComponent<eng::BoxCollider>();
        box->size = Vec3(4.0f, 3.0f, 1.0f);
        box->isTrigger = true;
        eng::GameObject* green = world.Create("Hijau1");
        auto* junction = world.CreateWith<Perempatan>("Perempatan");
        // The heads and the timer are set before any step runs, so the controller's first update
        // already works with them.
        junction->Merah1 = red;
        junction->Hijau1 = green;
        junction->timer = timer;
        return junction;
    }
    eng::GameObject* bus = nullptr;
};

TEST_F(DriverTest, ACarFollowsAClosedLaneRoundAWholeLoopInBothDirections) {
    // Two lanes on a circle of radius 150 driven with left turns, a point every 20; lane 0
    // (inside) runs with the point order, lane 1 against it.
    TrafficManager* path = Path(Circle(Vec3(0, 0, 300), 150.0f, 48), 2, true);
    // One car per lane, starting at different points, so both directions are checked in the same
    // run.
    CarAIController* with = CarOn(path, 0, 1, 15.0f);
    CarAIController* against = CarOn(path, 1, 24, 15.0f);
    ASSERT_TRUE(with && against);
    struct Watch {
        CarAIController* driver;
        MovePath* record;
        // The target seen after the previous step; a change against it counts as one advance.
        int last;
        int advances = 0;
        bool wrapped = false;
        float worst = 0.0f;
    };
    Watch watches[] = {{with, with->movePath, with->movePath->targetPoint},
                       {against, against->movePath, against->movePath->targetPoint}};
    // Targets run from 0 to 48, which is 49 values, so 49 changes bring a car back to the target
    // it started with. The n + 2 = 50 advances asked for go one beyond that and must include the
    // wrap.
    const int n = 48;
    // Physics runs 50 steps a second, so the limit is 90 seconds. A lap is about 942 long and
    // takes some 63 seconds at speed 15, and the loop ends early once both cars are round.
    for (int step = 0;
         step < 50 * 90 && (watches[0].advances < n + 2 || watches[1].advances < n + 2); ++step) {
        Steps(1);
        for (Watch& w : watches) {
            // A car that left the road and was switched off ends the test here, before its lane
            // record is read.
            ASSERT_TRUE(w.driver->gameObject().activeSelf()) << "lane " << w.record->w;
            const int now = w.record->targetPoint;
            // The target may move by one point per step at most; a skipped point fails the
            // comparisons below.
            if (now != w.last) {
                ++w.advances;
                if (w.record->forward) {
                    // n -> 0 wraps, 0 -> 1 picks up the first point again, else one up.
                    if (w.last == n) {
                        EXPECT_EQ(now, 0);
                        w.wrapped = true;
                    } else {
                        EXPECT_EQ(now, w.last + 1);
                    }
                } else if (w.last == 0) {
                    // Against the point order the wrap goes the other way, from 0 to 48.
                    EXPECT_EQ(now, n);
                    w.wrapped = true;
                } else {
                    EXPECT_EQ(now, w.last - 1);
                }
                w.last = now;
            }
            // The first three seconds are left out of the worst distance from the lane.
            if (step > 150)  // once under way
                w.worst = std::max(
                    w.worst, DistanceToLane(*path, w.record->w, w.driver->transform().position()));
        }
    }
    for (const Watch& w : watches) {
        EXPECT_TRUE(w.wrapped) << "lane " << w.record->w;
        EXPECT_GE(w.advances, n + 2) << "lane " << w.record->w;
        EXPECT_LT(w.worst, 1.5f) << "lane " << w.record->w;
        EXPECT_GT(Speed(w.driver), 5.0f);
    }
}

TEST_F(DriverTest, OnAStraightLaneTheCarReachesItsSpeedAndFeedsTheMotorThrottleOnly) {
    TrafficManager* path = Path(Line(Vec3(0), Vec3(0, 0, 25), 30), 1, false);
    CarAIController* d = CarOn(path, 0, 1, 15.0f);
    ASSERT_TRUE(d);
    EXPECT_FLOAT_EQ(d->curMoveSpeed, 0.0f) << "a new car starts from rest";
    // Only two steps, so that the speed limit is still below 1 and the throttle can be seen
    // following it.
    Steps(2);
    auto* motor = d->GetComponent<pkg::CarMotor>();
    // The throttle is the current speed limit clamped to 0..1: a limit of 0.4 gives 0.4, and a
    // limit of 15 gives 1.
    EXPECT_NEAR(motor->throttleInput(), std::clamp(d->curMoveSpeed, 0.0f, 1.0f), 0.02f);
    EXPECT_LT(motor->throttleInput(), 1.0f);
    EXPECT_FLOAT_EQ(motor->brakeInput(), 0.0f);
    Seconds(10.0f);
    EXPECT_FLOAT_EQ(motor->throttleInput(), 1.0f) << "full throttle once the limit is 1 or more";
    EXPECT_NEAR(Speed(d), 15.0f, 0.3f);
    EXPECT_LE(Speed(d), d->curMoveSpeed + 0.15f)
        << "the velocity cap holds the limit (up to one step's pull of the motor)";
    EXPECT_LT(std::fabs(d->transform().position().x), 0.3f);
    EXPECT_FALSE(d->moveBrake);
    EXPECT_FLOAT_EQ(d->START_SPEED(), 15.0f);
}

TEST_F(DriverTest, ACarBehindASlowerOneFollowsItWithoutRunningIntoIt) {
    TrafficManager* path = Path(Line(Vec3(0), Vec3(0, 0, 25), 30), 1, false);
    // Three points of 25 between the cars make a lead of 75. The gap closes at up to 15 - 6 = 9 a
    // second, so the faster car catches up well within the 40 seconds.
    CarAIController* slow = CarOn(path, 0, 4, 6.0f);
    CarAIController* fast = CarOn(path, 0, 1, 15.0f);
    ASSERT_TRUE(slow && fast);
    float closest = 1e9f, stopped = 0.0f, later = 0.0f;
    const int steps = 50 * 40;
    for (int i = 0; i < steps; ++i) {
        Steps(1);
        ASSERT_TRUE(fast->gameObject().activeSelf() && slow->gameObject().activeSelf());
        // Gap from bumper to bumper, taking 2.1 as half a car's length: centres 20 apart leave
        // 15.8.
        const float gap =
            (slow->transform().position().z - 2.1f) - (fast->transform().position().z + 2.1f);
        closest = std::min(closest, gap);
        stopped += fast->TEMP_STOP() ? 1.0f : 0.0f;
        // Sums the speed along the lane over the last 15 seconds, 750 steps, when following should
        // have settled. Multiplying by forward.z makes a car that has turned sideways count for
        // less.
        if (i >= steps - 50 * 15) later += fast->transform().forward().z * Speed(fast);
    }
    EXPECT_GT(closest, 1.0f) << "it never reaches the car ahead";
    EXPECT_LT(closest, 15.0f) << "it did catch up";
    EXPECT_GT(stopped, 0.0f);
    EXPECT_NEAR(later / (50 * 15), 6.0f, 1.0f) << "it goes at the slower car's pace";
}

TEST_F(DriverTest, ARedHeadStopsTheCarBeforeItAndGreenLetsItGo) {
    TrafficManager* path = Path(Line(Vec3(0), Vec3(0, 0, 25), 30), 1, false);
    // Head 1 is red from timer 30 to 49; it turns green 19 s from now.
    Perempatan* junction = RedHeadAt(0.0f, 200.0f, 30.0f);
    CarAIController* d = CarOn(path, 0, 1, 15.0f);
    ASSERT_TRUE(d);
    // The timer then stands at 48.5, half a second before green, and the car has had ample time to
    // cover the distance and come to rest.
    Seconds(18.5f);
    ASSERT_TRUE(junction->Merah1->activeSelf());
    EXPECT_TRUE(d->TEMP_STOP());
    EXPECT_LT(Speed(d), 0.1f);
    EXPECT_LT(d->fwdVector.z, 200.0f) << "stopped before the line";
    EXPECT_GT(d->fwdVector.z, 184.0f) << "within a ray's length of it";
    EXPECT_FLOAT_EQ(d->waktuStop, 0.0f) << "a car told to stop is never stuck";
    // This takes the timer to 49.5, just past the change, so the red head must be off.
    Seconds(1.0f);
    ASSERT_FALSE(junction->Merah1->activeSelf());
    // Three seconds to notice the free lane and pull away, then three more to pass the line at
    // 200.
    Seconds(3.0f);
    EXPECT_FALSE(d->TEMP_STOP());
    EXPECT_GT(Speed(d), 2.0f);
    Seconds(3.0f);
    EXPECT_GT(d->fwdVector.z, 205.0f) << "through the junction";
    EXPECT_TRUE(d->gameObject().activeSelf());
}

TEST_F(DriverTest, ASharpBendSlowsTheCarForTheRestOfItsLife) {
    // Eight points ahead, then a 30-degree turn to the right, then on.
    std::vector<Vec3> pts = Line(Vec3(0), Vec3(0, 0, 25), 8);
    const Vec3 turn(std::sin(30.0f * eng::math::kDeg2Rad), 0,
                    std::cos(30.0f * eng::math::kDeg2Rad));
    // The new points continue from pts[7], so the bend lies at point 7, z = 175, and the path has
    // 16 points in all.
    for (int i = 1; i <= 8; ++i) pts.push_back(pts[7] + turn * (25.0f * static_cast<float>(i)));
    struct Case {
        float maxAngle;
        float speedAfter;
    };
    // The bend of 30 degrees exceeds the limit of 10, so speed 26 drops to 60 percent, 15.6. With
    // a limit of 60 the same bend changes nothing.
    for (const Case c : {Case{10.0f, 15.6f}, Case{60.0f, 26.0f}}) {
        TrafficManager* path = Path(pts, 1, false);
        CarAIController* d = CarOn(path, 0, 1, 26.0f);
        ASSERT_TRUE(d);
        d->MaxAngle(c.maxAngle);
        EXPECT_FLOAT_EQ(d->maxAngleToMoveBreak, c.maxAngle);
        // In four seconds at 26 or less the car covers at most 104 from z = 25, so it is still
        // short of the bend at 175.
        Seconds(4.0f);
        EXPECT_FALSE(d->moveBrake) << "no bend on the straight";
        EXPECT_FLOAT_EQ(d->MOVE_SPEED(), 26.0f);
        while (d->gameObject().activeSelf() && d->movePath->targetPoint < 10) Steps(1);
        // Target 10 lies three points past the bend, so by now the driver must have reacted to it.
        Seconds(1.0f);
        ASSERT_TRUE(d->gameObject().activeSelf());
        EXPECT_EQ(d->moveBrake, c.maxAngle < 30.0f) << "max angle " << c.maxAngle;
        EXPECT_NEAR(d->MOVE_SPEED(), c.speedAfter, 1e-4f) << "max angle " << c.maxAngle;
        Seconds(2.0f);
        EXPECT_NEAR(d->MOVE_SPEED(), c.speedAfter, 1e-4f) << "for good";
        EXPECT_LT(DistanceToLane(*path, 0, d->transform().position()), 1.5f);
        // Setting a speed by hand still takes effect in full on a car that has been slowed.
        d->MOVE_SPEED(40.0f);
        EXPECT_FLOAT_EQ(d->moveSpeed, 40.0f);
        // Handing the car back clears the road for the next case, which lays a new path over the
        // same points.
        Recycle(&d->gameObject());
    }
}

TEST_F(DriverTest, ACarStandingOnItsTargetMovesOnToTheNextPointInTheSameStep) {
    TrafficManager* path = Path(Line(Vec3(0), Vec3(0, 0, 25), 6), 2, false);
    CarAIController* d = CarOn(path, 1, 3, 15.0f);  // lane 1 runs against the point order
    ASSERT_TRUE(d);
    ASSERT_FALSE(d->movePath->forward);
    EXPECT_EQ(d->movePath->targetPoint, 3) << "its own point";
    Steps(1);
    EXPECT_EQ(d->movePath->targetPoint, 2);
    // The record keeps the current target and the one after it. On this lane the numbers fall, so
    // after point 2 comes point 1.
    EXPECT_EQ(d->movePath->finishPos, path->getNextPoint(1, 2));
    EXPECT_EQ(d->movePath->nextFinishPos, path->getNextPoint(1, 1));
}

TEST_F(DriverTest, TheDriverBringsAMotorToACarWithoutOne) {
    eng::GameObject* bare = world.Create("Bare");
    bare->transform().SetPosition(Vec3(0, 0.3f, 0));
    bare->AddComponent<eng::BoxCollider>()->size = Vec3(1.8f, 1.4f, 4.2f);
    auto* d = bare->AddComponent<CarAIController>();
    // Motor, body and wheels must be there as soon as the driver is added, before any step has
    // run.
    ASSERT_TRUE(d->carMove);
    EXPECT_EQ(d->carMove, bare->GetComponent<pkg::CarMotor>());
    EXPECT_EQ(d->rigbody, bare->GetComponent<eng::Rigidbody>());
    EXPECT_EQ(d->carMove->wheels().count(), 4);
    // This car was not put on a lane through CarOn, so it has no lane record, and the driver's
    // step has to cope with null.
    EXPECT_EQ(d->movePath, nullptr);
    Steps(5);  // no lane record: it stands, and nothing breaks
    EXPECT_EQ(d->bc, bare->GetComponent<eng::BoxCollider>());
}

// The expected angle in degrees from v1 to v2, with its sign taken about the axis n.
struct AngleCase {
    Vec3 v1, v2, n;
    float degrees;
};

TEST(CarAIControllerAngle, AngleSignedIsPositiveTowardsTheRightAboutUp) {
    // Turning the axis over flips the sign, as the two 45 degree cases show. Vector lengths do not
    // matter, hence the 5 and the -3, and exactly opposite vectors give +180, not -180.
    const AngleCase cases[] = {
        {Vec3(0, 0, 1), Vec3(1, 0, 0), Vec3(0, 1, 0), 90.0f},
        {Vec3(0, 0, 1), Vec3(-1, 0, 0), Vec3(0, 1, 0), -90.0f},
        {Vec3(0, 0, 1), Vec3(0, 0, 5), Vec3(0, 1, 0), 0.0f},
        {Vec3(0, 0, 1), Vec3(0, 0, -1), Vec3(0, 1, 0), 180.0f},
        {Vec3(0, 0, 1), Vec3(1, 0, 1), Vec3(0, 1, 0), 45.0f},
        {Vec3(0, 0, 1), Vec3(1, 0, 1), Vec3(0, -1, 0), -45.0f},
        {Vec3(1, 0, 0), Vec3(0, 0, -3), Vec3(0, 1, 0), 90.0f},
        {Vec3(0, 0, 1), Vec3(1, 0, -1), Vec3(0, 1, 0), 135.0f},
    };
    for (const AngleCase& c : cases)
        EXPECT_NEAR(CarAIController::AngleSigned(c.v1, c.v2, c.n), c.degrees, 1e-3f)
            << c.v2.x << "," << c.v2.z;
}

}  // namespace
}  // namespace trayek::testing
