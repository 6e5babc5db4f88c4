// Every bus of the showroom in a trip of the built driving scene: it arrives on its wheels at the
// spawn point, pulls away on the on-screen pedal straight on from it, and stops again on the
// brake pedal, upright, on its wheels and without drifting sideways.
#include <gtest/gtest.h>

#include <cmath>

#include "engine/core/Engine.h"
#include "game/input/GameInput.h"
#include "packages/vehicle/VehiclePhysics.h"
#include "tests/game/e2e/DrivingContentFixture.h"

namespace trayek::testing {
namespace {

class EveryBusOnTheRoadTest : public DrivingContentTest,
                              public ::testing::WithParamInterface<int> {};

TEST_P(EveryBusOnTheRoadTest, PullsAwayStraightOnAndStopsUprightOnItsWheels) {
    const int carID = GetParam();
    ASSERT_TRUE(StartTrip(1, 2, carID)) << ::testing::PrintToString(Errors());
    EXPECT_EQ(bus->name().rfind("Bus" + std::to_string(carID), 0), 0u) << bus->name();
    Step(90);  // on its springs
    const int wheels = static_cast<int>(vehicle->wheels.size());
    EXPECT_EQ(vehicle->groundedWheels(), wheels);
    const eng::Vec3 start = bus->transform().position();
    const eng::Vec3 ahead = bus->transform().forward(), side = bus->transform().right();

    GameInput::accelAmount = 1.0f;
    Step(60 * 12);
    GameInput::accelAmount = 0.0f;
    const float cruising = vehicle->speedKmh();
    EXPECT_GT(cruising, 40.0f);
    EXPECT_LT(cruising, 80.0f);
    EXPECT_EQ(vehicle->groundedWheels(), wheels);

    GameInput::brakeAmount = 1.0f;
    ASSERT_TRUE(StepUntil([&] { return std::abs(vehicle->speed()) < 0.05f; }, 10.0f));
    GameInput::brakeAmount = 0.0f;
    const eng::Vec3 end = bus->transform().position();
    EXPECT_GT(glm::dot(end - start, ahead), 60.0f);  // straight on from the spawn point
    EXPECT_LT(std::abs(glm::dot(end - start, side)), 0.5f);
    EXPECT_EQ(vehicle->groundedWheels(), wheels);
    EXPECT_GT(bus->transform().up().y, 0.99f);
    EXPECT_TRUE(Errors().empty()) << ::testing::PrintToString(Errors());
}

INSTANTIATE_TEST_SUITE_P(Showroom, EveryBusOnTheRoadTest, ::testing::Range(0, 5),
                         [](const auto& bus) { return "Bus" + std::to_string(bus.param); });

}  // namespace
}  // namespace trayek::testing
