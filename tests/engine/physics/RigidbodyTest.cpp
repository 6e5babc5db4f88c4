// Bodies under gravity, forces in every mode, constraints, kinematic moves and teleports.
#include <cmath>

#include "tests/engine/physics/PhysicsFixture.h"

namespace eng::testing {
namespace {

using RigidbodyTest = PhysicsTest;

TEST_F(RigidbodyTest, ABoxFallsOntoTheGroundAndComesToRest) {
    Ground();
    GameObject* box = Box("Crate", Vec3(0, 5, 0), Vec3(1), 10.0f);
    auto* rb = box->GetComponent<Rigidbody>();
    Seconds(0.5f);
    EXPECT_LT(box->transform().position().y, 4.0f) << "it falls";
    EXPECT_LT(rb->velocity().y, -3.0f);
    Seconds(4.0f);
    EXPECT_NEAR(box->transform().position().y, 0.5f, 0.03f) << "it rests on the top face";
    EXPECT_NEAR(glm::length(rb->velocity()), 0.0f, 0.01f);
    EXPECT_TRUE(rb->IsSleeping()) << "a body at rest falls asleep";
    EXPECT_NEAR(math::Angle(box->transform().rotation(), math::kIdentity), 0.0f, 1.0f)
        << "flat landing stays flat";
}

TEST_F(RigidbodyTest, FreeFallFollowsGravityAndCanBeSwitchedOff) {
    GameObject* falling = Box("Falling", Vec3(0, 100, 0), Vec3(1), 1.0f);
    GameObject* floating = Box("Floating", Vec3(10, 100, 0), Vec3(1), 1.0f);
    floating->GetComponent<Rigidbody>()->useGravity = false;
    Seconds(1.0f);
    EXPECT_NEAR(falling->GetComponent<Rigidbody>()->velocity().y, -9.81f, 0.02f);
    float fallen = 100.0f - falling->transform().position().y;
    // Half of 9.81 times one second squared is 4.905. Moving in fixed steps departs a little from
    // that curve, by about 0.1 at 0.02 s a step, hence the wide tolerance.
    EXPECT_NEAR(fallen, 4.905f, 0.15f);
    EXPECT_FLOAT_EQ(floating->transform().position().y, 100.0f);

    // The new gravity has no y part, so a second later z has gained 2 while the falling speed
    // stays at -9.81.
    Physics::SetGravity(Vec3(0, 0, 2));
    Seconds(1.0f);
    EXPECT_NEAR(falling->GetComponent<Rigidbody>()->velocity().z, 2.0f, 0.02f)
        << "a new gravity applies to bodies";
    EXPECT_NEAR(falling->GetComponent<Rigidbody>()->velocity().y, -9.81f, 0.02f);
}

struct ForceCase {
    ForceMode mode;
    float expectedDeltaV;  // for a 10 N-ish push on a 2 kg body over one 0.02 s step
};

// Serves both the failure text and the test names. gtest allows only letters, digits and
// underscores in a parameter's name and wants each to be unique, so these strings must have no
// spaces.
const char* ModeName(ForceMode mode) {
    switch (mode) {
        case ForceMode::Force:
            return "Force";
        case ForceMode::Acceleration:
            return "Acceleration";
        case ForceMode::Impulse:
            return "Impulse";
        case ForceMode::VelocityChange:
            return "VelocityChange";
    }
    return "Unknown";
}

// gtest finds this by argument-dependent lookup, so it must stay in the same namespace as
// ForceCase. Without it a failing case would be shown as raw bytes.
void PrintTo(const ForceCase& c, std::ostream* os) {
    *os << ModeName(c.mode) << " changes the velocity by " << c.expectedDeltaV;
}

// Joins the physics fixture with gtest's parameter interface, so that a TEST_P body can use both
// the world and GetParam().
class ForceModeTest : public PhysicsTest, public ::testing::WithParamInterface<ForceCase> {};

TEST_P(ForceModeTest, EachModeChangesVelocityByItsLaw) {
    GameObject* o = Box("Puck", Vec3(0, 10, 0), Vec3(1), 2.0f);
    auto* rb = o->GetComponent<Rigidbody>();
    rb->useGravity = false;
    Steps(1);
    rb->AddForce(Vec3(10, 0, 0), GetParam().mode);
    Steps(1);
    EXPECT_NEAR(rb->velocity().x, GetParam().expectedDeltaV, 1e-4f);
    // A push that was not cleared would act again here: in Force mode the velocity would reach 0.2
    // instead of staying at 0.1.
    Steps(1);
    EXPECT_NEAR(rb->velocity().x, GetParam().expectedDeltaV, 1e-4f) << "a push lasts one step only";
}

// Force and Impulse divide by the mass of 2, and Force and Acceleration are spread over the 0.02 s
// step. A push of 10 therefore gives 0.1, 0.2, 5 and 10 in the order listed.
INSTANTIATE_TEST_SUITE_P(Modes, ForceModeTest,
                         ::testing::Values(ForceCase{ForceMode::Force, 10.0f / 2.0f * 0.02f},
                                           ForceCase{ForceMode::Acceleration, 10.0f * 0.02f},
                                           ForceCase{ForceMode::Impulse, 10.0f / 2.0f},
                                           ForceCase{ForceMode::VelocityChange, 10.0f}),
                         [](const auto& p) { return std::string(ModeName(p.param.mode)); });

TEST_F(RigidbodyTest, ForcesOffTheCentreTurnTheBodyAndPointVelocityAddsTheSpin) {
    GameObject* o = Box("Plank", Vec3(0, 10, 0), Vec3(2, 0.2f, 0.2f), 1.0f);
    auto* rb = o->GetComponent<Rigidbody>();
    rb->useGravity = false;
    rb->angularDrag = 0.0f;
    Steps(1);
    // The impulse of 1 acts at the plank's end, 1 from its centre, so it turns about +z. A solid
    // plank of this size has an inertia near 0.34 about that axis, which gives a spin of about 3.
    rb->AddForceAtPosition(Vec3(0, 1, 0), Vec3(1, 10, 0), ForceMode::Impulse);
    Steps(1);
    Vec3 w = rb->angularVelocity();
    EXPECT_GT(std::fabs(w.z), 1.0f) << "an upward push at +x spins about z";
    EXPECT_NEAR(w.x, 0.0f, 1e-4f);
    EXPECT_NEAR(rb->velocity().y, 1.0f, 1e-3f) << "and moves the centre as a central push would";
    // The centre of mass is read after the step because the push has already moved it. The point's
    // velocity is the body's own plus the cross product of the spin and the arm from that centre.
    Vec3 tip = rb->worldCenterOfMass() + Vec3(1, 0, 0);
    Vec3 expected = rb->velocity() + glm::cross(w, tip - rb->worldCenterOfMass());
    Vec3 got = rb->GetPointVelocity(tip);
    EXPECT_NEAR(glm::distance(got, expected), 0.0f, 1e-4f);
    EXPECT_GT(got.y, rb->velocity().y) << "the pushed end moves faster";
}

TEST_F(RigidbodyTest, TorqueSpinsAboutItsAxisUnlessRotationIsFrozen) {
    GameObject* free = Box("Free", Vec3(0, 10, 0), Vec3(1), 1.0f);
    GameObject* held = Box("Held", Vec3(5, 10, 0), Vec3(1), 1.0f);
    for (GameObject* o : {free, held}) {
        o->GetComponent<Rigidbody>()->useGravity = false;
        o->GetComponent<Rigidbody>()->angularDrag = 0.0f;
    }
    held->GetComponent<Rigidbody>()->constraints = RigidbodyConstraints::FreezeRotation;
    Steps(1);
    for (GameObject* o : {free, held})
        o->GetComponent<Rigidbody>()->AddTorque(Vec3(0, 2, 0), ForceMode::VelocityChange);
    Seconds(0.5f);
    EXPECT_NEAR(free->GetComponent<Rigidbody>()->angularVelocity().y, 2.0f, 1e-3f);
    EXPECT_GT(math::Angle(free->transform().rotation(), math::kIdentity), 45.0f);
    EXPECT_NEAR(math::Angle(held->transform().rotation(), math::kIdentity), 0.0f, 1e-3f);
}

TEST_F(RigidbodyTest, FrozenPositionAxisStopsFalling) {
    GameObject* o = Box("Pinned", Vec3(0, 10, 0), Vec3(1), 1.0f);
    o->GetComponent<Rigidbody>()->constraints = RigidbodyConstraints::FreezePositionY;
    Seconds(1.0f);
    EXPECT_FLOAT_EQ(o->transform().position().y, 10.0f);
}

TEST_F(RigidbodyTest, DragSlowsEachStepByItsRate) {
    GameObject* o = Box("Sled", Vec3(0, 10, 0), Vec3(1), 1.0f);
    auto* rb = o->GetComponent<Rigidbody>();
    rb->useGravity = false;
    rb->drag = 2.0f;
    rb->SetVelocity(Vec3(10, 0, 0));
    Steps(10);
    // Drag multiplies the velocity by 1 - 2 * 0.02 = 0.96 in each step, so ten steps leave about
    // 6.648. Exact exponential decay would leave 6.703, which this tolerance rejects.
    EXPECT_NEAR(rb->velocity().x, 10.0f * std::pow(1.0f - 2.0f * 0.02f, 10.0f), 1e-3f);
}

TEST_F(RigidbodyTest, KinematicBodiesMoveWhereToldAndPushDynamicOnes) {
    Ground();
    GameObject* pusher = Box("Pusher", Vec3(0, 1, 0), Vec3(1, 2, 4), 50.0f);
    auto* k = pusher->GetComponent<Rigidbody>();
    k->isKinematic = true;
    GameObject* crate = Box("Crate", Vec3(2, 0.5f, 0), Vec3(1), 1.0f);
    Steps(5);
    for (int i = 1; i <= 50; ++i) {
        // The target is an absolute position and is given before each step. Moves of 0.04 bring
        // the pusher to x = 2 after 50 steps.
        k->MovePosition(Vec3(0.04f * static_cast<float>(i), 1, 0));
        Steps(1);
    }
    EXPECT_NEAR(pusher->transform().position().x, 2.0f, 1e-4f)
        << "a kinematic body ends where it was moved";
    EXPECT_NEAR(pusher->transform().position().y, 1.0f, 1e-5f) << "gravity does not pull it";
    // The pusher's front ends at 2 + 0.5 = 2.5, and half a crate more puts the crate's centre at
    // 3. The bound of 2.9 leaves room for a slight overlap at the contact.
    EXPECT_GT(crate->transform().position().x, 2.9f) << "the crate in its way is pushed ahead";
}

TEST_F(RigidbodyTest, MoveRotationTurnsAKinematicBodyAndSpinsWhatRestsOnIt) {
    GameObject* turntable = Box("Turntable", Vec3(0, 0.5f, 0), Vec3(10, 1, 10), 100.0f);
    auto* k = turntable->GetComponent<Rigidbody>();
    k->isKinematic = true;
    GameObject* crate = Box("Crate", Vec3(3, 1.5f, 0), Vec3(1), 1.0f);
    Seconds(1.0f);
    for (int i = 1; i <= 180; ++i) {
        // Half a degree a step makes 90 degrees in 180 steps. The crate is carried only if the
        // turn gives the surface a speed that friction can pass on; a turntable that jumped
        // between angles would slip round beneath it.
        k->MoveRotation(math::Euler(0, 0.5f * static_cast<float>(i), 0));
        Steps(1);
    }
    EXPECT_NEAR(turntable->transform().eulerAngles().y, 90.0f, 1e-2f);
    Vec3 p = crate->transform().position();
    // Carried without slipping, the crate would end at x = 0, z = -3. The loose bounds allow for
    // some sliding.
    EXPECT_LT(p.x, 2.0f) << "carried round by friction";
    EXPECT_LT(p.z, -1.0f) << "a turn by +y takes +x towards -z";
}

TEST_F(RigidbodyTest, ABodySwitchedOffAndOnStartsAtRest) {
    GameObject* o = Box("Pooled", Vec3(0, 10, 0), Vec3(1), 1.0f);
    auto* rb = o->GetComponent<Rigidbody>();
    rb->useGravity = false;
    rb->SetVelocity(Vec3(5, 0, 0));
    Steps(1);
    o->SetActive(false);
    o->transform().SetPosition(Vec3(50, 10, 0));
    o->SetActive(true);
    // Checked before a step runs, so the velocity must be dropped by the switch itself. If the
    // speed of 5 had survived, five steps of 0.02 s would take the body to x = 50.5.
    EXPECT_EQ(rb->velocity(), Vec3(0.0f));
    Steps(5);
    EXPECT_FLOAT_EQ(o->transform().position().x, 50.0f);
}

TEST_F(RigidbodyTest, SettingThePositionTeleportsAndKeepsTheVelocity) {
    GameObject* o = Box("Jumper", Vec3(0, 10, 0), Vec3(1), 1.0f);
    auto* rb = o->GetComponent<Rigidbody>();
    rb->useGravity = false;
    rb->SetVelocity(Vec3(1, 0, 0));
    Steps(1);
    rb->SetPosition(Vec3(100, 10, 0));
    // The new position must be readable at once, before a step. The next step then adds 1 * 0.02,
    // which shows that the jump was not taken for motion and the old velocity was kept.
    EXPECT_EQ(rb->position(), Vec3(100, 10, 0));
    Steps(1);
    EXPECT_NEAR(o->transform().position().x, 100.02f, 1e-3f);
    // Moving the transform directly (as a teleport point does) works the same way.
    o->transform().SetPosition(Vec3(-50, 10, 0));
    // Stops the body so that the two steps below show the transform's new position alone, without
    // drift.
    rb->SetVelocity(Vec3(0.0f));
    rb->SetAngularVelocity(Vec3(0.0f));
    Steps(2);
    EXPECT_NEAR(o->transform().position().x, -50.0f, 1e-4f);
}

TEST_F(RigidbodyTest, ChildCollidersBelongToTheBodyAndFallWithIt) {
    // The root has no collider of its own. The one on the child must find the body above it, and
    // as the only shape it also sets the centre of mass, 2 to the side.
    GameObject* root = world.Create("Cart");
    root->transform().SetPosition(Vec3(0, 10, 0));
    auto* rb = root->AddComponent<Rigidbody>();
    GameObject* side = world.Create("Side");
    side->transform().SetParent(&root->transform(), false);
    side->transform().SetLocalPosition(Vec3(2, 0, 0));
    auto* box = side->AddComponent<BoxCollider>();
    Steps(1);
    EXPECT_EQ(box->attachedRigidbody(), rb);
    EXPECT_NEAR(rb->worldCenterOfMass().x, 2.0f, 1e-4f) << "the centre of mass follows the shapes";
    Seconds(0.5f);
    EXPECT_LT(root->transform().position().y, 9.0f);
    EXPECT_NEAR(side->transform().position().x, 2.0f, 1e-3f);
    RaycastHit hit;
    ASSERT_TRUE(Physics::Raycast(Vec3(2, 50, 0), Vec3(0, -1, 0), hit));
    EXPECT_EQ(hit.collider, box);
    EXPECT_EQ(hit.rigidbody(), rb);
    EXPECT_EQ(hit.transform(), &root->transform()) << "a hit names the body's transform";
}

TEST_F(RigidbodyTest, ABodyCarriedByAMovingParentRidesAlong) {
    Ground();
    GameObject* ferry = Box("Ferry", Vec3(0, 0.5f, 0), Vec3(20, 1, 10));
    GameObject* bus = Box("Bus", Vec3(0, 2, 0), Vec3(2, 2, 6), 500.0f);
    Seconds(2.0f);
    // The bus has settled on the deck by now, and passing true keeps its world pose when the
    // parent changes. The ferry has no body and is moved by its transform, 100 times 0.05, so the
    // bus must take over its parent's motion to reach x = 5.
    bus->transform().SetParent(&ferry->transform(), true);
    for (int i = 0; i < 100; ++i) {
        ferry->transform().Translate(Vec3(0.05f, 0, 0), Space::World);
        Steps(1);
    }
    EXPECT_NEAR(ferry->transform().position().x, 5.0f, 1e-4f);
    EXPECT_NEAR(bus->transform().position().x, 5.0f, 0.05f)
        << "the bus stays on its spot of the deck";
    EXPECT_NEAR(bus->transform().position().y, 2.0f, 0.05f);
}

TEST_F(RigidbodyTest, AnUnusableMassIsReportedAndReplaced) {
    GameObject* o = Box("Ghost", Vec3(0, 10, 0), Vec3(1), 1.0f);
    // Box gave the body a usable mass of 1, and this overwrites the field directly, so the bad
    // value has to be noticed when the world steps.
    o->GetComponent<Rigidbody>()->mass = -5.0f;
    Steps(2);
    EXPECT_TRUE(world.Logged("Rigidbody on 'Ghost': mass must be above 0 (got -5)"));
    EXPECT_EQ(world.ErrorCount(), 1) << "reported once, not every step";
    EXPECT_LT(o->transform().position().y, 10.0f) << "the body still simulates";
}

TEST_F(RigidbodyTest, ABodyAddedToAnObjectWithCollidersTakesThemOverAndGivesThemBack) {
    Ground();
    GameObject* o = Box("Block", Vec3(0, 3, 0), Vec3(1));
    Steps(2);
    EXPECT_FLOAT_EQ(o->transform().position().y, 3.0f) << "static without a body";
    // Adding the body must take the existing collider out of the static world, or the block would
    // stay at y = 3.
    auto* rb = o->AddComponent<Rigidbody>();
    Seconds(2.0f);
    EXPECT_NEAR(o->transform().position().y, 0.5f, 0.03f);
    EXPECT_EQ(o->GetComponent<BoxCollider>()->attachedRigidbody(), rb);
    // Switching the body off must hand the collider back as a static one. Ten steps would show a
    // fall from y = 6, and the ray then finds the top at 6.5 with no body attached.
    rb->SetEnabled(false);
    o->transform().SetPosition(Vec3(0, 6, 0));
    Steps(10);
    EXPECT_FLOAT_EQ(o->transform().position().y, 6.0f) << "static again once the body is off";
    RaycastHit hit;
    ASSERT_TRUE(Physics::Raycast(Vec3(0, 20, 0), Vec3(0, -1, 0), hit));
    EXPECT_NEAR(hit.point.y, 6.5f, 1e-3f);
    EXPECT_EQ(hit.rigidbody(), nullptr);
}

}  // namespace
}  // namespace eng::testing
