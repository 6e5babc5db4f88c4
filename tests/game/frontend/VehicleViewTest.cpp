// The view assembly: its lookups, the mirror set hidden whenever the view becomes active, and the
// steering-wheel model turned opposite to the front wheels, scaled to the wheel's full turn.
#include <gtest/gtest.h>

#include "engine/core/Engine.h"
#include "engine/physics/PhysicsSystem.h"
#include "engine/physics/Rigidbody.h"
#include "game/frontend/VehicleView.h"
#include "packages/vehicle/BusChassis.h"
#include "packages/vehicle/VehiclePhysics.h"
#include "tests/game/frontend/AssemblyFixture.h"

namespace trayek::testing {
namespace {

using VehicleViewTest = AssemblyTest;

// Two rotations are the same turn (q and -q included).
void ExpectSameRotation(const eng::Quat& a, const eng::Quat& b) {
    // For unit quaternions the dot product is the cosine of half the angle between them, so a
    // tolerance of 1e-5 still accepts a difference of about half a degree.
    EXPECT_NEAR(std::abs(glm::dot(a, b)), 1.0f, 1e-5f)
        << "angle between them: " << eng::math::Angle(a, b);
}

TEST_F(VehicleViewTest, GenerateFindsTheWheelMirrorsAndEyePointAndKeepsFieldsOfMissingParts) {
    BeginModel();
    eng::GameObject* cabin = Part("Kabin");
    eng::Transform* setir = &Part("Setir", cabin)->transform();
    eng::GameObject* spion = Part("SpionSet", cabin);
    eng::Transform* handSet = &Part("MataSopir", cabin)->transform();
    auto* view = root->AddComponent<VehicleView>();
    // Set by hand so that a lookup that finds nothing can be told from one that clears the field:
    // Generate must leave this pointer as it is.
    view->driverView = handSet;  // "CameraSopir" is missing

    view->Generate();
    EXPECT_EQ(view->steeringWheel, setir);
    EXPECT_EQ(view->Spion, spion);
    EXPECT_EQ(view->driverView, handSet);
    // A second run over the same model must land on the same objects, so Generate can be repeated
    // after its fields are filled.
    view->Generate();
    EXPECT_EQ(view->steeringWheel, setir);
    EXPECT_EQ(view->Spion, spion);

    // The config carries the pointers found above. The test sets neither distance, so 10 and 3.5
    // are the values a new view starts with.
    pkg::VehicleViewConfig config = view->ViewConfig();
    EXPECT_EQ(config.driverView, handSet);
    EXPECT_EQ(config.mirrors, spion);
    EXPECT_FLOAT_EQ(config.viewDistance, 10.0f);
    EXPECT_FLOAT_EQ(config.viewHeight, 3.5f);
}

TEST_F(VehicleViewTest, TheMirrorsAreHiddenEachTimeTheViewBecomesActive) {
    BeginModel();
    eng::GameObject* spion = Part("SpionSet");
    auto* view = root->AddComponent<VehicleView>();
    view->Spion = spion;
    EndModel();
    EXPECT_FALSE(spion->activeSelf());

    // Showing the mirrors first makes the last check count: the flag is true here, so only the
    // root's switch off and on can have cleared it. Hiding them just once, at the first
    // activation, would fail.
    spion->SetActive(true);  // the driver camera showed them
    root->SetActive(false);
    root->SetActive(true);
    EXPECT_FALSE(spion->activeSelf());
}

// All four values are in degrees. The expected angle is -(steerAngle / maxSteerAngle) *
// degreesOfRotation / 2: for -17.5 of 35 with a 420 degree turn that is 0.5 * 210 = 105.
struct WheelCase {
    float degreesOfRotation, steerAngle, maxSteerAngle, expected;
};

TEST_F(VehicleViewTest, TheWheelTurnsHalfItsFullTurnEachWayOppositeToTheFrontWheels) {
    VehicleView view;
    // The last two rows hold the rule that a lock of zero or less gives 0. Put through the plain
    // formula, 10 / 0 would be infinite and 10 / -5 would turn the wheel by 420.
    const WheelCase cases[] = {
        {420.0f, 35.0f, 35.0f, -210.0f}, {420.0f, -17.5f, 35.0f, 105.0f},
        {420.0f, 0.0f, 35.0f, 0.0f},     {540.0f, 37.0f, 37.0f, -270.0f},
        {420.0f, 10.0f, 0.0f, 0.0f},     {420.0f, 10.0f, -5.0f, 0.0f},
    };
    for (const WheelCase& c : cases) {
        view.degreesOfRotation = c.degreesOfRotation;
        EXPECT_FLOAT_EQ(view.WheelAngle(c.steerAngle, c.maxSteerAngle), c.expected)
            << c.degreesOfRotation << " degrees, wheels at " << c.steerAngle << " of "
            << c.maxSteerAngle;
    }
}

class SteeringWheelTest : public AssemblyTest {
  protected:
    // The chassis, the wheel model and the view are all in place before EndModel. The view's
    // vehicle is not assigned here: the view has to find the one on its own object.
    SteeringWheelTest() {
        world.engine().AddSystem(std::make_unique<eng::PhysicsSystem>(world.engine()));
        world.engine().BeginBatch();
        // Set by hand because the batch is opened directly: the root comes from BuildBusChassis,
        // not from BeginModel.
        inBatch = true;
        root = pkg::BuildBusChassis();
        // No ground is built, so with gravity on the bus would fall during the simulated seconds.
        root->GetComponent<eng::Rigidbody>()->useGravity = false;
        vehicle = root->GetComponent<pkg::VehiclePhysics>();
        wheel = &Part("Setir")->transform();
        // Non-zero x and y angles let the tests see that the view changes z alone; from a zero
        // pose, a lost tilt would go unnoticed.
        wheel->SetLocalEulerAngles(
            eng::Vec3(20.0f, 180.0f, 0.0f));  // a tilted column, facing the driver
        view = root->AddComponent<VehicleView>();
        view->steeringWheel = wheel;
        EndModel();
    }

