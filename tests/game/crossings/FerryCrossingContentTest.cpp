// The ferry of the built sixth tile on the real runtime, each way: the bus drives off the quay
// onto the waiting boat through its open stern door, stands in the boarding trigger so that the
// sail button shows, the sail handler sends the boat over with the bus aboard, the boat lowers
// its bow door at the far quay and puts the bus back into "Play", and the bus drives off onto the
// quay. On the way the door button opens a shut stern door without spoiling the boarding. The
// crossing, sail button to bus released, is timed (49 s for the 500 m).
#include <gtest/gtest.h>

#include <cmath>

#include "content/crossings/FerryCrossing.h"
#include "content/world/WorldPlan.h"
#include "engine/animation/Animator.h"
#include "engine/core/Engine.h"
#include "engine/core/Scene.h"
#include "engine/math/Math.h"
#include "engine/physics/Rigidbody.h"
#include "engine/scene/SceneManager.h"
#include "engine/ui/Button.h"
#include "game/common/SceneNames.h"
#include "game/input/GameInput.h"
#include "game/route/KapalManager.h"
#include "game/route/KapalWalk.h"
#include "game/trip/GameManager.h"
#include "packages/vehicle/VehiclePhysics.h"
#include "packages/waypoints/WaypointMover.h"
#include "tests/game/e2e/DrivingContentFixture.h"

