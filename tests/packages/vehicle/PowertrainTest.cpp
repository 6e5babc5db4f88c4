// The engine, converter and gearbox on their own: torque curve and governor, stall speed,
// shifting up and down, reverse, engine braking.
#include <gtest/gtest.h>

#include "packages/vehicle/Powertrain.h"

namespace pkg {

using namespace eng;
namespace {

// Steps a bare Powertrain with chosen throttle and wheel speeds, with no vehicle or physics world
// around it. Each test that steps it calls Reset first, often settles it with Hold, then judges
// gear, engine speed, shift state or the torque that Step returns. Wheel speeds worked back from
// the overall ratio hold only for the gear engaged at that moment.
constexpr float kDt = 0.02f;

// Wheel rpm at which the output side of the gearbox turns at `rpm` in the current gear.
float WheelRpmFor(const Powertrain& p, float rpm) {
    return rpm / p.OverallRatio();
}

// Part steps round up: 0.03 s takes two steps, at t = 0 and t = 0.02.
void Hold(Powertrain& p, float throttle, float wheelRpm, float seconds) {
    for (float t = 0; t < seconds; t += kDt) p.Step(throttle, wheelRpm, kDt);
}

TEST(Powertrain, TorqueFollowsTheCurveAndTheGovernorCutsItAtMaxRpm) {
    Powertrain p;
    struct Case {
        // 400 and 600 rpm expect the same 480, so below the curve's start the torque stays level
        // instead of being extrapolated.
        float rpm, torque;
    } cases[] = {{400, 480}, {600, 480}, {800, 590}, {1300, 800}, {1500, 800}, {1900, 750}};
    for (const Case& c : cases) EXPECT_NEAR(p.MaxTorqueAt(c.rpm), c.torque, 0.5f) << c.rpm;
    // Inside the governor's band the torque fades to nothing at maxRpm.
    const float band = p.maxRpm - p.governorBand;
    EXPECT_GT(p.MaxTorqueAt(band - 1.0f), 500.0f);
    // Halfway through the band half the torque is left: about 580 on the curve gives 290, and 270
    // to 310 passes.
    EXPECT_NEAR(p.MaxTorqueAt(p.maxRpm - 0.5f * p.governorBand), 0.5f * 580.0f, 20.0f);
    EXPECT_EQ(p.MaxTorqueAt(p.maxRpm), 0.0f);
    EXPECT_EQ(p.MaxTorqueAt(p.maxRpm + 500.0f), 0.0f);
}

TEST(Powertrain, HeldStillAtFullThrottleTheEngineRunsAtStallSpeedAndMultipliesTorque) {
    Powertrain p;
    p.Reset();
    EXPECT_EQ(p.engineRpm(), p.idleRpm);
    Hold(p, 1.0f, 0.0f, 3.0f);
    EXPECT_NEAR(p.engineRpm(), p.stallRpm, 5.0f);
    const float torque = p.Step(1.0f, 0.0f, kDt);
    // With the output side held still the converter gives its full multiplication.
    const float expected =
        p.MaxTorqueAt(p.engineRpm()) * p.converterMultiplication * p.OverallRatio() * p.efficiency;
    EXPECT_NEAR(torque, expected, 1.0f);
    EXPECT_EQ(p.gear(), 1);
}

TEST(Powertrain, ShiftsUpThroughEveryGearAsTheWheelsSpeedUpAndDownWhenTheyStop) {
    Powertrain p;
    p.Reset();
    std::vector<int> gears;
    float wheel = 0.0f;
    for (int i = 0; i < 5000 && p.gear() < 5; ++i) {
        wheel += 0.5f;
        p.Step(1.0f, wheel, kDt);
        // Only changes are recorded, so a gearbox that hunted between two gears would leave extra
        // entries and fail the comparison.
        if (gears.empty() || gears.back() != p.gear()) gears.push_back(p.gear());
    }
    EXPECT_EQ(gears, (std::vector<int>{1, 2, 3, 4, 5}));
    // A stop drops to first in one change, not through every gear.
    Hold(p, 0.0f, 0.0f, 1.0f);
    EXPECT_EQ(p.gear(), 1);
}

TEST(Powertrain, UpShiftsEarlierAtLightThrottle) {
    auto shiftRpm = [](float throttle) {
        Powertrain p;
        p.Reset();
        float wheel = 0.0f;
        float last = 0.0f;
        while (p.gear() == 1 && wheel < 1000.0f) {
            wheel += 0.2f;
            // Taken before Step, which may change the gear and with it the ratio; the last value
            // is the first-gear speed that set off the shift.
            last = wheel * p.OverallRatio();
            p.Step(throttle, wheel, kDt);
        }
        return last;
    };
    const float light = shiftRpm(0.2f), full = shiftRpm(1.0f);
    EXPECT_LT(light, full - 300.0f);
    EXPECT_GT(light, 1500.0f);
    EXPECT_LT(full, 2300.0f);
}

TEST(Powertrain, NoTorqueWhileAGearChanges) {
    Powertrain p;
    p.Reset();
    Hold(p, 1.0f, WheelRpmFor(p, 1200.0f), 0.5f);
    ASSERT_EQ(p.gear(), 1);
    // The wheel speed is worked out before Step runs, so it still uses first gear's ratio.
    float torque = p.Step(1.0f, WheelRpmFor(p, p.upshiftRpm + 50.0f), kDt);
    EXPECT_EQ(p.gear(), 2);
    EXPECT_TRUE(p.shifting());
    EXPECT_EQ(torque, 0.0f);
    // The extra step carries the hold past the end of the shift.
    Hold(p, 1.0f, WheelRpmFor(p, 1400.0f), p.shiftTime + kDt);
    EXPECT_FALSE(p.shifting());
    EXPECT_GT(p.Step(1.0f, WheelRpmFor(p, 1400.0f), kDt), 1000.0f);
}

TEST(Powertrain, ReverseIsGearMinusOneAndDrivesBackward) {
    Powertrain p;
    p.Reset();
    p.SetReverse(true);
    EXPECT_EQ(p.gear(), -1);
    Hold(p, 1.0f, -10.0f, 1.0f);
    EXPECT_LT(p.Step(1.0f, -10.0f, kDt), -1000.0f);
    EXPECT_NEAR(p.OverallRatio(), p.reverseRatio * p.finalDrive, 1e-4f);
    p.SetReverse(false);
    EXPECT_EQ(p.gear(), 1);
}

TEST(Powertrain, ClosedThrottleAtSpeedHoldsTheBusBackAndAtIdleDoesNothing) {
    Powertrain p;
    p.Reset();
    const float wheel = WheelRpmFor(p, 1400.0f);
    Hold(p, 0.0f, wheel, 1.0f);
    EXPECT_LT(p.Step(0.0f, wheel, kDt), -50.0f);
    Powertrain idle;
    idle.Reset();
    Hold(idle, 0.0f, 0.0f, 1.0f);
    EXPECT_EQ(idle.Step(0.0f, 0.0f, kDt), 0.0f);
    EXPECT_NEAR(idle.engineRpm(), idle.idleRpm, 1e-3f);
}

TEST(Powertrain, EngineFollowsTheWheelsOnceCoupled) {
    Powertrain p;
    p.Reset();
    p.gearRatios = {1.0f};  // one gear: nothing shifts under the test
    // Must follow the new gear list, or the wheel speed would come from the old first gear.
    const float wheel = 2000.0f / p.OverallRatio();
    Hold(p, 1.0f, wheel, 2.0f);
    EXPECT_NEAR(p.engineRpm(), 2000.0f, 1.0f);
}

}  // namespace
}  // namespace pkg
