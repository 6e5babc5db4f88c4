// The railway crossing of the built third tile on the real runtime: over a shuttle cycle of the
// train the barriers are down before the train reaches the road and go up once it has left, the
// traffic's blockers stand only while they are down, and a bus waiting at the closed barrier is
// not touched by the passing train. The traffic's rays meet a red-light blocker before each
// barrier exactly while the crossing is closed.
#include <gtest/gtest.h>

#include <cmath>

#include "content/crossings/RailwayCrossing.h"
#include "content/world/WorldPlan.h"
#include "engine/animation/Animator.h"
#include "engine/core/Engine.h"
#include "engine/math/Math.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/RaycastHit.h"
#include "engine/physics/Rigidbody.h"
#include "engine/scene/SceneManager.h"
#include "game/common/Tags.h"
#include "game/input/GameInput.h"
#include "game/route/KAManager.h"
#include "packages/vehicle/VehiclePhysics.h"
#include "tests/game/e2e/DrivingContentFixture.h"

namespace trayek::testing {
namespace {

constexpr int kRailwayTile = 3;
constexpr float kTrainHalfLength = 47.0f;

class RailwayCrossingContentTest : public DrivingContentTest {
  protected:
    bool Start() {
        if (!StartTrip(kRailwayTile, kRailwayTile + 1)) return false;
        Step(30);  // the origin's tile loads beside "Play"
        if (!LoadTile(kRailwayTile)) return false;
        train = engine().FindObject("Kereta");
        root = engine().FindObject("Perlintasan");
        if (!train || !root) return false;
        palang1 = root->transform().GetChild(1)->gameObject().GetComponent<eng::Animator>();
        palang2 = root->transform().GetChild(2)->gameObject().GetComponent<eng::Animator>();
        blocker = &root->transform().GetChild(3)->gameObject();
        return palang1 && palang2;
    }
    // Arms down (the lowering clip has run to its end) on both barriers.
    bool Down() const {
        for (const eng::Animator* a : {palang1, palang2}) {
            if (!a->IsName("Tertutup") && !(a->IsName("KAclose") && a->normalizedTime() >= 1.0f))
                return false;
            const eng::Transform* arm = a->transform().Find("Lengan");
            if (!arm) return false;
            const float tilt = eng::math::ToEuler(arm->localRotation()).z;
            if (std::min(tilt, 360.0f - tilt) > 2.0f) return false;
        }
        return true;
    }
    bool Up() const { return palang1->IsName("KAopen") && palang2->IsName("KAopen"); }
    // Some part of the train is on the road's paved width (with a metre to spare each side).
    bool OnTheRoad() const {
        const float dz = std::fabs(train->transform().position().z - crossingZ());
        return dz < kTrainHalfLength + roadHalfAcross + 1.0f;
    }
    float crossingZ() const { return root->transform().position().z; }
    // What a traffic driver's ray sees from its lane 12 m short of the barrier it approaches:
    // a red-light blocker (the drivers' rays take in triggers tagged so), or nothing of it.
    bool TrafficSeesRed(int direction) const {
        const content::WorldPlan& plan = content::WorldPlan::Built();
        const float x = plan.railways().front().x;
        const float from =
            x - static_cast<float>(direction) * (content::railway::kBarrierDistance + 12.0f);
        const eng::Vec3 origin = plan.LanePoint(from, direction) + eng::Vec3(0, 0.7f, 0);
        const eng::Vec3 ahead = plan.RoadAt(from).forward * static_cast<float>(direction);
        for (const eng::RaycastHit& hit :
             eng::Physics::RaycastAll(origin, ahead, 15.0f, eng::Physics::kDefaultRaycastLayers,
                                      eng::QueryTriggerInteraction::Collide))
            if (hit.collider && hit.collider->gameObject().CompareTag(tag::LampuMerah)) return true;
        return false;
    }

