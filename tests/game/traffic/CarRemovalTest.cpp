// The five ways a traffic car leaves the road, each a return to its pool: far from the bus,
// turned the wrong way for too long, standing without a reason, overturned, and past the end of
// an open lane; and a car whose path has been unloaded.
#include "engine/core/Engine.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Rigidbody.h"
#include "game/pooling/RecyclerManager.h"
#include "game/traffic/CarAIController.h"
#include "game/traffic/MovePath.h"
#include "game/traffic/TrafficManager.h"
#include "packages/carmotor/CarMotor.h"
#include "tests/game/traffic/TrafficWorld.h"

namespace trayek::testing {
namespace {

using eng::Vec3;

class RemovalTest : public TrafficTest {
  protected:
    RemovalTest() {
        Road(Vec3(0), 1600.0f);
        CarPools(2);
        bus = Bus(Vec3(30, 0, 100));
        path = Path(Line(Vec3(0), Vec3(0, 0, 25), 12), 2, false);
    }
    /// Steps until the car is back in its pool; the seconds it took, or -1 after `limit`. (Its
    /// driver is gone after that frame: keep the car, not the driver.)
    float SecondsUntilPooled(eng::GameObject* car, float limit) {
        for (int i = 1; i <= static_cast<int>(limit * 50.0f); ++i) {
            Steps(1);
            if (InPool(car)) return static_cast<float>(i) * 0.02f;
        }
        return -1.0f;
    }
    /// Back in the pool, at the origin, and without lane record or driver after the frame.
    void ExpectReturned(eng::GameObject* car) {
        EXPECT_TRUE(InPool(car));
        EXPECT_EQ(car->transform().position(), Vec3(0));
        Steps(1);
        EXPECT_TRUE(car->GetComponents<MovePath>().empty());
        EXPECT_TRUE(car->GetComponents<CarAIController>().empty());
    }
    /// A red-light blocker (a trigger) standing across the road at z.
    void RedAt(float z) {
        eng::GameObject* red = world.Create("Merah");
        red->SetTag("LampuMerah");
        red->transform().SetPosition(Vec3(0, 1.5f, z));
        auto* box = red->AddComponent<eng::BoxCollider>();
        box->size = Vec3(8.0f, 3.0f, 1.0f);
        box->isTrigger = true;
    }
    eng::GameObject* bus = nullptr;
    TrafficManager* path = nullptr;
};

TEST_F(RemovalTest, ACarFartherThan450FromTheBusGoesBack) {
    CarAIController* d = CarOn(path, 0, 2, 15.0f);
    ASSERT_TRUE(d);
    eng::GameObject* car = &d->gameObject();
    Seconds(1.0f);
    const Vec3 at = d->transform().position();
    bus->transform().SetPosition(at + Vec3(0, 0, 445));
    Steps(1);
    ASSERT_TRUE(d->gameObject().activeSelf());
    bus->transform().SetPosition(d->transform().position() + Vec3(0, 0, 451));
    EXPECT_NEAR(SecondsUntilPooled(car, 1.0f), 0.02f, 1e-4f);
    ExpectReturned(car);
}

TEST_F(RemovalTest, ACarTurnedAwayFromItsTargetForMoreThan10SecondsGoesBack) {
    CarAIController* d = CarOn(path, 0, 3, 15.0f);
    ASSERT_TRUE(d);
    eng::GameObject* car = &d->gameObject();
    // Turned round, and held by a red light ahead of it, so that it cannot turn back.
    d->transform().SetRotation(eng::math::Euler(0, 180, 0));
    RedAt(50.0f - 2.1f - 6.0f);
    const float took = SecondsUntilPooled(car, 12.0f);
    EXPECT_NEAR(took, 10.05f, 0.07f) << "just over 10 s";
    ExpectReturned(car);
}

TEST_F(RemovalTest, ACarStandingWithoutAReasonForMoreThan5SecondsGoesBackButOneToldToStopStays) {
    CarAIController* idle = CarOn(path, 0, 2, 15.0f);
    CarAIController* held = CarOn(path, 1, 8, 15.0f);  // runs towards -z
    ASSERT_TRUE(idle && held);
    eng::GameObject* idleCar = &idle->gameObject();
    idle->MOVE_SPEED(0.0f);
    RedAt(175.0f - 2.1f - 6.0f);
    const float took = SecondsUntilPooled(idleCar, 7.0f);
    EXPECT_NEAR(took, 5.05f, 0.07f) << "just over 5 s";
    ExpectReturned(idleCar);
    Seconds(20.0f);
    EXPECT_TRUE(held->gameObject().activeSelf());
    EXPECT_TRUE(held->TEMP_STOP());
}

TEST_F(RemovalTest, ACarWithFewerThanThreeWheelsOnTheGroundForMoreThanASecondGoesBack) {
    CarAIController* d = CarOn(path, 0, 2, 15.0f);
    ASSERT_TRUE(d);
    eng::GameObject* car = &d->gameObject();
    Seconds(1.0f);
    ASSERT_GE(d->carMove->wheels().GroundedCount(), 3);
    // On its roof.
    auto* body = d->GetComponent<eng::Rigidbody>();
    body->SetPosition(body->position() + Vec3(0, 2.5f, 0));
    body->SetRotation(eng::math::Euler(0, 0, 180));
    const float took = SecondsUntilPooled(car, 3.0f);
    EXPECT_NEAR(took, 1.05f, 0.07f) << "just over 1 s";
    ExpectReturned(car);
}

TEST_F(RemovalTest, ACarPastTheEndOfAnOpenLaneGoesBackInEitherDirection) {
    CarAIController* up = CarOn(path, 0, 9, 15.0f);    // with the point order, to column 12
    CarAIController* down = CarOn(path, 1, 4, 15.0f);  // against it, to column 1
    ASSERT_TRUE(up && down);
    eng::GameObject* upCar = &up->gameObject();
    eng::GameObject* downCar = &down->gameObject();
    Vec3 upLast(0), downLast(0);
    for (int i = 0; i < 50 * 30 && !(InPool(upCar) && InPool(downCar)); ++i) {
        if (upCar->activeSelf()) upLast = upCar->transform().position();
        if (downCar->activeSelf()) downLast = downCar->transform().position();
        Steps(1);
    }
    EXPECT_TRUE(InPool(upCar));
    EXPECT_TRUE(InPool(downCar));
    EXPECT_LT(glm::length(upLast - path->getNextPoint(0, 12)), 12.0f) << "at the last point";
    EXPECT_LT(glm::length(downLast - path->getNextPoint(1, 1)), 12.0f) << "at the first point";
    ExpectReturned(upCar);
}

TEST_F(RemovalTest, ACarWhosePathWasUnloadedGoesBackAtItsNextPoint) {
    CarAIController* d = CarOn(path, 0, 2, 15.0f);
    ASSERT_TRUE(d);
    eng::GameObject* car = &d->gameObject();
    Seconds(0.5f);
    engine().DestroyImmediate(&path->gameObject());
    EXPECT_GT(SecondsUntilPooled(car, 5.0f), 0.0f);
    EXPECT_EQ(world.ErrorCount(), 0);
}

TEST_F(RemovalTest, ACarThePoolWillNotTakeBackStaysAndAsksAgain) {
    CarAIController* d = CarOn(path, 0, 2, 15.0f);
    ASSERT_TRUE(d);
    eng::GameObject* car = &d->gameObject();
    RecycleBin* bin = RecyclerManager::GetRecycleBin(car);
    ASSERT_TRUE(bin);
    const int limit = bin->MaxItems;
    bin->MaxItems = 0;  // full: the hand-back does nothing
    bus->transform().SetPosition(Vec3(30, 0, 1000));
    Seconds(1.0f);
    EXPECT_TRUE(car->activeSelf());
    bin->MaxItems = limit;
    Steps(1);
    EXPECT_TRUE(InPool(car));
}

}  // namespace
}  // namespace trayek::testing
