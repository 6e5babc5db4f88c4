// The physics system as a whole: it adopts what existed before it, and runs repeat exactly.
#include <vector>

#include "tests/engine/physics/PhysicsFixture.h"
#include "tests/engine/physics/VehicleBuilder.h"

namespace eng::testing {
namespace {

// Builds its worlds by hand to control when the physics system appears and to start each run from
// nothing. One test creates objects first, adds the system afterwards and checks that active
// bodies join at once and an inactive one when it is switched on. The other calls RunScene twice,
// each time with a world of its own, and compares the final positions, so a result that depended
// on leftovers or on chance ordering could show up as a difference.
TEST(PhysicsWorldTest, ASystemAddedLateAdoptsTheBodiesAndCollidersAlreadyThere) {
    HeadlessWorld world;
    GameObject* ground = world.Create("Ground");
    ground->transform().SetPosition(Vec3(0, -0.5f, 0));
    ground->AddComponent<BoxCollider>()->size = Vec3(50, 1, 50);
    GameObject* crate = world.Create("Crate");
    crate->transform().SetPosition(Vec3(0, 3, 0));
    crate->AddComponent<BoxCollider>();
    crate->AddComponent<Rigidbody>();
    GameObject* parked = world.Create("Parked");
    parked->AddComponent<BoxCollider>();
    parked->AddComponent<Rigidbody>();
    parked->SetActive(false);
    world.StepFrames(10);
    EXPECT_FLOAT_EQ(crate->transform().position().y, 3.0f) << "no physics yet";
    world.engine().AddSystem(std::make_unique<PhysicsSystem>(world.engine()));
    world.StepSeconds(2.0f);
    // The ground's top is at -0.5 + 0.5 = 0, so a crate of unit size rests with its centre at 0.5.
    EXPECT_NEAR(crate->transform().position().y, 0.5f, 0.03f);
    // The ground has a collider but no Rigidbody and is not counted.
    EXPECT_EQ(world.engine().GetSystem<PhysicsSystem>()->stats().bodies, 1)
        << "the inactive one waits";
    parked->SetActive(true);
    world.StepFrames(2);
    EXPECT_EQ(world.engine().GetSystem<PhysicsSystem>()->stats().bodies, 2);
}

std::vector<Vec3> RunScene() {
    HeadlessWorld world;
    world.engine().AddSystem(std::make_unique<PhysicsSystem>(world.engine()));
    GameObject* ground = world.Create("Ground");
    ground->transform().SetPosition(Vec3(0, -0.5f, 0));
    ground->AddComponent<BoxCollider>()->size = Vec3(200, 1, 200);
    std::vector<GameObject*> watched;
    for (int i = 0; i < 12; ++i) {
        GameObject* o = world.Create("Crate");
        // Sideways offsets of 0, 0.3 and 0.6, growing yaw and heavier crates higher up make the
        // pile topple, which gives many contacts whose solving order could matter.
        o->transform().SetPositionAndRotation(
            Vec3(0.3f * static_cast<float>(i % 3), 1.0f + 1.1f * static_cast<float>(i), 0),
            math::Euler(0, 17.0f * static_cast<float>(i), 5));
        o->AddComponent<BoxCollider>();
        o->AddComponent<Rigidbody>()->mass = 1.0f + static_cast<float>(i);
        watched.push_back(o);
    }
    GameObject* car =
        BuildVehicle(world.engine(), "Car", Vec3(10, 1, 0), math::kIdentity, VehiclePlan::Car());
    for (WheelCollider* w : WheelsOf(car)) w->motorTorque = 200.0f;
    WheelsOf(car)[0]->steerAngle = 10.0f;
    WheelsOf(car)[1]->steerAngle = 10.0f;
    watched.push_back(car);
    world.StepSeconds(4.0f);
    std::vector<Vec3> out;
    for (GameObject* o : watched) out.push_back(o->transform().position());
    return out;
}

TEST(PhysicsWorldTest, TheSameSceneRunsToTheSameBitsEveryTime) {
    std::vector<Vec3> first = RunScene();
    std::vector<Vec3> second = RunScene();
    ASSERT_EQ(first.size(), second.size());
    for (size_t i = 0; i < first.size(); ++i) {
        // Compared exactly, since even a last-digit difference would grow through later contacts.
        EXPECT_EQ(first[i].x, second[i].x) << i;
        EXPECT_EQ(first[i].y, second[i].y) << i;
        EXPECT_EQ(first[i].z, second[i].z) << i;
    }
    // The car was added last. This guards against two runs that agree merely because nothing
    // moved.
    EXPECT_GT(first.back().z, 5.0f) << "the car drove";
}

}  // namespace
}  // namespace eng::testing
