// Ray-cast wheels: a car and a bus rest level on their springs, hold still on a slope with the
// brakes on, drive straight under torque, turn when steered, and stay calm with extreme gains.
#include <cmath>

#include "engine/physics/MeshCollider.h"
#include "engine/physics/TerrainCollider.h"
#include "tests/engine/physics/PhysicsFixture.h"
#include "tests/engine/physics/VehicleBuilder.h"

namespace eng::testing {
namespace {

// Puts whole vehicles on different surfaces, steps the physics until they settle, then reads
// speed, pose and wheel contacts. Slope and MaxSpeedOver are shared by the tests, and MaxSpeedOver
// itself advances the world, so anything to be compared across it has to be read first. The rest
// and slope tests run once per vehicle plan, and the ground test once per kind of surface. The
// remaining tests use a car, or a single bare wheel, to check driving, steering, the airborne
// pose, stiff springs and late attachment.
class WheelTest : public PhysicsTest {
  protected:
    GameObject* Slope(float degrees) {
        // The box turns about its centre, half a metre down, so the surface over the origin hardly
        // moves: at 8 degrees it lies 0.5 / cos 8 - 0.5, about 5 mm, above zero.
        GameObject* g = Box("Slope", Vec3(0, -0.5f, 0), Vec3(400, 1, 400));
        g->transform().SetRotation(math::Euler(-degrees, 0, 0));  // rises towards +z
        return g;
    }
    /// Largest body speed seen while stepping.
    float MaxSpeedOver(Rigidbody* rb, int steps) {
        float top = 0.0f;
        for (int i = 0; i < steps; ++i) {
            // Stepping singly catches a jolt that lasts one step, which a reading at the end would
            // miss.
            Steps(1);
            top = std::max(top, glm::length(rb->velocity()));
        }
        return top;
    }
};

struct RestCase {
    const char* name;
    // A function rather than a plan, so every test run gets a fresh copy to build from.
    VehiclePlan (*plan)();
};

// GoogleTest finds this by argument type and prints the name in failure messages instead of the
// raw bytes of the struct.
void PrintTo(const RestCase& c, std::ostream* os) {
    *os << c.name;
}

class WheelRestTest : public WheelTest, public ::testing::WithParamInterface<RestCase> {};

TEST_P(WheelRestTest, SettlesLevelAtTheSpringsRestPointAndHoldsStill) {
    Ground();
    VehiclePlan plan = GetParam().plan();
    GameObject* v = BuildVehicle(world.engine(), "V", Vec3(0, 1.0f, 0), math::kIdentity, plan);
    auto* rb = v->GetComponent<Rigidbody>();
    // The vehicle starts about a metre above its resting height, so it needs time to land and for
    // the bounce to die out.
    Seconds(4.0f);
    float sprung = 0.0f;
    for (WheelCollider* w : WheelsOf(v)) {
        EXPECT_TRUE(w->isGrounded());
        // Compression is a share of the travel, so the tolerance of 0.03 is about 9 mm on the
        // car's 0.3 suspension.
        EXPECT_NEAR(w->compression(), 0.5f, 0.03f) << "rests at the target position";
        sprung += w->sprungMass();
        WheelHit hit;
        ASSERT_TRUE(w->GetGroundHit(hit));
        // At rest the ground force must equal the weight each wheel carries. With the car's 1200
        // kg split evenly that is 300 kg and 2943 N, give or take 147 N.
        EXPECT_NEAR(hit.force, w->sprungMass() * 9.81f, w->sprungMass() * 9.81f * 0.05f);
        EXPECT_EQ(hit.collider->gameObject().name(), "Ground");
    }
    EXPECT_NEAR(sprung, plan.mass, plan.mass * 1e-3f) << "the shares carry the whole body";
    EXPECT_NEAR(math::Angle(v->transform().rotation(), math::kIdentity), 0.0f, 0.5f);
    // Read before the next check, which runs another 100 steps; the second reading then shows any
    // slow sinking that a speed limit alone could let through.
    float y = v->transform().position().y;
    EXPECT_LT(MaxSpeedOver(rb, 100), 0.005f) << "no jitter at rest";
    EXPECT_NEAR(v->transform().position().y, y, 1e-3f);
    // Where it rests: wheel top 0.15 above the wheel centre, which is one radius up.
    float expectedY = plan.radius + plan.suspension * 0.5f - plan.wheelTops[0].y;
    EXPECT_NEAR(y, expectedY, 0.03f);
}

INSTANTIATE_TEST_SUITE_P(Vehicles, WheelRestTest,
                         ::testing::Values(RestCase{"Car", &VehiclePlan::Car},
                                           RestCase{"Bus", &VehiclePlan::Bus}),
                         [](const auto& p) { return std::string(p.param.name); });

class WheelSlopeTest : public WheelTest, public ::testing::WithParamInterface<RestCase> {};

TEST_P(WheelSlopeTest, BrakesHoldItOnASlopeWithoutCreepOrJitter) {
    Slope(8.0f);
    VehiclePlan plan = GetParam().plan();
    // Pitched like the slope, so all the wheels meet it together and the landing does not tip the
    // body.
    GameObject* v =
        BuildVehicle(world.engine(), "V", Vec3(0, 1.5f, 0), math::Euler(-8.0f, 0, 0), plan);
    // Scaled by mass, 2400 per wheel for the car and 24000 for the bus, so the heavier vehicle is
    // held as firmly for its weight.
    for (WheelCollider* w : WheelsOf(v)) w->brakeTorque = plan.mass * 2.0f;
    auto* rb = v->GetComponent<Rigidbody>();
    Seconds(4.0f);
    // Taken after the landing, so the drop and the first slide do not count as creep.
    Vec3 settled = v->transform().position();
    EXPECT_LT(MaxSpeedOver(rb, 250), 0.005f);
    EXPECT_LT(glm::distance(v->transform().position(), settled), 0.005f)
        << "no creep down the slope";
    for (WheelCollider* w : WheelsOf(v)) EXPECT_TRUE(w->isGrounded());

    // Releasing the brakes shows that they were what held the vehicle, and not friction that would
    // have stopped it anyway.
    for (WheelCollider* w : WheelsOf(v)) w->brakeTorque = 0.0f;
    Seconds(3.0f);
    // Downhill is -z. Free of drag, 3 s at 9.81 * sin 8 would cover about 6 m, so 2 m leaves ample
    // room for losses and wheel inertia.
    EXPECT_LT(v->transform().position().z, settled.z - 2.0f) << "released, it rolls downhill";
}

INSTANTIATE_TEST_SUITE_P(Vehicles, WheelSlopeTest,
                         ::testing::Values(RestCase{"Car", &VehiclePlan::Car},
                                           RestCase{"Bus", &VehiclePlan::Bus}),
                         [](const auto& p) { return std::string(p.param.name); });

struct GroundCase {
    const char* name;
    // A plain function pointer, which the lambdas below convert to because they capture nothing.
    void (*build)(Engine& engine);  // a surface at y = 0 around the origin, named "Ground"
};

void PrintTo(const GroundCase& c, std::ostream* os) {
    *os << c.name;
}

class WheelGroundTest : public WheelTest, public ::testing::WithParamInterface<GroundCase> {};

TEST_P(WheelGroundTest, ACarRestsOnEveryKindOfGround) {
    GetParam().build(world.engine());
    GameObject* v =
        BuildVehicle(world.engine(), "V", Vec3(0, 1.0f, 0), math::kIdentity, VehiclePlan::Car());
    Seconds(3.0f);
    for (WheelCollider* w : WheelsOf(v)) {
        WheelHit hit;
        ASSERT_TRUE(w->GetGroundHit(hit));
        EXPECT_EQ(hit.collider->gameObject().name(), "Ground");
        EXPECT_NEAR(hit.point.y, 0.0f, 1e-3f);
        EXPECT_NEAR(w->compression(), 0.5f, 0.03f);
    }
    EXPECT_LT(MaxSpeedOver(v->GetComponent<Rigidbody>(), 50), 0.005f);
}

INSTANTIATE_TEST_SUITE_P(
    Grounds, WheelGroundTest,
    ::testing::Values(GroundCase{"Mesh",
                                 [](Engine& e) {
                                     auto* m =
                                         e.CreateObject("Ground")->AddComponent<MeshCollider>();
                                     // The index order makes each triangle face up: for 0, 3, 2
                                     // the edges (0, 0, 100) and (100, 0, 100) have a cross
                                     // product along +y.
                                     m->SetTriangles({Vec3(-50, 0, -50), Vec3(50, 0, -50),
                                                      Vec3(50, 0, 50), Vec3(-50, 0, 50)},
                                                     {0, 3, 2, 0, 2, 1});
                                 }},
                      GroundCase{"Terrain",
                                 [](Engine& e) {
                                     GameObject* g = e.CreateObject("Ground");
                                     g->transform().SetPosition(Vec3(-50, -5, -50));
                                     // All 121 samples are 0.5 of a height of 10, which is 5 above
                                     // a base at -5 and so puts the surface at y = 0.
                                     g->AddComponent<TerrainCollider>()->SetHeights(
                                         11, 11, std::vector<float>(121, 0.5f), Vec3(100, 10, 100));
                                 }},
                      GroundCase{"TiltedSlab",
                                 [](Engine& e) {
                                     GameObject* g = e.CreateObject("Ground");
                                     // The turn is about the vertical axis, so the top stays level
                                     // at zero while the box no longer lines up with the world
                                     // axes.
                                     g->transform().SetPositionAndRotation(Vec3(0, -0.5f, 0),
                                                                           math::Euler(0, 37, 0));
                                     g->AddComponent<BoxCollider>()->size = Vec3(100, 1, 100);
                                 }}),
    [](const auto& p) { return std::string(p.param.name); });

TEST_F(WheelTest, DriveTorqueMovesTheCarStraightWithWheelsRollingAtRoadSpeed) {
    Ground();
    GameObject* v =
        BuildVehicle(world.engine(), "Car", Vec3(0, 1, 0), math::kIdentity, VehiclePlan::Car());
    auto wheels = WheelsOf(v);
    // Lets the car land before torque is applied, so the wheels have grip from the start.
    Seconds(1.0f);
    wheels[0]->motorTorque = 400.0f;
    wheels[1]->motorTorque = 400.0f;
    Seconds(4.0f);
    auto* rb = v->GetComponent<Rigidbody>();
    Vec3 vel = rb->velocity();
    // 800 of torque over a radius of 0.35 pushes with about 2286 N, or 1.9 m/s² on 1200 kg. Four
    // seconds could give 7.6 m/s, so the limit leaves a wide margin.
    EXPECT_GT(vel.z, 4.0f);
    EXPECT_NEAR(vel.x, 0.0f, 0.05f);
    EXPECT_NEAR(v->transform().position().x, 0.0f, 0.05f) << "keeps straight";
    EXPECT_NEAR(math::Angle(v->transform().rotation(), math::kIdentity), 0.0f, 0.5f);
    // Speed over radius is radians per second, and 9.5493 is 60 / (2 * pi): at 7 m/s the wheel
    // turns 20 rad/s, or 191 rpm.
    float rollingRpm = vel.z / 0.35f * 9.5493f;
    EXPECT_NEAR(wheels[2]->rpm(), rollingRpm, rollingRpm * 0.02f)
        << "undriven wheels roll with the road";
    // The driven wheels get a wider band because a tyre passing on torque slips a little against
    // the road.
    EXPECT_NEAR(wheels[0]->rpm(), rollingRpm, rollingRpm * 0.1f);

    for (WheelCollider* w : wheels) {
        // Cleared so that the brakes do not have to work against the motor.
        w->motorTorque = 0.0f;
        w->brakeTorque = 3000.0f;
    }
    Seconds(3.0f);
    EXPECT_NEAR(glm::length(rb->velocity()), 0.0f, 0.05f) << "the brakes stop it";
}

TEST_F(WheelTest, SteeringTheFrontWheelsRightTurnsTheCarRight) {
    Ground();
    GameObject* v =
        BuildVehicle(world.engine(), "Car", Vec3(0, 1, 0), math::kIdentity, VehiclePlan::Car());
    auto wheels = WheelsOf(v);
    Seconds(1.0f);
    for (int i : {0, 1}) {
        wheels[i]->motorTorque = 300.0f;
        wheels[i]->steerAngle = 20.0f;
    }
    Seconds(3.0f);
    Vec3 f = v->transform().forward();
    // A forward x of 0.3 is a heading of about 17 degrees.
    EXPECT_GT(f.x, 0.3f) << "heading swung towards +x";
    EXPECT_GT(v->transform().position().x, 1.0f);
    Vec3 p;
    Quat q;
    wheels[0]->GetWorldPose(p, q);
    Vec3 axle = q * math::kRight;  // unlike the forward axis, the axle does not turn with the spin
    // Measured about the car's own up axis from its own right, so the heading it has gained by now
    // does not enter the angle.
    EXPECT_NEAR(math::SignedAngle(v->transform().right(), axle, v->transform().up()), 20.0f, 1.0f)
        << "the pose shows the steer angle";
}

TEST_F(WheelTest, TheWorldPoseHangsBelowTheSuspensionTopAndAirborneWheelsAreNotGrounded) {
    GameObject* v =
        BuildVehicle(world.engine(), "Car", Vec3(0, 50, 0), math::kIdentity, VehiclePlan::Car());
    auto wheels = WheelsOf(v);
    Vec3 p;
    Quat q;
    wheels[0]->GetWorldPose(p, q);
    // Before the first step the wheel is drawn at half its travel, 0.15 below the top at 50.5.
    EXPECT_NEAR(glm::distance(p, Vec3(-0.8f, 50.5f - 0.15f, 1.3f)), 0.0f, 1e-4f)
        << "at rest before any step";
    Steps(1);
    EXPECT_FALSE(wheels[0]->isGrounded());
    WheelHit hit;
    EXPECT_FALSE(wheels[0]->GetGroundHit(hit));
    wheels[0]->GetWorldPose(p, q);
    // The top is read again because the body has started to fall during the step.
    Vec3 top = wheels[0]->transform().position();
    EXPECT_NEAR(glm::distance(p, top - Vec3(0, 0.3f, 0)), 0.0f, 1e-3f)
        << "fully extended in the air";
}

TEST_F(WheelTest, ExtremeSpringAndDamperSettingsStayStable) {
    Ground();
    VehiclePlan plan = VehiclePlan::Car();
    // With about 300 kg on each wheel, a damper of 5e6 acts within some 60 microseconds. Forces
    // applied naively over much longer steps would overshoot and grow, throwing the car about.
    plan.spring = JointSpring{5e7f, 5e6f, 0.5f};
    GameObject* v = BuildVehicle(world.engine(), "Stiff", Vec3(0, 1, 0), math::kIdentity, plan);
    Seconds(3.0f);
    EXPECT_LT(MaxSpeedOver(v->GetComponent<Rigidbody>(), 50), 0.01f);
    EXPECT_NEAR(math::Angle(v->transform().rotation(), math::kIdentity), 0.0f, 0.5f);
}

TEST_F(WheelTest, AWheelAddedBeforeItsBodyIsAdoptedWhenTheBodyArrives) {
    Ground();
    GameObject* root = world.Create("Late");
    root->transform().SetPosition(Vec3(0, 0.6f, 0));  // the default wheel reaches 0.8 down
    GameObject* w = world.Create("LateWheel");
    w->transform().SetParent(&root->transform(), false);
    auto* wc = w->AddComponent<WheelCollider>();
    Steps(2);
    EXPECT_EQ(wc->attachedRigidbody(), nullptr);
    auto* rb = root->AddComponent<Rigidbody>();
    // The default box reaches 0.5 down from 0.6, so it stays clear of the ground and the wheel can
    // make contact.
    root->AddComponent<BoxCollider>();
    Steps(2);
    EXPECT_EQ(wc->attachedRigidbody(), rb);
    EXPECT_TRUE(wc->isGrounded());
}

}  // namespace
}  // namespace eng::testing