    eng::GameObject *train = nullptr, *root = nullptr, *blocker = nullptr;
    eng::Animator *palang1 = nullptr, *palang2 = nullptr;
    float roadHalfAcross = 0.0f;
};

TEST_F(RailwayCrossingContentTest, BarriersAreDownWhileTheTrainIsOnTheRoadOverAShuttleCycle) {
    ASSERT_TRUE(Start()) << ::testing::PrintToString(Errors());
    const content::WorldPlan& plan = content::WorldPlan::Built();
    const content::RoadFrame road = plan.RoadAt(plan.railways().front().x);
    roadHalfAcross = road.halfWidth / std::fabs(road.forward.x);
    ASSERT_NE(train->GetComponent<KAManager>(), nullptr);
    EXPECT_FALSE(blocker->activeSelf());
    EXPECT_FALSE(TrafficSeesRed(1) || TrafficSeesRed(-1));
    EXPECT_FALSE(Up() || Down());  // standing open, as built
    // Each approach's drivers are warned, on their own kerb, facing them.
    for (int direction : {1, -1}) {
        eng::GameObject* sign =
            engine().FindObject(direction > 0 ? "AwasKeretaTimur" : "AwasKeretaBarat");
        ASSERT_NE(sign, nullptr);
        const eng::Vec3 p = sign->transform().position();
        const float x = plan.railways().front().x;
        EXPECT_NEAR((x - p.x) * static_cast<float>(direction), content::railway::kSignDistance,
                    3.0f);  // the kerb lies aslant where the road bends
        const content::RoadFrame there = plan.RoadAt(p.x);
        EXPECT_GT(glm::dot(p - there.centre, there.left) *
                      static_cast<float>(plan.DrivingSide(direction)),
                  there.halfWidth);
        EXPECT_GT(
            glm::dot(sign->transform().forward(), there.forward) * static_cast<float>(direction),
            0.9f);
    }

    // There (north) and back: two passes, each closing before and opening after.
    const float cycle =
        2.0f * (2.0f * content::railway::kRunHalfLength / content::railway::kTrainSpeed +
                content::railway::kTurnWait);
    int closings = 0, openings = 0, framesOnRoad = 0;
    bool wasDown = false, wasUp = false, wasOnRoad = false;
    float time = 0.0f, leftRoad = -1.0f, longestWait = -1.0f;
    while (time < cycle + 10.0f) {
        Step();
        time += 1.0f / 60.0f;
        const bool onRoad = OnTheRoad(), down = Down(), up = Up();
        if (onRoad) {
            ++framesOnRoad;
            ASSERT_TRUE(down) << "the train is on the road at z " << train->transform().position().z
                              << " with the barriers not down, " << time << " s in";
            ASSERT_TRUE(blocker->activeSelf());
            ASSERT_TRUE(TrafficSeesRed(1) && TrafficSeesRed(-1));
        }
        if (down && !wasDown) ++closings;
        if (!down && wasDown) ++openings;
        if (wasOnRoad && !onRoad) leftRoad = time;
        if (up && !wasUp && leftRoad >= 0.0f) longestWait = std::max(longestWait, time - leftRoad);
        wasDown = down;
        wasUp = up;
        wasOnRoad = onRoad;
    }
    EXPECT_EQ(closings, 2);
    EXPECT_EQ(openings, 2);
    EXPECT_GT(framesOnRoad, 60);  // it did cross
    EXPECT_GE(longestWait, 0.0f);
    EXPECT_LT(longestWait, 6.0f) << "the barriers stay down long after the train has gone";
    EXPECT_FALSE(blocker->activeSelf());
    EXPECT_FALSE(TrafficSeesRed(1) || TrafficSeesRed(-1));
    EXPECT_TRUE(Errors().empty()) << ::testing::PrintToString(Errors());
}

TEST_F(RailwayCrossingContentTest, ABusWaitingAtTheClosedBarrierIsNotTouchedByTheTrain) {
    ASSERT_TRUE(Start()) << ::testing::PrintToString(Errors());
    const content::WorldPlan& plan = content::WorldPlan::Built();
    const float x = plan.railways().front().x;
    ASSERT_TRUE(StepUntil([&] { return Down(); }, 60.0f));

    // The bus drew up heading east with its nose a metre and a half short of the first barrier.
    const float back = content::railway::kBarrierDistance + 1.5f + 6.5f;
    eng::Vec3 at = plan.LanePoint(x - back, 1);
    const content::RoadFrame road = plan.RoadAt(x - back);
    eng::RaycastHit ground;
    if (!eng::Physics::Raycast(at + eng::Vec3(0, 5, 0), eng::Vec3(0, -1, 0), ground, 10.0f)) {
        // The tile has no road under the bus yet: a slab of it, at the road's height.
        eng::GameObject* slab = engine().CreateObject("Jalan", bus->scene());
        slab->transform().SetPosition(at - eng::Vec3(0, 0.5f, 0));
        slab->AddComponent<eng::BoxCollider>()->size = eng::Vec3(60.0f, 1.0f, 60.0f);
    }
    auto* body = bus->GetComponent<eng::Rigidbody>();
    ASSERT_NE(body, nullptr);
    body->SetPosition(at + eng::Vec3(0, 0.3f, 0));
    body->SetRotation(eng::math::LookRotation(road.forward));
    body->SetVelocity(eng::Vec3(0.0f));
    body->SetAngularVelocity(eng::Vec3(0.0f));
    GameInput::accelAmount = 0.0f;
    GameInput::brakeAmount = 1.0f;
    Step(120);  // settled on its springs
    const eng::Vec3 waiting = bus->transform().position();
    const eng::Quat facing = bus->transform().rotation();

    bool passed = false;
    ASSERT_TRUE(StepUntil(
        [&] {
            passed = passed || OnTheRoad();
            return passed && Up();
        },
        60.0f))
        << "the train never crossed while the bus waited";
    EXPECT_LT(eng::math::Distance(bus->transform().position(), waiting), 0.2f);
    EXPECT_LT(eng::math::Angle(bus->transform().rotation(), facing), 2.0f);
}

}  // namespace
}  // namespace trayek::testing
