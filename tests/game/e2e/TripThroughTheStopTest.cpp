// The whole trip on the built content: the bus drives from its spawn point to the stop on the
// on-screen input amounts, the board-passengers button boards the three passengers (they walk
// to their seats and sit), the bus drives on into the finish gate and the finish dialog opens
// with the four inputs held at zero.
#include <gtest/gtest.h>

#include "engine/animation/Animator.h"
#include "engine/core/Engine.h"
#include "engine/render/Renderer.h"
#include "engine/runtime/Runtime.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiImage.h"
#include "game/input/GameInput.h"
#include "game/route/PenumpangManager.h"
#include "game/route/PenumpangMover.h"
#include "game/trip/GameManager.h"
#include "packages/vehicle/VehiclePhysics.h"
#include "packages/waypoints/WaypointManager.h"
#include "packages/waypoints/WaypointMover.h"
#include "packages/waypoints/WaypointPath.h"
#include "tests/game/e2e/DrivingContentFixture.h"

namespace trayek::testing {
namespace {

constexpr float kStopZ = 45.0f;     // the origin stop's sign, ahead of the spawn point
constexpr float kFinishZ = 160.0f;  // the second city's spawn point, where the gate stands

class TripThroughTheStopTest : public DrivingContentTest {
  protected:
    // Pedal work of a careful driver: throttle up to a speed, then the brake; straight ahead.
    void Drive(float cruise) {
        GameInput::steerAmount = 0.0f;
        GameInput::brakeAmount = 0.0f;
        GameInput::accelAmount = vehicle->speed() < cruise ? 0.7f : 0.0f;
    }
    void Brake() {
        GameInput::accelAmount = 0.0f;
        GameInput::brakeAmount = 1.0f;
    }
    float BusZ() const { return bus->transform().position().z; }
    // The last point of a seat's path, where the passenger sits.
    eng::Transform* SeatOf(const pkg::WaypointMover& follower) const {
        auto* seats = engine().FindWithTag("Waypoint")->GetComponent<pkg::WaypointManager>();
        pkg::WaypointPath* path = seats->SeatPath(follower.seat);
        return path ? path->Point(path->count() - 1) : nullptr;
    }
    eng::Engine& engine() const { return runtime->engine(); }
};

TEST_F(TripThroughTheStopTest, DriveToTheStopBoardThreePassengersDriveOnAndFinish) {
    ASSERT_TRUE(StartTrip()) << ::testing::PrintToString(Errors());
    auto* stops = bus->GetComponent<PenumpangManager>();
    ASSERT_NE(stops, nullptr);
    const eng::Vec3 start = bus->transform().position();
    EXPECT_NEAR(start.z, 0.0f, 0.5f);
    EXPECT_FALSE(trip->PanelFinish->activeSelf());
    EXPECT_FALSE(trip->ButtonBukaPintu->activeSelf());
    Step(60);  // the bus settles on its springs
    EXPECT_FALSE(stops->Penumpang);

    // To the stop: up to 6 m/s, brake once the bus has come alongside the sign.
    ASSERT_TRUE(StepUntil(
        [&] {
            if (BusZ() < kStopZ - 9.0f)
                Drive(6.0f);
            else
                Brake();
            return BusZ() > kStopZ - 9.0f && std::abs(vehicle->speed()) < 0.05f;
        },
        40.0f))
        << "the bus stands at z " << BusZ();
    EXPECT_NEAR(bus->transform().position().x, start.x, 0.3f);  // it kept its lane
    ASSERT_TRUE(StepUntil([&] { return trip->ButtonBukaPintu->activeSelf(); }, 1.0f));
    ASSERT_TRUE(trip->Penumpang);
    ASSERT_EQ(trip->daftarPenumpang.size(), 3u);
    eng::GameObject* sign = stops->Tanda.get();
    eng::GameObject* group = stops->Barang.get();
    const float signY = sign->transform().position().y;
    std::vector<eng::GameObject*> passengers = stops->passengers();
    for (eng::GameObject* p : passengers)
        EXPECT_EQ(p->GetComponent<eng::Animator>()->currentStateName(), "idle");
    const eng::Quat doorClosed = trip->PintuKiri->localRotation();

    trip->ButtonBukaPintu->GetComponent<eng::Button>()->Press();
    EXPECT_NEAR(sign->transform().position().y, signY - 10.0f, 1e-4f);
    EXPECT_EQ(group->transform().parent(), &stops->pickupPoint->transform());

    // They walk to their seats and sit while the bus waits with the brake held.
    bool walked = false;
    ASSERT_TRUE(StepUntil(
        [&] {
            int seated = 0;
            for (eng::GameObject* p : passengers) {
                walked = walked || p->GetComponent<eng::Animator>()->currentStateName() == "walk";
                const auto* follower = p->GetComponent<pkg::WaypointMover>();
                if (follower->finished() &&
                    p->GetComponent<eng::Animator>()->currentStateName() == "sit")
                    ++seated;
            }
            return seated == 3;
        },
        30.0f));
    EXPECT_TRUE(walked);
    EXPECT_FALSE(stops->Penumpang);  // the lowered sign is out of the bus's reach
    EXPECT_FALSE(trip->ButtonBukaPintu->activeSelf());
    EXPECT_GT(eng::math::Angle(trip->PintuKiri->localRotation(), doorClosed),
              45.0f);  // the kerb-side door
    for (eng::GameObject* p : passengers) {
        eng::Transform* seat = SeatOf(*p->GetComponent<pkg::WaypointMover>());
        ASSERT_NE(seat, nullptr);
        EXPECT_LT(eng::math::Distance(p->transform().position(), seat->position()), 0.05f)
            << p->name();
        EXPECT_TRUE(p->GetComponent<PenumpangMover>()->inSpecialAction);
    }

    // On to the finish.
    ASSERT_TRUE(StepUntil(
        [&] {
            Drive(10.0f);
            return trip->Finish;
        },
        60.0f))
        << "the bus stands at z " << BusZ();
    EXPECT_NEAR(BusZ(), kFinishZ, 10.0f);
    Step();
    EXPECT_TRUE(trip->PanelFinish->activeInHierarchy());
    EXPECT_FALSE(trip->PanelKontrol->activeSelf());
    EXPECT_FALSE(trip->PanelTopMenu->activeSelf());

    // The inputs are held at zero, whatever the controls still send.
    for (int frame = 0; frame < 30; ++frame) {
        GameInput::accelAmount = 1.0f;
        GameInput::steerAmount = -1.0f;
        GameInput::brakeAmount = 0.5f;
        GameInput::handbrakeAmount = 1.0f;
        Step();
        ASSERT_EQ(GameInput::accelAmount, 0.0f);
        ASSERT_EQ(GameInput::steerAmount, 0.0f);
        ASSERT_EQ(GameInput::brakeAmount, 0.0f);
        ASSERT_EQ(GameInput::handbrakeAmount, 0.0f);
    }
    // The passengers rode along in their seats.
    for (eng::GameObject* p : passengers) {
        eng::Transform* seat = SeatOf(*p->GetComponent<pkg::WaypointMover>());
        EXPECT_LT(eng::math::Distance(p->transform().position(), seat->position()), 0.3f)
            << p->name();
        EXPECT_EQ(p->GetComponent<eng::Animator>()->currentStateName(), "sit");
    }
    EXPECT_EQ(Errors(), std::vector<std::string>{});
}

}  // namespace
}  // namespace trayek::testing