namespace trayek::testing {
namespace {

constexpr int kTile = 6;

struct Way {
    int direction;  // +1 east, -1 west
};

class FerryCrossingContentTest : public DrivingContentTest,
                                 public ::testing::WithParamInterface<Way> {
  protected:
    // Along the boat's heading, from the departure quay's edge.
    float Along(const eng::Vec3& p) const { return glm::dot(p - from, heading); }
    void Drive(float cruise) {
        GameInput::brakeAmount = 0.0f;
        GameInput::accelAmount = vehicle->speed() < cruise ? 0.6f : 0.0f;
    }
    void Brake() {
        GameInput::accelAmount = 0.0f;
        GameInput::brakeAmount = 1.0f;
    }
    // Keeps the bus on the line from the quay through the boat: a little steering toward it.
    void Steer(const eng::Vec3& lineThrough) {
        const eng::Vec3 p = bus->transform().position();
        const eng::Vec3 left = glm::cross(heading, eng::Vec3(0, 1, 0));
        const float off = glm::dot(p - lineThrough, left);
        const eng::Vec3 f = bus->transform().forward();
        const float yaw = glm::dot(glm::cross(eng::Vec3(f.x, 0, f.z), heading), eng::Vec3(0, 1, 0));
        GameInput::steerAmount = std::clamp(0.3f * off - 2.0f * yaw, -1.0f, 1.0f);
    }

    eng::Vec3 from{0.0f}, to{0.0f}, heading{1, 0, 0};
};

TEST_P(FerryCrossingContentTest, TheBusBoardsSailsOverAndDrivesOffAtTheFarQuay) {
    const int direction = GetParam().direction;
    ASSERT_TRUE(StartTrip(kTile, direction > 0 ? kTile + 1 : kTile - 1))
        << ::testing::PrintToString(Errors());
    Step(30);
    ASSERT_TRUE(LoadTile(kTile));
    const content::WorldPlan& plan = content::WorldPlan::Built();
    const content::WorldFerry& crossing = plan.ferries().front();
    from = plan.RoadAt(direction > 0 ? crossing.from : crossing.to).centre;
    to = plan.RoadAt(direction > 0 ? crossing.to : crossing.from).centre;
    heading = to - from;
    heading.y = 0.0f;
    heading = glm::normalize(heading);

    eng::GameObject* boat = engine().FindObject(content::ferry::BoatName(direction));
    ASSERT_NE(boat, nullptr);
    auto* walk = boat->GetComponent<KapalWalk>();
    auto* mover = boat->GetComponent<pkg::WaypointMover>();
    ASSERT_TRUE(walk && mover);
    EXPECT_FALSE(mover->enabled());
    EXPECT_EQ(walk->player.get(), bus);
    Step(200);  // the stern door is down
    EXPECT_TRUE(walk->animPintuBelakang->IsName("Buka"));
    EXPECT_FALSE(walk->animPintuDepan->IsName("Buka"));

    // The bus stands on the quay lined up with the boat, 15 m short of the edge.
    const eng::Vec3 side = boat->transform().position() - from;
    const eng::Vec3 line = from + side - heading * glm::dot(side, heading);
    auto* body = bus->GetComponent<eng::Rigidbody>();
    body->SetPosition(eng::Vec3(line.x, from.y + 0.4f, line.z) - heading * 15.0f);
    body->SetRotation(eng::math::LookRotation(heading));
    body->SetVelocity(eng::Vec3(0.0f));
    body->SetAngularVelocity(eng::Vec3(0.0f));
    Brake();
    Step(90);
    EXPECT_FALSE(trip->ButtonKapal->activeSelf());

    // Aboard: drive on until the sail button shows, then stop.
    ASSERT_TRUE(StepUntil(
        [&] {
            Steer(line);
            if (trip->ButtonKapal->activeSelf()) {
                Brake();
                return std::abs(vehicle->speed()) < 0.05f;
            }
            Drive(4.0f);
            return false;
        },
        40.0f))
        << "the bus is " << Along(bus->transform().position()) << " m out from the quay";
    GameInput::steerAmount = 0.0f;
    auto* ferry = bus->GetComponent<KapalManager>();
    ASSERT_TRUE(ferry->KapalMaju);
    EXPECT_EQ(trip->Barang.get(), boat);
    EXPECT_EQ(trip->waypointMover.get(), mover);
    const float aboard = Along(bus->transform().position()) - Along(boat->transform().position());
    EXPECT_LT(std::abs(aboard), content::ferry::kLength / 2);

    // The door button, on the HUD: the stern door lies open on the quay, so it is not offered; shut
    // it and it is, and it opens the stern (not the bow, over the water) and keeps the boarding
    // point, so the bus can still sail.
    ASSERT_NE(trip->ButtonPintuKapal, nullptr);
    EXPECT_FALSE(trip->ButtonPintuKapal->activeInHierarchy());
    walk->animPintuBelakang->Play("Tutup");
    Step(2);
    ASSERT_TRUE(trip->ButtonPintuKapal->activeInHierarchy());
    trip->ButtonPintuKapal->GetComponent<eng::Button>()->Press();
    Step(120);
    EXPECT_TRUE(walk->animPintuBelakang->IsName("Buka"));
    EXPECT_FALSE(walk->animPintuDepan->IsName("Buka"));
    EXPECT_FALSE(trip->ButtonPintuKapal->activeInHierarchy());
    EXPECT_TRUE(ferry->KapalMaju);
    ASSERT_TRUE(trip->ButtonKapal->activeSelf()) << "the door button sank the boarding trigger";

    // Sail, on the HUD's button: the boat goes, the bus rides along as its child.
    auto* sail = trip->ButtonKapal->GetComponent<eng::Button>();
    ASSERT_NE(sail, nullptr);
    sail->Press();
    EXPECT_EQ(bus->transform().parent(), &boat->transform());
    Step(2);
    EXPECT_FALSE(trip->ButtonKapal->activeSelf()) << "the boarding trigger was not sunk";
    float crossingTime = 0.0f;
    ASSERT_TRUE(StepUntil(
        [&] {
            crossingTime += 1.0f / 60.0f;
            return bus->transform().parent() == nullptr;
        },
        90.0f))
        << "the boat is " << Along(boat->transform().position()) << " m out";
    EXPECT_LE(crossingTime, 60.0f);
    EXPECT_TRUE(mover->finished());
    EXPECT_TRUE(walk->animPintuDepan->IsName("Buka"));
    EXPECT_EQ(bus->scene(), eng::SceneManager::GetSceneByName(SceneNames::Play));
    EXPECT_FALSE(body->isKinematic);
    const float across = Along(to);
    EXPECT_NEAR(Along(bus->transform().position()),
                across - content::ferry::kLength / 2 - 1.0f + aboard, content::ferry::kLength / 2);
    RecordProperty("crossingSeconds", std::to_string(crossingTime));

    // Off: the bow door lies on the far quay and the bus drives up onto it and beyond.
    Step(240);
    const eng::Vec3 farLine = line + heading * glm::dot(to - from, heading);
    ASSERT_TRUE(StepUntil(
        [&] {
            Steer(farLine);
            Drive(4.0f);
            return Along(bus->transform().position()) > across + 15.0f;
        },
        40.0f))
        << "the bus is stuck " << Along(bus->transform().position()) - across
        << " m from the far quay's edge";
    Brake();
    Step(60);
    EXPECT_NEAR(bus->transform().position().y, to.y, 1.5f) << "the bus is not on the quay";
    EXPECT_TRUE(Errors().empty()) << ::testing::PrintToString(Errors());
}

INSTANTIATE_TEST_SUITE_P(BothWays, FerryCrossingContentTest, ::testing::Values(Way{1}, Way{-1}),
                         [](const ::testing::TestParamInfo<Way>& way) {
                             return way.param.direction > 0 ? std::string("East")
                                                            : std::string("West");
                         });

}  // namespace
}  // namespace trayek::testing
