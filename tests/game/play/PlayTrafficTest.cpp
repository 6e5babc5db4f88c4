// The built driving scene's traffic: its twenty pools hand out driveable traffic cars, every
// density group holds a traffic path, and with the high setting the road fills with cars that
// keep to their lanes.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "content/DrivingScene.h"
#include "engine/core/Engine.h"
#include "engine/physics/WheelCollider.h"
#include "engine/render/LineRenderer.h"
#include "engine/runtime/Runtime.h"
#include "game/common/SettingsKeys.h"
#include "game/common/Tags.h"
#include "game/gps/Pathnet.h"
#include "game/gps/PathnetGPS.h"
#include "game/pooling/RecyclerManager.h"
#include "game/traffic/CarAIController.h"
#include "game/traffic/TrafficManager.h"
#include "game/trip/GameManager.h"
#include "packages/carmotor/CarMotor.h"
#include "tests/game/play/PlayFixture.h"

namespace trayek::testing {
namespace {

// Turns seconds into a number of frames of the default headless frame time. Rounding to the
// nearest frame keeps a quotient such as 99.9999 at 100, where a plain cast would drop to 99.
int FramesFor(float seconds) {
    return static_cast<int>(std::lround(seconds / eng::RuntimeOptions{}.headlessFrameTime));
}

// Collects the enabled drivers on active objects tagged as cars, so a pooled car that waits
// switched off does not count. The list is a snapshot: cars come and go while frames run, so take
// a new one after each Step.
std::vector<CarAIController*> LiveDrivers(eng::Engine& engine) {
    std::vector<CarAIController*> out;
    for (const auto& o : engine.objects())
        if (o->activeInHierarchy() && !o->destroyed() && o->CompareTag(tag::Car))
            for (auto* d : o->GetComponents<CarAIController>())
                if (d->enabled()) out.push_back(d);
    return out;
}

// The first traffic path in the group's tree, or null when the group is null or holds none. The
// search includes switched-off objects, because only the chosen density group is active while the
// tests look at all three.
TrafficManager* PathOf(eng::GameObject* group) {
    auto found = group ? group->GetComponentsInChildren<TrafficManager>(true)
                       : std::vector<TrafficManager*>{};
    return found.empty() ? nullptr : found.front();
}

TEST_F(PlaySceneTest, EveryPoolHandsOutATrafficCarOnItsMotorAndWheels) {
    ASSERT_TRUE(Start()) << ::testing::PrintToString(Errors());
    auto* pools = engine().FindObjectOfType<RecyclerManager>();
    ASSERT_NE(pools, nullptr);
    ASSERT_EQ(pools->Pools.size(), 20u);
    // Labels count from 1, so the loop asks for "Car1" to "Car20", one for each of the twenty
    // pools.
    for (int i = 1; i <= 20; ++i) {
        const std::string label = "Car" + std::to_string(i);
        SCOPED_TRACE(label);
        // Far away from the road, so that nothing meets it.
        eng::GameObject* car = RecyclerManager::Spawn(
            label, eng::Vec3(-2000.0f, 50.0f, 100.0f * static_cast<float>(i)),
            eng::math::kIdentity);
        ASSERT_NE(car, nullptr);
        EXPECT_TRUE(car->CompareTag(tag::Car));
        EXPECT_NE(car->GetComponent<pkg::CarMotor>(), nullptr);
        // Passing true also counts wheels on switched-off children.
        EXPECT_EQ(car->GetComponentsInChildren<eng::WheelCollider>(true).size(), 4u);
    }
}

TEST_F(PlaySceneTest, DenserTrafficGroupsHoldMoreSpawnSpotsAndPassMoreOften) {
    ASSERT_TRUE(Start()) << ::testing::PrintToString(Errors());
    TrafficManager* low = PathOf(trip->TrafficLow);
    TrafficManager* medium = PathOf(trip->TrafficMedium);
    TrafficManager* high = PathOf(trip->TrafficHight);
    ASSERT_TRUE(low && medium && high);
    const content::DrivingSceneLayout layout;
    // What the three densities share: two ways, a spacing equal to the size of the layout's lane
    // offset whatever its sign, and path points on the road's centre line.
    for (TrafficManager* path : {low, medium, high}) {
        EXPECT_EQ(path->numberOfWays, 2);
        EXPECT_NEAR(path->lineSpacing, std::fabs(layout.laneOffset), 1e-4f);
        ASSERT_GE(path->pathPoint.size(), 2u);
        for (const eng::GameObject* p : path->pathPoint) {
            ASSERT_NE(p, nullptr);
            EXPECT_NEAR(p->transform().position().x, layout.roadX, 1e-3f);
        }
    }
    EXPECT_LT(low->pathPoint.size(), medium->pathPoint.size());
    EXPECT_LT(medium->pathPoint.size(), high->pathPoint.size());
    // The spawn period is a waiting time, so the denser group must have the smaller one.
    EXPECT_GT(low->spawnPeriod, medium->spawnPeriod);
    EXPECT_GT(medium->spawnPeriod, high->spawnPeriod);
}

TEST_F(PlaySceneTest, HighTrafficFillsTheRoadWithCarsThatKeepToTheirLanes) {
    ASSERT_TRUE(Start({{SettingsKeys::Traffic, SettingsKeys::kTrafficHigh}}))
        << ::testing::PrintToString(Errors());
    ASSERT_TRUE(trip->TrafficHight->activeInHierarchy());
    // Gives the pools five seconds to put cars on the road before the first count.
    Step(FramesFor(5.0f));
    const size_t early = LiveDrivers(engine()).size();
    EXPECT_GE(early, 10u);

    const content::DrivingSceneLayout layout;
    // The lane centres lie on both sides of the road's centre: with roadX 0 and an offset of 2 or
    // -2 they are at -2 and 2.
    const float lanes[] = {layout.roadX - std::fabs(layout.laneOffset),
                           layout.roadX + std::fabs(layout.laneOffset)};
    float worst = 0.0f;
    // Starts from the first count, so the minimum covers that moment as well as the later samples.
    size_t fewest = early;
    float fastest = 0.0f;
    // Thirty samples two seconds apart, a minute in total. The extremes are kept over the whole
    // minute and judged once after the loop.
    for (int second = 0; second < 60; second += 2) {
        Step(FramesFor(2.0f));
        const auto drivers = LiveDrivers(engine());
        fewest = std::min(fewest, drivers.size());
        for (CarAIController* d : drivers) {
            const eng::Vec3 p = d->transform().position();
            // Distance to the nearer lane centre, so a car may drive in either lane. With lanes at
            // -2 and 2, a car at 1.5 is off by 0.5, while one at 0 is off by 2 and breaks the 1.2
            // limit below.
            const float off = std::min(std::fabs(p.x - lanes[0]), std::fabs(p.x - lanes[1]));
            worst = std::max(worst, off);
            if (const auto* motor = d->GetComponent<pkg::CarMotor>())
                fastest = std::max(fastest, motor->currentSpeed());
            EXPECT_GT(p.y, -1.0f) << d->name() << " fell through the road";
        }
    }
    EXPECT_GE(fewest, 5u) << "the traffic thinned out";
    EXPECT_LT(worst, 1.2f) << "a car left its lane";
    EXPECT_GT(fastest, 10.0f) << "the traffic stood still";
    EXPECT_TRUE(Errors().empty()) << ::testing::PrintToString(Errors());
}

TEST_F(PlaySceneTest, TheGpsFindsTheRouteAlongTheRoadGraphToTheDestination) {
    ASSERT_TRUE(Start({{SettingsKeys::Destination, "Lima"}})) << ::testing::PrintToString(Errors());
    ASSERT_NE(Pathnet::instance, nullptr);
    EXPECT_GE(Pathnet::instance->nodes.size(), 10);
    auto* gps = engine().FindObjectOfType<PathnetGPS>();
    ASSERT_NE(gps, nullptr);
    ASSERT_NE(gps->lineRenderer, nullptr);
    Step(10);
    // The route is optional and stays empty until one is found, so it is checked before the drawn
    // line.
    ASSERT_TRUE(gps->waypoints.has_value()) << ::testing::PrintToString(Errors());
    // The line runs from the bus along the road to the destination's point.
    ASSERT_GE(gps->lineRenderer->positionCount(), 2);
    const content::DrivingSceneLayout layout;
    // Only x is compared, since the road runs along z at a fixed x. The 3 units leave room for a
    // start or end beside the centre line.
    for (const eng::Vec3& p : gps->lineRenderer->positions()) EXPECT_NEAR(p.x, layout.roadX, 3.0f);
}

}  // namespace
}  // namespace trayek::testing
