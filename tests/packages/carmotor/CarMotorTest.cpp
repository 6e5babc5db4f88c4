// The traffic car motor on real physics: a bare car gets its body and wheels, full throttle runs
// it straight up to its top speed, turned front wheels turn it, brakes stop it, tyres follow.
#include <cmath>

#include "engine/core/Reflect.h"
#include "engine/physics/Physics.h"
#include "engine/physics/WheelCollider.h"
#include "packages/carmotor/CarMotor.h"
#include "tests/engine/physics/PhysicsFixture.h"

namespace pkg::testing {

using namespace eng;
using namespace eng::testing;
namespace {

class CarMotorTest : public PhysicsTest {
  protected:
    // The box is 1 high and centred at -0.5, so the road's surface is at y = 0. It runs from x -20
    // to 20 and from z -100 to 1900, which leaves room for long runs along +z.
    CarMotorTest() { Box("Road", Vec3(0, -0.5f, 900), Vec3(40, 1, 2000)); }

    /// A bare traffic car: a body box and nothing else; the motor brings the rest.
    CarMotor* BareCar(const std::string& name, const Vec3& at) {
        GameObject* car = world.Create(name);
        car->transform().SetPosition(at);
        auto* box = car->AddComponent<BoxCollider>();
        box->size = Vec3(1.8f, 1.4f, 4.2f);
        box->center = Vec3(0, 0.9f, 0);
        // The motor is added last, when the body box is in place. It creates the Rigidbody and
        // wheels as it is added, so tests can read them before the first step.
        return car->AddComponent<CarMotor>();
    }
    // Heading in degrees, measured from +z: 0 is straight down the road, 90 is towards +x, and a
    // left turn is negative.
    float Heading(const CarMotor* m) const {
        Vec3 f = m->transform().forward();
        return std::atan2(f.x, f.z) * math::kRad2Deg;
    }
};

TEST_F(CarMotorTest, ABareCarGetsABodyAndFourWheelsAndSettlesOnThem) {
    CarMotor* motor = BareCar("Car", Vec3(0, 0.3f, 0));
    auto* rb = motor->GetComponent<Rigidbody>();
    ASSERT_NE(rb, nullptr);
    EXPECT_FLOAT_EQ(rb->mass, 1200.0f);
    ASSERT_EQ(motor->wheelColliders.size(), 4u);
    EXPECT_EQ(motor->wheels().count(), 4);
    EXPECT_TRUE(motor->wheels().IsFront(0));
    EXPECT_FALSE(motor->wheels().IsFront(2));
    // The car starts slightly above the road, so it needs time to drop and for the suspension to
    // come to rest.
    Seconds(2.0f);
    EXPECT_EQ(motor->wheels().GroundedCount(), 4);
    EXPECT_LT(glm::length(rb->velocity()), 0.01f);
    EXPECT_NEAR(math::Angle(motor->transform().rotation(), math::kIdentity), 0.0f, 0.5f);
    // The underside of the body box: its centre is 0.9 above the car's origin and half of its 1.4
    // height is 0.7, so it sits 0.2 above the origin.
    float bottom = motor->transform().position().y + 0.9f - 0.7f;
    EXPECT_GT(bottom, 0.05f) << "the body rides above the road on its wheels";
}

TEST_F(CarMotorTest, FullThrottleOnAStraightRoadReachesTheLimitAndKeepsStraight) {
    CarMotor* motor = BareCar("Car", Vec3(0, 0.3f, 0));
    motor->topSpeed = 22.0f;
    Seconds(1.0f);
    // Move takes steering, throttle, foot brake and handbrake, in that order. The values hold
    // until the next call, so one call drives all the steps that follow.
    motor->Move(0.0f, 1.0f, 0.0f, 0.0f);
    float fastest = 0.0f;
    // Steps one at a time to catch the highest speed; checking only the end would miss a brief
    // overshoot.
    for (int i = 0; i < 1000; ++i) {
        Steps(1);
        fastest = std::max(fastest, motor->currentSpeed());
    }
    EXPECT_NEAR(motor->currentSpeed(), 22.0f, 0.5f);
    EXPECT_LE(fastest, 22.05f) << "never past the limit";
    EXPECT_NEAR(motor->transform().position().x, 0.0f, 0.2f);
    EXPECT_NEAR(Heading(motor), 0.0f, 1.0f);
    EXPECT_GT(motor->transform().position().z, 250.0f);
    // Gears count from 0, so the top gear is gearCount - 1.
    EXPECT_EQ(motor->currentGear(), motor->gearCount - 1);
    EXPECT_GT(motor->revs(), 0.5f);
    EXPECT_NEAR(motor->speedKmh(), motor->currentSpeed() * 3.6f, 1e-3f);
}

TEST_F(CarMotorTest, TurningTheFrontWheelsTurnsTheCarThatWay) {
    // The two cars start on opposite sides and each turns towards the middle, which keeps them on
    // a road that ends at x = -20 and 20.
    CarMotor* right = BareCar("Right", Vec3(-10, 0.3f, 0));
    CarMotor* left = BareCar("Left", Vec3(10, 0.3f, 0));
    Seconds(1.0f);
    for (CarMotor* m : {right, left}) {
        m->topSpeed = 10.0f;
        m->Move(0.0f, 1.0f, 0.0f, 0.0f);
    }
    // The cars pick up speed before the wheels are turned, as a standing car would not change its
    // heading.
    Seconds(4.0f);
    // As a traffic driver does: the motor's own steering input stays 0, the front wheels are set.
    for (int i = 0; i < 150; ++i) {
        for (CarMotor* m : {right, left}) {
            const WheelSet& set = m->wheels();
            for (int w = 0; w < set.count(); ++w)
                if (set.IsFront(w)) set.slots[w].collider->steerAngle = m == right ? 15.0f : -15.0f;
        }
        Steps(1);
    }
    EXPECT_GT(Heading(right), 30.0f);
    EXPECT_LT(Heading(left), -30.0f);
    EXPECT_GT(right->transform().position().x, -10.0f + 3.0f);
    EXPECT_EQ(right->wheels().GroundedCount(), 4) << "a steady turn, no tipping";
    // With its own steering input at 0 the motor must not write steerAngle; if it did, the last
    // step would have reset the 15 to 0 and outside drivers could not steer.
    EXPECT_FLOAT_EQ(right->wheels().slots[0].collider->steerAngle, 15.0f)
        << "the motor left the wheels alone";
}

TEST_F(CarMotorTest, ItsOwnSteeringInputTurnsTheFrontWheels) {
    CarMotor* motor = BareCar("Car", Vec3(0, 0.3f, 0));
    Steps(1);
    motor->Move(-0.5f, 0.0f, 0.0f, 0.0f);
    Steps(1);
    // The input scales the maximum angle, so -0.5 gives half lock to the left. Slots 0 and 1 are
    // the front wheels, 2 and 3 the rear.
    EXPECT_FLOAT_EQ(motor->wheels().slots[0].collider->steerAngle, -0.5f * motor->maxSteerAngle);
    EXPECT_FLOAT_EQ(motor->wheels().slots[2].collider->steerAngle, 0.0f)
        << "rear wheels do not steer";
}

TEST_F(CarMotorTest, TheFootBrakeStopsItAndTheHandbrakeHoldsTheRearWheels) {
    CarMotor* motor = BareCar("Car", Vec3(0, 0.3f, 0));
    motor->topSpeed = 15.0f;
    Seconds(1.0f);
    motor->Move(0.0f, 1.0f, 0.0f, 0.0f);
    Seconds(8.0f);
    // Makes sure that the car is moving fast, since the brake checks below would mean little on a
    // car that never got going.
    ASSERT_GT(motor->currentSpeed(), 14.0f);
    motor->Move(0.0f, 0.0f, 0.0f, 1.0f);
    Steps(5);
    EXPECT_NEAR(motor->wheels().slots[2].collider->rpm(), 0.0f, 1.0f) << "locked rear wheel";
    EXPECT_GT(motor->wheels().slots[0].collider->rpm(), 100.0f) << "front wheels still roll";
    // This call replaces all four inputs, so it releases the handbrake as it applies the foot
    // brake.
    motor->Move(0.0f, 0.0f, 1.0f, 0.0f);
    Seconds(4.0f);
    EXPECT_NEAR(motor->currentSpeed(), 0.0f, 0.05f);
}

TEST_F(CarMotorTest, ReverseThrottleBrakesFirstThenBacksUp) {
    CarMotor* motor = BareCar("Car", Vec3(0, 0.3f, 0));
    Seconds(1.0f);
    motor->Move(0.0f, 1.0f, 0.0f, 0.0f);
    Seconds(3.0f);
    // The car is still rolling forwards here, so negative throttle has to stop it first.
    // currentSpeed is signed, which is why backing up is checked as a value between
    // -reverseTopSpeed and -1.
    motor->Move(0.0f, -1.0f, 0.0f, 0.0f);
    Seconds(6.0f);
    EXPECT_LT(motor->currentSpeed(), -1.0f);
    EXPECT_GE(motor->currentSpeed(), -motor->reverseTopSpeed - 0.05f);
}

TEST_F(CarMotorTest, TyreMeshesAreFoundByNameAndFollowTheirWheels) {
    GameObject* car = world.Create("Sedan");
    car->transform().SetPosition(Vec3(0, 0.3f, 0));
    auto* box = car->AddComponent<BoxCollider>();
    box->size = Vec3(1.8f, 1.4f, 4.2f);
    box->center = Vec3(0, 0.9f, 0);
    const char* names[] = {"WheelFL", "WheelFR", "WheelRL", "WheelRR"};
    Vec3 spots[] = {Vec3(-0.8f, 0.3f, 1.3f), Vec3(0.8f, 0.3f, 1.3f), Vec3(-0.8f, 0.3f, -1.3f),
                    Vec3(0.8f, 0.3f, -1.3f)};
    // Wheel colliders and tyres are paired by name, "WheelFL_Colliders" with "WheelFL". The tyres
    // get no position of their own, so a match with the wheel pose later can only come from the
    // motor.
    for (int i = 0; i < 4; ++i) {
        GameObject* c = world.Create(std::string(names[i]) + "_Colliders");
        c->transform().SetParent(&car->transform(), false);
        c->transform().SetLocalPosition(spots[i]);
        c->AddComponent<WheelCollider>()->radius = 0.34f;
        GameObject* tyre = world.Create(names[i]);
        tyre->transform().SetParent(&car->transform(), false);
    }
    // The motor comes after the children because it looks for wheels and tyres when it is added,
    // as the checks straight after this line show.
    auto* motor = car->AddComponent<CarMotor>();
    ASSERT_EQ(motor->tyreMeshes.size(), 4u);
    for (int i = 0; i < 4; ++i) {
        ASSERT_NE(motor->tyreMeshes[i], nullptr);
        EXPECT_EQ(motor->tyreMeshes[i]->gameObject().name(), names[i]);
    }
    motor->Move(0.0f, 1.0f, 0.0f, 0.0f);
    Seconds(2.0f);
    for (int i = 0; i < 4; ++i) {
        Vec3 p;
        Quat q;
        motor->wheelColliders[i]->GetWorldPose(p, q);
        // Compares each tyre with the pose of the wheel at the same index, so this also fails if
        // the two lists are ordered differently.
        EXPECT_NEAR(glm::distance(motor->tyreMeshes[i]->position(), p), 0.0f, 1e-4f);
        EXPECT_NEAR(math::Angle(motor->tyreMeshes[i]->rotation(), q), 0.0f, 0.05f);
    }
}

TEST_F(CarMotorTest, TractionControlKeepsAnOverpoweredCarFromSpinningItsWheels) {
    // Mean size of wheel 0's forward slip over 100 steps. A step with the wheel off the ground
    // adds nothing but still counts in the division.
    auto averageSlip = [&](CarMotor* m) {
        float sum = 0.0f;
        for (int i = 0; i < 100; ++i) {
            Steps(1);
            WheelHit hit;
            if (m->wheelColliders[0]->GetGroundHit(hit)) sum += std::fabs(hit.forwardSlip);
        }
        return sum / 100.0f;
    };
    CarMotor* calm = BareCar("Calm", Vec3(-10, 0.3f, 0));
    CarMotor* wild = BareCar("Wild", Vec3(10, 0.3f, 0));
    // Both cars get the same oversized torque, so traction control, switched off on one by the 0
    // below, is the only setting that differs.
    for (CarMotor* m : {calm, wild}) m->maxMotorTorque = 30000.0f;
    wild->tractionControl = 0.0f;
    Seconds(1.0f);
    calm->Move(0.0f, 1.0f, 0.0f, 0.0f);
    wild->Move(0.0f, 1.0f, 0.0f, 0.0f);
    float wildSlip = averageSlip(wild);
    float calmSlip = averageSlip(calm);
    EXPECT_GT(wildSlip, 0.5f) << "without it the wheels spin";
    EXPECT_LT(calmSlip, wildSlip * 0.5f);
}

TEST(CarMotorTypes, TheMotorIsRegisteredWithItsFieldsAndCanBeAddedByName) {
    // This test has no fixture, so it registers the types itself and gives its world a
    // PhysicsSystem before it adds the motor.
    RegisterPhysicsTypes();
    RegisterCarMotorTypes();
    const TypeInfo* info = TypeRegistry::Get().Find("CarMotor");
    ASSERT_NE(info, nullptr);
    for (const char* f : {"wheelColliders", "tyreMeshes", "topSpeed", "tractionControl",
                          "steerHelper", "downforce", "drive"})
        EXPECT_NE(info->FindField(f), nullptr) << f;
    EXPECT_NE(info->FindMethod("SetThrottle"), nullptr);
    HeadlessWorld world;
    world.engine().AddSystem(std::make_unique<PhysicsSystem>(world.engine()));
    GameObject* car = world.Create("ByName");
    // Adding by name yields a general component pointer; the cast gives null if another type was
    // created under that name.
    auto* motor = dynamic_cast<CarMotor*>(car->AddComponent("CarMotor"));
    ASSERT_NE(motor, nullptr);
    EXPECT_EQ(motor->wheelColliders.size(), 4u);
    ASSERT_TRUE(TypeRegistry::Call(*motor, "SetThrottle", 0.75f));
    EXPECT_FLOAT_EQ(motor->throttleInput(), 0.75f);
    EXPECT_NE(TypeRegistry::Get().Find("WheelCollider"), nullptr);
    EXPECT_NE(TypeRegistry::Get().Find("WheelCollider")->FindField("suspensionSpring"), nullptr);
}

}  // namespace
}  // namespace pkg::testing