    // Holds the steering input until the front wheels have settled, then lets the view turn.
    void SteerAndSettle(float input) {
        vehicle->SetSteerInput(input);
        world.StepSeconds(1.0f);
    }

    pkg::VehiclePhysics* vehicle = nullptr;
    eng::Transform* wheel = nullptr;
    VehicleView* view = nullptr;
};

TEST_F(SteeringWheelTest, AtFullLockTheWheelModelStandsAtMinus210AndKeepsItsTilt) {
    SteerAndSettle(1.0f);
    // Checked with ASSERT because the model's angle means nothing until the front wheels have
    // reached the lock. The -210 below is half of a 420 degree turn.
    ASSERT_NEAR(vehicle->currentSteerAngle(), vehicle->maxSteerAngle, 1e-3f);
    ExpectSameRotation(wheel->localRotation(), eng::math::Euler(20.0f, 180.0f, -210.0f));

    // Starts from full lock on the other side, so the wheels cross one and a half locks within the
    // second. Half input then gives -(-0.5) * 210 = 105.
    SteerAndSettle(-0.5f);
    ASSERT_NEAR(vehicle->currentSteerAngle(), -0.5f * vehicle->maxSteerAngle, 1e-3f);
    ExpectSameRotation(wheel->localRotation(), eng::math::Euler(20.0f, 180.0f, 105.0f));
}

TEST_F(SteeringWheelTest, AVehicleWithoutALockLeavesTheWheelAtZero) {
    // Turns the model away from zero first. Without this, the final check would pass even if the
    // view did nothing once the lock is gone.
    SteerAndSettle(1.0f);
    vehicle->maxSteerAngle = 0.0f;
    world.StepFrames(1);
    ExpectSameRotation(wheel->localRotation(), eng::math::Euler(20.0f, 180.0f, 0.0f));
}

TEST_F(SteeringWheelTest, AViewWithoutAWheelModelOrVehicleDoesNothing) {
    view->steeringWheel = nullptr;
    SteerAndSettle(1.0f);
    // The model still has the pose from the constructor: the vehicle steered, but the view had no
    // transform to turn.
    ExpectSameRotation(wheel->localRotation(), eng::math::Euler(20.0f, 180.0f, 0.0f));

    // A second model, this time with a wheel but no VehiclePhysics on its root. The vehicle field
    // stays null, the wheel keeps its identity rotation, and no error is logged for either half of
    // the test.
    BeginModel();
    auto* bare = root->AddComponent<VehicleView>();
    bare->steeringWheel = &Part("Setir")->transform();
    EndModel();
    world.StepFrames(3);
    EXPECT_EQ(bare->vehicle, nullptr);
    ExpectSameRotation(bare->steeringWheel->localRotation(), eng::Quat(1, 0, 0, 0));
    EXPECT_EQ(world.ErrorCount(), 0);
}

}  // namespace
}  // namespace trayek::testing