namespace trayek::testing {
namespace {

using DrivingSceneTest = DrivingContentTest;

TEST_F(DrivingSceneTest, TheSceneWiresTheTripControllerAndPlacesBusStopAndFinishAtTheTripsCities) {
    ASSERT_TRUE(StartTrip(3, 5)) << ::testing::PrintToString(Errors());
    const std::pair<const char*, const void*> parts[] = {
        {"Spawn1", trip->Spawn1},
        {"Spawn8", trip->Spawn8},
        {"KontrolSetir", trip->KontrolSetir},
        {"KontrolTombol", trip->KontrolTombol},
        {"PanelTopMenu", trip->PanelTopMenu},
        {"PanelKontrol", trip->PanelKontrol},
        {"PanelFinish", trip->PanelFinish},
        {"PanelLoadingMap", trip->PanelLoadingMap},
        {"CanvasLoading", trip->CanvasLoading},
        {"loadingBar", trip->loadingBar},
        {"screenFade", trip->screenFade},
        {"PanelSembunyi", trip->PanelSembunyi},
        {"ButtonBukaPintu", trip->ButtonBukaPintu},
        {"ButtonKapal", trip->ButtonKapal},
        {"ButtonPickup", trip->ButtonPickup},
        {"Origin", trip->Origin},
        {"Destination", trip->Destination},
        {"gaji", trip->gaji},
        {"Uang", trip->Uang},
        {"IndRetingKiri", trip->IndRetingKiri},
        {"IndRetingKanan", trip->IndRetingKanan},
        {"IndLampu", trip->IndLampu},
        {"IndLampuJauh", trip->IndLampuJauh},
        {"TrafficLow", trip->TrafficLow},
        {"TrafficMedium", trip->TrafficMedium},
        {"TrafficHight", trip->TrafficHight},
        {"vehicleLamp", trip->vehicleLamp},
        {"vehicleDoors", trip->vehicleDoors},
        {"vehicleWiper", trip->vehicleWiper},
        {"penumpangManager", trip->penumpangManager},
        {"spawnManager", trip->spawnManager},
        {"vehicleAudio", trip->vehicleAudio},
        {"animWiperKiri", trip->animWiperKiri},
        {"PintuDouble1", trip->PintuDouble1},
        {"StroboList", trip->StroboList},
        {"LampuStroboOn", trip->LampuStroboOn.get()}};
    for (const auto& [name, part] : parts) EXPECT_NE(part, nullptr) << name;

    auto near = [](const eng::GameObject* o, const eng::GameObject* at, float r) {
        return o && eng::math::Distance(o->transform().position(), at->transform().position()) < r;
    };
    EXPECT_TRUE(near(bus, trip->Spawn3, 0.5f));
    EXPECT_TRUE(near(engine().FindObject("HalteKiri"), trip->Spawn3, 1e-3f));
    EXPECT_TRUE(near(engine().FindWithTag("Finish"), trip->Spawn5, 1e-3f));
    EXPECT_EQ(trip->gaji->text, "1000");  // two cities apart
    EXPECT_FALSE(trip->KontrolSetir->activeSelf());
    EXPECT_TRUE(trip->KontrolTombol->activeSelf());
    EXPECT_TRUE(trip->TrafficMedium->activeSelf());
    EXPECT_FALSE(trip->CanvasLoading->activeSelf());
    // The brake lamps of a bus without a trailer: the trailer's lamp is the hidden placeholder.
    trip->TombolLampuRem();
    ASSERT_NE(trip->LampuBelakangG, nullptr);
    EXPECT_EQ(trip->LampuBelakangG->gameObject().name(), "Dummy");
    EXPECT_EQ(trip->LampuBelakangG->sharedMaterial(), trip->LampuMerah);
    EXPECT_EQ(trip->LampuBelakang->sharedMaterial(), trip->LampuMerah);
    EXPECT_TRUE(trip->LampuNyalaBelakang->activeSelf());
    trip->TombolLampuRemMati();

    const float shade = trip->screenFade->color.a;
    Step(30);
    EXPECT_LT(trip->screenFade->color.a, shade);  // the view uncovers
    EXPECT_EQ(Errors(), std::vector<std::string>{});
}

}  // namespace
}  // namespace trayek::testing
