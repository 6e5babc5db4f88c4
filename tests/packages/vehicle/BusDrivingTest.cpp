// How the 12 m, 12 t bus drives on real physics: acceleration, top speed, braking, turning
// circle, gears and revolutions, stability at full lock, the handbrake on a slope and rest.
#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "tests/packages/vehicle/BusTestWorld.h"

namespace pkg::testing {

using namespace eng;
using namespace eng::testing;
namespace {

// Measures the bus against figures a real one would show: each test sets pedal and steering
// inputs, lets the physics run for simulated seconds, then compares speed, distance, angle or
// torque with a band. The flat-road tests start from a bus already at rest on its springs, while
// the slope tests start unsettled and choose their brakes first. Per-frame callbacks passed to the
// world's run helpers collect peaks and samples that the end state alone would hide. Speeds are in
// m/s inside the tests, so limits given in km/h are multiplied by this factor: 50 km/h becomes
// about 13.9 m/s.
constexpr float kKmh = 1.0f / 3.6f;

class BusDriving : public ::testing::Test {
  protected:
    // The order matters: the bus needs ground under its wheels before it settles, and settling
    // also sets every input to zero. Tests therefore apply their own inputs afterwards.
    void SetUp() override {
        w.AddFlatGround();
        w.AddBus();
        w.Settle();
    }
    BusTestWorld w;
};

TEST_F(BusDriving, ReachesFiftyKmhInTenToTwentySecondsWithGearsAndRevolutionsRising) {
    // One frame of the run. The shifting flag is kept so that frames in the middle of a gear
    // change can be left out of the revolutions check.
    struct Sample {
        float speed, rpm;
        int gear;
        bool shifting;
    };
    std::vector<Sample> samples;
    w.bus->SetThrottleInput(1.0f);
    // A timeout returns -1, so the lower bound of 10 s also fails a bus that never reaches the
    // speed. The callback runs after each stepped frame, which leaves the samples in time order.
    float t = w.RunUntil([&] { return w.speed() >= 50.0f * kKmh; }, 40.0f,
                         [&] {
                             samples.push_back({w.speed(), w.bus->engineRpm(), w.bus->gear(),
                                                w.bus->powertrain.shifting()});
                         });
    BusTestWorld::Figure("0 to 50 km/h", t, "s");
    EXPECT_GE(t, 10.0f);
    EXPECT_LE(t, 20.0f);

    // Keep going to the top gear, still at full throttle.
    w.RunUntil([&] { return w.bus->gear() >= 5; }, 60.0f,
               [&] {
                   // This appends to the same list, so the gear checks below see one unbroken run
                   // from standstill. The callback records a frame before the stop condition is
                   // tested again, so the frame that engages fifth gear is the last sample.
                   samples.push_back({w.speed(), w.bus->engineRpm(), w.bus->gear(),
                                      w.bus->powertrain.shifting()});
               });
    ASSERT_FALSE(samples.empty());
    EXPECT_EQ(samples.back().gear, 5);
    // At full throttle the box only ever shifts up, one gear at a time.
    for (size_t i = 1; i < samples.size(); ++i) {
        // Comparing neighbouring frames catches even a brief hunt between gears. A pair such as 3
        // then 2 fails here, and 2 then 4 fails on the next line.
        ASSERT_GE(samples[i].gear, samples[i - 1].gear) << "down-shift at sample " << i;
        ASSERT_LE(samples[i].gear, samples[i - 1].gear + 1) << "skipped a gear at sample " << i;
    }
    // Within each gear the engine revs up as the bus gathers speed.
    for (int gear = 2; gear <= 4; ++gear) {
        std::vector<Sample> inGear;
        for (const Sample& s : samples)
            if (s.gear == gear && !s.shifting) inGear.push_back(s);
        // This must stop the test rather than just record a failure, since front() and back()
        // below are undefined on an empty vector.
        ASSERT_GE(inGear.size(), 10u) << "gear " << gear;
        const Sample& first = inGear.front();
        const Sample& last = inGear.back();
        EXPECT_GT(last.speed, first.speed + 1.0f) << "gear " << gear;
        EXPECT_GT(last.rpm, first.rpm + 300.0f) << "gear " << gear;
        BusTestWorld::Figure("gear " + std::to_string(gear) + " revolutions from", first.rpm,
                             "to " + std::to_string(static_cast<int>(last.rpm)) + " rpm");
    }
}

TEST_F(BusDriving, TopSpeedIsNinetyToOneHundredTenKmhAndHolds) {
    w.bus->SetThrottleInput(1.0f);
    float top = 0.0f;
    // The whole run lasts 120 s. Even at the upper limit of 110 km/h, about 30.6 m/s, the bus
    // covers under 3.7 km, and the ground reaches 4 km from the origin, so it cannot run off the
    // edge.
    w.Run(110.0f, [&] { top = std::max(top, w.speed()); });
    const float before = w.speed();
    w.Run(10.0f, [&] { top = std::max(top, w.speed()); });
    BusTestWorld::Figure("top speed", top * 3.6f, "km/h");
    EXPECT_GE(top, 90.0f * kKmh);
    EXPECT_LE(top, 110.0f * kKmh);
    // The speed after 110 s and after 120 s may differ by 0.3 m/s, about 1 km/h. A larger gap
    // would mean that the peak above is not yet the true top speed.
    EXPECT_NEAR(w.speed(), before, 0.3f) << "still accelerating after two minutes";
    EXPECT_EQ(w.bus->gear(), 5);
    EXPECT_LE(w.bus->engineRpm(), w.bus->powertrain.maxRpm);
}

TEST_F(BusDriving, FullBrakeFromFiftyKmhStopsWithinTwentyFiveMetres) {
    w.bus->SetThrottleInput(1.0f);
    ASSERT_GT(w.RunUntil([&] { return w.speed() >= 50.0f * kKmh; }, 40.0f), 0.0f);
    // The throttle has to be released as well, because the two pedals are separate inputs and
    // setting the brake does not clear the other here.
    w.bus->SetThrottleInput(0.0f);
    w.bus->SetBrakeInput(1.0f);
    const Vec3 start = w.position();
    const float startSpeed = w.speed();
    // The absolute value is needed because speed is signed: a bus rocking backward on its springs
    // would otherwise count as stopped at any negative speed.
    float t = w.RunUntil([&] { return std::abs(w.speed()) < 0.05f; }, 20.0f);
    ASSERT_GT(t, 0.0f) << "never stopped";
    const float distance = glm::length(w.position() - start);
    BusTestWorld::Figure(
        "full brake from " + std::to_string(startSpeed * 3.6f).substr(0, 4) + " km/h", distance,
        "m");
    // By v²/2d from 13.9 m/s, 25 m means a mean deceleration of about 3.9 m/s² and 8 m about 12
    // m/s², so the two limits bracket a believable full brake.
    EXPECT_LT(distance, 25.0f);
    EXPECT_GT(distance, 8.0f) << "stops harder than tyres can";
    // It stays stopped and straight.
    w.Run(2.0f);
    EXPECT_LT(std::abs(w.speed()), 0.05f);
    // The bus starts at x = 0 and drives along +z, so its x position is directly the sideways
    // drift over the whole run.
    EXPECT_LT(std::abs(w.bus->transform().position().x), 0.5f);
}

TEST_F(BusDriving, TurningCircleAtFullLockIsTwentyToTwentyFiveMetres) {
    // Kerb to kerb: the circle traced by the outer front wheel at walking pace.
    w.bus->SetSteerInput(1.0f);
    // These eight seconds bring the bus to a steady speed with the wheels turned, so the run-up is
    // not part of the measured circle.
    w.Run(8.0f, [&] { w.HoldSpeed(2.5f); });
    std::vector<Vec3> trace;
    Vec3 p;
    Quat r;
    float turned = 0.0f, lastYaw = w.bus->transform().eulerAngles().y;
    // Ten degrees beyond a full turn make the trace overlap itself and leave no gap in the circle.
    // At 2.5 m/s a 25 m circle takes about 32 s, well within the 60 s allowed.
    w.RunUntil([&] { return turned >= 370.0f; }, 60.0f,
               [&] {
                   w.HoldSpeed(2.5f);
                   w.bus->wheels[0].collider->GetWorldPose(p, r);
                   trace.push_back(p);
                   float yaw = w.bus->transform().eulerAngles().y;
                   // Yaw wraps round at a full turn, so the turn is added up from small per-frame
                   // differences. A step from 359 to 1 degree counts as 2, not 358.
                   turned += std::abs(math::DeltaAngle(lastYaw, yaw));
                   lastYaw = yaw;
               });
    ASSERT_GE(turned, 360.0f);
    float diameter = 0.0f;
    // The diameter is the greatest horizontal distance between two traced points, which needs no
    // circle centre. Taking every third point in both loops cuts the pairs to about a ninth and
    // loses little accuracy on such closely spaced samples.
    for (size_t i = 0; i < trace.size(); i += 3)
        for (size_t j = i + 1; j < trace.size(); j += 3) {
            Vec3 d = trace[i] - trace[j];
            diameter = std::max(diameter, std::sqrt(d.x * d.x + d.z * d.z));
        }
    BusTestWorld::Figure("turning circle (outer front wheel)", diameter, "m");
    EXPECT_GE(diameter, 20.0f);
    EXPECT_LE(diameter, 25.0f);
    // This ties the diameter to the steering: without it, a wheel that had not turned fully could
    // still give a circle within the band.
    EXPECT_GT(w.bus->currentSteerAngle(), 0.9f * w.bus->maxSteerAngle);
}

TEST(BusStability, FullLockAtFortyKmhDoesNotTipTheBus) {
    // With the usual speed-dependent lock, and with the whole lock available at any speed.
    for (bool fullLockAtSpeed : {false, true}) {
        // Each pass builds a new world, so tilt, speed and steering from the first setting cannot
        // carry over into the second.
        BusTestWorld w;
        w.AddFlatGround();
        w.AddBus();
        // Raising the high-speed angle to the maximum removes the reduction of lock with speed,
        // which gives the harsher of the two cases.
        if (fullLockAtSpeed) w.bus->highSpeedSteerAngle = w.bus->maxSteerAngle;
        w.Settle();
        w.bus->SetThrottleInput(1.0f);
        ASSERT_GT(w.RunUntil([&] { return w.speed() >= 40.0f * kKmh; }, 30.0f), 0.0f);
        float worstTilt = 0.0f, lock = 0.0f, turned = 0.0f, lateralSum = 0.0f;
        int frames = 0;
        int fewestGrounded = 4;
        // Full lock one way is followed at once by full lock the other way, without straightening,
        // so the swing of the body from side to side is tested too.
        for (float steer : {1.0f, -1.0f}) {
            w.bus->SetSteerInput(steer);
            float lastYaw = w.bus->transform().eulerAngles().y;
            w.Run(6.0f, [&] {
                w.HoldSpeed(40.0f * kKmh);
                worstTilt = std::max(worstTilt, w.TiltDegrees());
                fewestGrounded = std::min(fewestGrounded, w.bus->groundedWheels());
                lock = std::max(lock, std::abs(w.bus->currentSteerAngle()));
                const float yaw = w.bus->transform().eulerAngles().y;
                turned += std::abs(math::DeltaAngle(lastYaw, yaw));
                lastYaw = yaw;
                // Yaw rate times speed is the sideways acceleration of a turn: 0.3 rad/s at 11.1
                // m/s gives about 3.3 m/s². The sum is divided by the frame count for the mean.
                lateralSum +=
                    std::abs(w.body().angularVelocity().y) * glm::length(w.body().velocity());
                ++frames;
            });
        }
        const std::string how = fullLockAtSpeed ? " (whole lock)" : " (speed-dependent lock)";
        BusTestWorld::Figure("worst lean at full lock, 40 km/h" + how, worstTilt, "degrees");
        BusTestWorld::Figure("front wheels at full lock, 40 km/h" + how, lock, "degrees");
        BusTestWorld::Figure("mean sideways acceleration in the turn" + how,
                             lateralSum / static_cast<float>(frames), "m/s2");
        EXPECT_GT(turned, 180.0f) << how;  // it really went round
        EXPECT_LT(worstTilt, 8.0f) << how;
        // The minimum over all frames allows one of the four wheels to lift for a moment, but
        // never two at once.
        EXPECT_GE(fewestGrounded, 3) << how;
        // An upright component of 0.98 is a lean of about 11.5 degrees. It checks the final pose,
        // while the tilt limit above covers the worst frame.
        EXPECT_GT(w.bus->transform().up().y, 0.98f) << how;
    }
}

TEST_F(BusDriving, StandsStillWithoutJitterWhenParked) {
    w.Run(3.0f);
    const Vec3 start = w.position();
    float maxSpeed = 0.0f, maxSpin = 0.0f, maxRpmChange = 0.0f;
    float lastRpm = w.bus->engineRpm();
    std::vector<int> gears;
    w.Run(6.0f, [&] {
        // Peaks are taken on every frame because a bus that shakes around one spot would show
        // almost no drift between start and end.
        maxSpeed = std::max(maxSpeed, glm::length(w.body().velocity()));
        maxSpin = std::max(maxSpin, glm::length(w.body().angularVelocity()));
        maxRpmChange = std::max(maxRpmChange, std::abs(w.bus->engineRpm() - lastRpm));
        lastRpm = w.bus->engineRpm();
        gears.push_back(w.bus->gear());
    });
    const float drift = glm::length(w.position() - start);
    BusTestWorld::Figure("drift at rest over 6 s", drift * 1000.0f, "mm");
    EXPECT_LT(drift, 0.005f);
    EXPECT_LT(maxSpeed, 0.01f);
    EXPECT_LT(maxSpin, 0.01f);
    EXPECT_LT(maxRpmChange, 1.0f);
    EXPECT_NEAR(w.bus->engineRpm(), w.bus->powertrain.idleRpm, 1.0f);
    EXPECT_TRUE(std::all_of(gears.begin(), gears.end(), [](int g) { return g == 1; }));
}

TEST_F(BusDriving, ReverseDrivesBackwardInReverseGearUpToItsLimit) {
    w.bus->SetThrottleInput(-1.0f);
    w.Run(10.0f);
    EXPECT_EQ(w.bus->gear(), -1);
    EXPECT_TRUE(w.bus->reversing());
    EXPECT_LT(w.speed(), -3.0f);
    // Reverse speeds are negative, so the limit is negated, with half a metre per second allowed
    // for overshoot.
    EXPECT_GE(w.speed(), -(w.bus->maxReverseSpeed + 0.5f));
    EXPECT_LT(w.position().z, -10.0f);
    // Forward throttle while still rolling back brakes first, then selects drive.
    w.bus->SetThrottleInput(1.0f);
    // After 0.2 s the bus is still rolling back at speed, so reverse must still be engaged.
    // Selecting first gear at once would fail here.
    w.Run(0.2f);
    EXPECT_EQ(w.bus->gear(), -1);
    EXPECT_GT(w.RunUntil([&] { return w.speed() > 0.5f; }, 10.0f), 0.0f);
    EXPECT_EQ(w.bus->gear(), 1);
}

TEST_F(BusDriving, TyreModelsFollowTheirWheels) {
    w.bus->SetSteerInput(0.5f);
    w.bus->SetThrottleInput(0.6f);
    w.Run(3.0f);
    for (const VehicleWheel& wheel : w.bus->wheels) {
        Vec3 p;
        Quat r;
        // The collider pose is read with no frame stepped since the run, so model and collider
        // describe the same moment and the tolerances can be tight.
        wheel.collider->GetWorldPose(p, r);
        EXPECT_LT(glm::length(wheel.model->position() - p), 1e-4f)
            << wheel.model->gameObject().name();
        EXPECT_LT(math::Angle(wheel.model->rotation(), r), 0.01f)
            << wheel.model->gameObject().name();
    }
    // The front models are turned by the steering, the rear ones are not.
    const Vec3 busForward = w.bus->transform().forward();
    EXPECT_GT(math::Angle(busForward, w.bus->wheels[0].model->forward()), 5.0f);
    EXPECT_LT(math::Angle(busForward, w.bus->wheels[2].model->forward() * Vec3(1, 0, 1)), 45.0f);
}

class BusOnSlope : public ::testing::Test {
  protected:
    void SetUp() override {
        w.AddSlope(0.10f);
        // The bus gets the same pitch as the road, about 5.7 degrees for a rise of 0.10, so all
        // its wheels meet the surface together.
        const Quat uphill = math::AngleAxis(-std::atan(0.10f) * math::kRad2Deg, math::kRight);
        w.AddBus({}, Vec3(0.0f), uphill);
    }
    // Measures the straight distance between the first and last positions, so callers must let the
    // springs settle beforehand or that movement counts as creep.
    float CreepOver(float seconds) {
        const Vec3 start = w.position();
        w.Run(seconds);
        return glm::length(w.position() - start);
    }
    BusTestWorld w;
};

TEST_F(BusOnSlope, HandbrakeAloneHoldsTheBusOnATenPercentSlope) {
    w.bus->holdBrakeTorque = 0.0f;  // no help from the resting brake: the handbrake alone
    w.bus->SetHandbrakeInput(1.0f);
    w.Run(3.0f);
    const float creep = CreepOver(10.0f);
    BusTestWorld::Figure("creep on a 10 % slope with the handbrake over 10 s", creep * 1000.0f,
                         "mm");
    EXPECT_LT(creep, 0.01f);
    EXPECT_LT(std::abs(w.speed()), 0.01f);
}

TEST_F(BusOnSlope, WithoutAnyBrakeTheBusRollsDownhill) {
    // The counter-check of the test above: the slope really pulls.
    w.bus->holdBrakeTorque = 0.0f;
    // With the resting brake alone removed, drag from the engine could still slow the bus, so both
    // are set to zero.
    w.bus->powertrain.engineBrakeTorque = 0.0f;
    w.Run(1.0f);
    const float rolled = CreepOver(5.0f);
    // Without losses the slope pulls at about 0.98 m/s², which would give some 17 m in these five
    // seconds after the first one. Three metres leaves ample room for rolling losses.
    EXPECT_GT(rolled, 3.0f);
    EXPECT_LT(w.speed(), -1.0f);
}

TEST_F(BusOnSlope, ReleasedPedalsAlsoHoldTheBus) {
    // The resting brake torque keeps its default here, and no input is set, so that torque is what
    // this test adds to the two above.
    w.Run(3.0f);
    EXPECT_LT(CreepOver(10.0f), 0.01f);
}

TEST(SixWheelBus, DrivesTurnsAndStopsOnBothRearAxles) {
    BusTestWorld w;
    w.AddFlatGround();
    BusChassisPlan plan;
    plan.sixWheels = true;
    plan.mass = 15000.0f;
    w.AddBus(plan);
    ASSERT_EQ(w.bus->wheels.size(), 6u);
    w.Settle();
    EXPECT_EQ(w.bus->groundedWheels(), 6);
    // Indices 2 to 5 are the four rear wheels. With 15 t on six wheels the mean is 2500 kg each,
    // so a load above 1000 kg shows that neither rear axle hangs idle.
    for (int i = 2; i < 6; ++i)
        EXPECT_GT(w.bus->wheels[i].collider->sprungMass(), 1000.0f) << "slot " << i + 1;
    w.bus->SetThrottleInput(1.0f);
    float t = w.RunUntil([&] { return w.speed() >= 50.0f * kKmh; }, 40.0f);
    BusTestWorld::Figure("six-wheel 15 t bus 0 to 50 km/h", t, "s");
    EXPECT_GT(t, 0.0f);
    w.bus->SetSteerInput(1.0f);
    w.Run(5.0f, [&] { w.HoldSpeed(30.0f * kKmh); });
    EXPECT_GT(w.bus->transform().up().y, 0.98f);
    // The third argument is the brake; the zeros release the throttle and steering left over from
    // the turn.
    w.bus->SetInputs(0.0f, 0.0f, 1.0f, 0.0f);
    EXPECT_GT(w.RunUntil([&] { return std::abs(w.speed()) < 0.05f; }, 15.0f), 0.0f);
    for (int i = 4; i < 6; ++i) EXPECT_GT(w.bus->wheels[i].collider->brakeTorque, 0.0f);
}

// Each wheel's share of the brake and the drive: a six-wheeler balances front and rear wheels as
// a four-wheeler does, and a driven tandem splits the drive over all four rear wheels.
TEST(SixWheelBus, WheelsBrakeInTheFourWheelersBalanceAndADrivenTandemSharesTheDrive) {
    struct Shares {
        std::vector<float> brake, motor;
    };
    // Builds its own world for each call, so the three layouts can be compared under equal
    // conditions. Brake torques are read first and drive torques second, each after a short run
    // that lets the inputs reach the wheels.
    auto measure = [](bool six, bool tandemDriven) {
        BusTestWorld w;
        w.AddFlatGround();
        BusChassisPlan plan;
        plan.sixWheels = six;
        w.AddBus(plan);
        w.bus->driveSecondRearAxle = tandemDriven;
        w.Settle(1.0f);
        Shares s;
        w.bus->SetInputs(0.0f, 0.0f, 1.0f, 0.0f);
        w.Run(0.1f);
        for (const VehicleWheel& wheel : w.bus->wheels)
            s.brake.push_back(wheel.collider->brakeTorque);
        // A gentle pull in first gear: full throttle spins a lone driven axle of a six-wheeler.
        w.bus->SetInputs(0.0f, 0.4f, 0.0f, 0.0f);
        w.Run(0.3f);
        for (const VehicleWheel& wheel : w.bus->wheels)
            s.motor.push_back(wheel.collider->motorTorque);
        return s;
    };
    const Shares four = measure(false, false), six = measure(true, true),
                 sixRearOnly = measure(true, false);
    ASSERT_EQ(four.brake.size(), 4u);
    ASSERT_EQ(six.brake.size(), 6u);
    // Index 0 is a front wheel and index 2 a rear one in both layouts, so the same pair gives the
    // front-to-rear balance for each.
    const float fourRatio = four.brake[0] / four.brake[2];
    EXPECT_NEAR(six.brake[0] / six.brake[2], fourRatio, 1e-3f);
    EXPECT_NEAR(six.brake[4], six.brake[2], 1e-3f);
    float sum = 0.0f;
    for (float b : six.brake) sum += b;
    // The ratios alone would also pass if every torque were halved, so the total is pinned as
    // well: six wheels at 9000 make 54000, however it is shared between the axles.
    EXPECT_NEAR(sum, 6.0f * 9000.0f, 1.0f);  // every wheel's full brake, as set per wheel

    EXPECT_EQ(six.motor[0], 0.0f);
    EXPECT_EQ(six.motor[1], 0.0f);
    EXPECT_GT(six.motor[2], 0.0f);
    // The wheels are compared with one another rather than with a fixed torque, so the check does
    // not depend on the engine's output.
    for (int i = 3; i < 6; ++i) EXPECT_NEAR(six.motor[i], six.motor[2], 1e-3f) << "slot " << i + 1;
    EXPECT_GT(sixRearOnly.motor[2], 0.0f);
    EXPECT_EQ(sixRearOnly.motor[4], 0.0f);
    EXPECT_EQ(sixRearOnly.motor[5], 0.0f);
}

}  // namespace
}  // namespace pkg::testing
