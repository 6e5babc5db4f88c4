// Every bus of the built content, copied from its written template and driven on a flat road
// through its own input component as the on-screen pedals drive it: full throttle pulls away
// from 0 to 50 km/h like a bus and tops out in the bus's band (city buses 80-90 km/h, coaches
// about 110), and a full brake from 50 km/h stops it short and straight.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <iostream>

#include "content/ContentAssets.h"
#include "engine/core/Engine.h"
#include "engine/physics/PhysicsSystem.h"
#include "engine/physics/TerrainCollider.h"
#include "engine/scene/SceneManager.h"
#include "engine/scene/Template.h"
#include "game/input/GameInput.h"
#include "packages/vehicle/VehiclePhysics.h"
#include "tests/common/HeadlessWorld.h"
#include "tests/game/e2e/DrivingContentFixture.h"

namespace trayek::testing {
namespace {

constexpr float kKmh = 1.0f / 3.6f;

struct BusCase {
    const char* templateName;
    float topMinKmh, topMaxKmh;
    int wheels;
};

void PrintTo(const BusCase& c, std::ostream* os) {
    *os << c.templateName;
}

class BuiltBusDriving : public ::testing::TestWithParam<BusCase> {
  protected:
    void SetUp() override {
        GameInput::accelAmount = GameInput::brakeAmount = GameInput::steerAmount =
            GameInput::handbrakeAmount = 0.0f;
        ASSERT_TRUE(BuildContentInto(world.contentDir()));
        content::RegisterContentAssets(world.engine());
        world.engine().AddSystem(std::make_unique<eng::PhysicsSystem>(world.engine()));
        world.scenes().LoadTemplates((world.contentDir() / "templates").string());
        // A flat heightfield road, long enough for the run-up to top speed.
        eng::GameObject* ground = world.Create("Ground");
        ground->transform().SetPosition(eng::Vec3(-4000.0f, 0.0f, -4000.0f));
        ground->AddComponent<eng::TerrainCollider>()->SetHeights(
            2, 2, std::vector<float>(4, 0.0f), eng::Vec3(8000.0f, 10.0f, 8000.0f));
        auto t = world.engine().assets().Find<eng::Template>(GetParam().templateName);
        ASSERT_NE(t, nullptr);
        bus = eng::Instantiate(*t, eng::Vec3(0.0f, 0.05f, -3500.0f), eng::Quat(1, 0, 0, 0));
        vehicle = bus->GetComponent<pkg::VehiclePhysics>();
        ASSERT_NE(vehicle, nullptr);
        world.StepSeconds(2.0f);  // on its springs
    }
    void TearDown() override { GameInput::accelAmount = GameInput::brakeAmount = 0.0f; }

    /// Frames until `done` holds; the time taken, or a negative value if it never did.
    float RunUntil(const std::function<bool()>& done, float seconds,
                   const std::function<void()>& each = {}) {
        const double start = world.engine().time().time;
        while (world.engine().time().time - start < seconds) {
            if (done()) return static_cast<float>(world.engine().time().time - start);
            world.StepFrames(1);
            if (each) each();
        }
        return -1.0f;
    }

    static void Figure(const std::string& what, float value, const std::string& unit) {
        std::cout << "[fleet] " << GetParam().templateName << " " << what << ": " << value << " "
                  << unit << std::endl;
    }

    eng::testing::HeadlessWorld world;
    eng::GameObject* bus = nullptr;
    pkg::VehiclePhysics* vehicle = nullptr;
};

TEST_P(BuiltBusDriving, FullThrottlePullsAwayLikeABusAndTopsOutInItsBand) {
    EXPECT_EQ(static_cast<int>(vehicle->wheels.size()), GetParam().wheels);
    EXPECT_EQ(vehicle->groundedWheels(), GetParam().wheels);
    GameInput::accelAmount = 1.0f;
    const float toFifty = RunUntil([&] { return vehicle->speed() >= 50.0f * kKmh; }, 40.0f);
    Figure("0 to 50 km/h", toFifty, "s");
    EXPECT_GE(toFifty, 9.0f);
    EXPECT_LE(toFifty, 20.0f);

    // Full throttle until the speed stops rising, then ten seconds more at the top.
    float top = 0.0f;
    RunUntil([] { return false; }, 120.0f, [&] { top = std::max(top, vehicle->speed()); });
    const float settled = vehicle->speed();
    RunUntil([] { return false; }, 10.0f, [&] { top = std::max(top, vehicle->speed()); });
    Figure("top speed", top / kKmh, "km/h");
    EXPECT_GE(top, GetParam().topMinKmh * kKmh);
    EXPECT_LE(top, GetParam().topMaxKmh * kKmh);
    EXPECT_NEAR(vehicle->speed(), settled, 0.5f);  // it holds there rather than still gaining
    EXPECT_EQ(vehicle->gear(), static_cast<int>(vehicle->powertrain.gearRatios.size()));
}

TEST_P(BuiltBusDriving, AFullBrakeFromFiftyStopsShortAndStraight) {
    GameInput::accelAmount = 1.0f;
    ASSERT_GT(RunUntil([&] { return vehicle->speed() >= 50.0f * kKmh; }, 40.0f), 0.0f);
    GameInput::accelAmount = 0.0f;
    GameInput::brakeAmount = 1.0f;
    const eng::Vec3 from = bus->transform().position();
    const float stopped = RunUntil([&] { return std::abs(vehicle->speed()) < 0.05f; }, 15.0f);
    const eng::Vec3 to = bus->transform().position();
    Figure("stop from 50 km/h", to.z - from.z, "m");
    Figure("stopping time", stopped, "s");
    ASSERT_GT(stopped, 0.0f);
    EXPECT_GT(to.z - from.z, 8.0f);  // no wall-like stop either: the tyres have a grip limit
    EXPECT_LT(to.z - from.z, 30.0f);
    EXPECT_LT(std::abs(to.x - from.x), 0.3f);
    EXPECT_GT(bus->transform().forward().z, 0.999f);  // no slew
    EXPECT_GT(bus->transform().up().y, 0.99f);
    // And it stays stopped with the brake held.
    world.StepSeconds(2.0f);
    EXPECT_LT(std::abs(vehicle->speed()), 0.05f);
}

INSTANTIATE_TEST_SUITE_P(
    EveryBus, BuiltBusDriving,
    ::testing::Values(BusCase{"Bus0", 80.0f, 90.0f, 4}, BusCase{"Bus1", 104.0f, 116.0f, 4},
                      BusCase{"Bus2", 80.0f, 92.0f, 4}, BusCase{"Bus3", 80.0f, 90.0f, 4},
                      BusCase{"Bus4", 104.0f, 116.0f, 6}),
    [](const auto& busCase) { return std::string(busCase.param.templateName); });

}  // namespace
}  // namespace trayek::testing
