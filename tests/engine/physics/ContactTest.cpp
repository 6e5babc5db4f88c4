// Trigger and collision callbacks: enter, stay on every step, exit when moved away, switched off
// or destroyed, delivered to the components of both objects.
#include "tests/engine/physics/PhysicsFixture.h"

namespace eng::testing {
namespace {

// Checks that contacts are reported to both objects, at the right step and the right number of
// times. The fixture puts a static trigger zone of 4 m at the origin and a weightless 1 m body 10
// m away, each with a recorder for its callbacks. A test moves or switches one of them, runs fixed
// steps and reads the recorded text; a move is noticed at the next step, while switching a
// collider off can report at once. A parameterised suite repeats the exit check for several ways
// of vanishing. The collision tests use solid boxes that fall under gravity.
class TriggerTest : public PhysicsTest {
  protected:
    TriggerTest() {
        zone = Box("Zone", Vec3(0, 0, 0), Vec3(4), 0.0f, true);
        zoneLog = zone->AddComponent<ContactRecorder>();
        visitor = Box("Visitor", Vec3(10, 0, 0), Vec3(1), 1.0f);
        visitor->GetComponent<Rigidbody>()->useGravity = false;
        visitorLog = visitor->AddComponent<ContactRecorder>();
        // Lets the world settle with the two apart, so the tests start with empty logs.
        Steps(2);
    }
    void MoveVisitor(const Vec3& p) { visitor->transform().SetPosition(p); }

    GameObject* zone;
    GameObject* visitor;
    ContactRecorder* zoneLog;
    ContactRecorder* visitorLog;
};

TEST_F(TriggerTest, ReportsEnterThenStayOnEveryStepThenExitWhenMovedOut) {
    EXPECT_TRUE(zoneLog->events.empty());
    MoveVisitor(Vec3(0, 0, 0));
    Steps(1);
    // The step that finds the overlap reports enter and the first stay together, hence ten stays
    // after nine more steps.
    EXPECT_EQ(zoneLog->events, (std::vector<std::string>{"enter Visitor", "stay Visitor"}));
    EXPECT_EQ(visitorLog->events, (std::vector<std::string>{"enter Zone", "stay Zone"}));
    Steps(9);
    EXPECT_EQ(zoneLog->Count("stay", "Visitor"), 10) << "one stay per physics step";
    EXPECT_EQ(zoneLog->Count("enter"), 1);
    MoveVisitor(Vec3(10, 0, 0));
    Steps(1);
    EXPECT_EQ(zoneLog->events.back(), "exit Visitor");
    EXPECT_EQ(visitorLog->events.back(), "exit Zone");
    Steps(5);
    EXPECT_EQ(zoneLog->Count("exit"), 1);
    EXPECT_EQ(zoneLog->Count("stay"), 10) << "nothing more once it has left";
}

TEST_F(TriggerTest, ABodyMovingThroughByItsOwnVelocityEntersAndLeaves) {
    visitor->GetComponent<Rigidbody>()->SetVelocity(Vec3(-10, 0, 0));
    // The boxes touch while their centres are within 2.5 m on x. From x = 10 at 10 m/s that lasts
    // from 0.75 s to 1.25 s, so 2 s cover the whole passage.
    Seconds(2.0f);
    EXPECT_EQ(zoneLog->Count("enter"), 1);
    EXPECT_EQ(zoneLog->Count("exit"), 1);
    // 5 m of overlap (4 m zone + 1 m box) at 10 m/s: 25 steps of 0.02 s, give or take one.
    EXPECT_NEAR(zoneLog->Count("stay"), 25, 1);
}

struct SwitchOff {
    const char* name;
    // A plain function pointer suffices because the lambdas below capture nothing.
    void (*act)(GameObject& visitor);
    int staysBeforeGone;  // destruction waits for the end of the frame, after that frame's step
};

// GoogleTest finds this overload by argument type and prints the name instead of the raw bytes of
// the struct.
void PrintTo(const SwitchOff& c, std::ostream* os) {
    *os << c.name;
}

class TriggerSwitchOffTest : public TriggerTest, public ::testing::WithParamInterface<SwitchOff> {};

TEST_P(TriggerSwitchOffTest, TheOtherSideGetsAnExit) {
    MoveVisitor(Vec3(0, 0, 0));
    Steps(3);
    // Three steps give three stays; the final check counts on from this number.
    ASSERT_EQ(zoneLog->Count("stay"), 3);
    GetParam().act(*visitor);
    Steps(3);
    EXPECT_EQ(zoneLog->Count("exit", "Visitor"), 1);
    EXPECT_EQ(zoneLog->Count("stay"), 3 + GetParam().staysBeforeGone) << "no stay once it is gone";
}

// The last lambda turns each name into the test's suffix, so names must be unique and made of
// letters, digits or underscores.
INSTANTIATE_TEST_SUITE_P(
    Ways, TriggerSwitchOffTest,
    ::testing::Values(
        SwitchOff{"Deactivated", [](GameObject& o) { o.SetActive(false); }, 0},
        SwitchOff{"ColliderDisabled",
                  [](GameObject& o) { o.GetComponent<BoxCollider>()->SetEnabled(false); }, 0},
        SwitchOff{"Destroyed", [](GameObject& o) { Destroy(&o); }, 1},
        SwitchOff{"ParentDeactivated",
                  [](GameObject& o) {
                      GameObject* parent = o.engine().CreateObject("Holder");
                      // Keeping the world pose leaves the visitor inside the zone, so the exit
                      // comes from the deactivation and not from a move.
                      o.transform().SetParent(&parent->transform(), true);
                      parent->SetActive(false);
                  },
                  0}),
    [](const auto& param) { return std::string(param.param.name); });

TEST_F(TriggerTest, SwitchingTheTriggerItselfOffTellsTheVisitor) {
    MoveVisitor(Vec3(0, 0, 0));
    Steps(2);
    zone->GetComponent<BoxCollider>()->SetEnabled(false);
    // No step has run since the collider was switched off, so the exit is delivered within
    // SetEnabled itself.
    EXPECT_EQ(visitorLog->Count("exit", "Zone"), 1);
    EXPECT_EQ(zoneLog->Count("exit", "Visitor"), 1)
        << "the zone object is still active: it hears it too";
    zone->GetComponent<BoxCollider>()->SetEnabled(true);
    Steps(1);
    EXPECT_EQ(visitorLog->Count("enter", "Zone"), 2) << "switched on again, it is entered again";
}

TEST_F(TriggerTest, ADestroyedVisitorLeavesBeforeItIsGone) {
    MoveVisitor(Vec3(0, 0, 0));
    Steps(2);
    std::string seen;
    // A local component reads the name and tag during the callback itself, since the visitor is
    // gone once the step's frame has ended.
    struct Reader : Component {
        std::string* out = nullptr;
        void OnTriggerExit(Collider& other) override {
            *out = other.gameObject().name() + "/" + other.gameObject().tag();
        }
    };
    zone->AddComponent<Reader>()->out = &seen;
    visitor->SetTag("Car");
    Destroy(visitor);
    Steps(1);
    EXPECT_EQ(seen, "Visitor/Car") << "the leaving collider can still be read in the exit";
}

TEST_F(TriggerTest, ATriggerOnAChildOfABodyMovesWithItAndTellsTheBodysObject) {
    GameObject* bus = Box("Bus", Vec3(30, 0, 0), Vec3(2, 2, 6), 1000.0f);
    bus->GetComponent<Rigidbody>()->useGravity = false;
    auto* busLog = bus->AddComponent<ContactRecorder>();
    GameObject* sensor = world.Create("Sensor");
    sensor->transform().SetParent(&bus->transform(), false);
    // The sensor has no body of its own and rides 10 m ahead of the bus.
    sensor->transform().SetLocalPosition(Vec3(0, 0, 10));
    sensor->AddComponent<BoxCollider>()->isTrigger = true;
    auto* sensorLog = sensor->AddComponent<ContactRecorder>();
    Box("Stop", Vec3(0, 0, 40), Vec3(1), 0.0f, true);
    Steps(1);
    // Puts the sensor at z = 40, right on the stop, while the solid box of the bus reaches just
    // from 27 to 33 and stays clear of it.
    bus->GetComponent<Rigidbody>()->SetPosition(Vec3(0, 0, 30));
    Steps(1);
    EXPECT_EQ(sensorLog->Count("enter", "Stop"), 1)
        << "trigger meets trigger when one of them rides a body";
    EXPECT_EQ(busLog->Count("enter", "Stop"), 1) << "the body's object hears its child's trigger";
    EXPECT_EQ(busLog->Count("stay", "Stop"), 1);
    bus->GetComponent<Rigidbody>()->SetVelocity(Vec3(0, 0, 20));
    // In 0.5 s the bus covers about 10 m. The sensor is then near z = 50 and has left, and the
    // bus's box, from about 37 to 43, overlaps the stop.
    Seconds(0.5f);
    EXPECT_EQ(busLog->Count("exit", "Stop"), 1);
    // Driving on, the bus's own solid box passes the stop as well: one more visit, by that box.
    EXPECT_EQ(busLog->Count("enter", "Stop"), 2);
}

TEST_F(TriggerTest, IgnoredLayerPairsRaiseNothing) {
    visitor->SetLayer(9);
    zone->SetLayer(10);
    Physics::IgnoreLayerCollision(9, 10);
    // The pair is asked for in reverse order to show that the setting holds both ways.
    EXPECT_TRUE(Physics::GetIgnoreLayerCollision(10, 9));
    MoveVisitor(Vec3(0, 0, 0));
    Steps(3);
    EXPECT_TRUE(zoneLog->events.empty());
    Physics::IgnoreLayerCollision(9, 10, false);
    // The visitor has not moved: lifting the rule is enough for an overlap that already exists to
    // be entered at the next step.
    Steps(1);
    EXPECT_EQ(zoneLog->Count("enter"), 1);
}

TEST_F(TriggerTest, AStayingVisitorKeepsReportingWhileItSleeps) {
    Ground();
    // With its centre at half its height the crate starts resting on the ground, so it can come to
    // rest and fall asleep.
    GameObject* crate = Box("Crate", Vec3(20, 0.5f, 0), Vec3(1), 5.0f);
    GameObject* pad = Box("Pad", Vec3(20, 0.5f, 0), Vec3(3), 0.0f, true);
    auto* padLog = pad->AddComponent<ContactRecorder>();
    Seconds(4.0f);
    // Asserted, because without a sleeping body the counts below would not show what they are
    // meant to.
    ASSERT_TRUE(crate->GetComponent<Rigidbody>()->IsSleeping());
    int before = padLog->Count("stay");
    Steps(10);
    EXPECT_EQ(padLog->Count("stay"), before + 10);
    EXPECT_EQ(padLog->Count("exit"), 0);
}

class CollisionTest : public PhysicsTest {};

TEST_F(CollisionTest, ALandingBoxHitsTouchesAndPartsWithBothSidesTold) {
    GameObject* ground = Ground();
    auto* groundLog = ground->AddComponent<ContactRecorder>();
    GameObject* box = Box("Crate", Vec3(0, 3, 0), Vec3(1), 2.0f);
    auto* boxLog = box->AddComponent<ContactRecorder>();
    Seconds(2.0f);
    // An assert, since front() below needs at least one recorded collision.
    ASSERT_EQ(boxLog->Count("hit", "Ground"), 1);
    EXPECT_EQ(groundLog->Count("hit", "Crate"), 1);
    EXPECT_GT(boxLog->Count("touch", "Ground"), 20);
    // A reference into the recorder's vector: further steps may append to it and move its
    // elements, so it must not be read after the Steps call below.
    const Collision& first = boxLog->collisions.front();
    EXPECT_EQ(first.thisCollider, box->GetComponent<BoxCollider>());
    EXPECT_EQ(first.collider, ground->GetComponent<BoxCollider>());
    EXPECT_EQ(first.rigidbody, nullptr) << "the ground is static";
    ASSERT_GT(first.contactCount(), 0);
    EXPECT_NEAR(first.contacts[0].normal.y, 1.0f, 1e-3f)
        << "for the box the normal points up, away from the ground";
    // The velocity is that of the other side relative to the box, hence positive for a falling
    // box. Its bottom drops 2.5 m, which under a gravity of about 9.8 m/s² ends near 7 m/s.
    EXPECT_GT(first.relativeVelocity.y, 5.0f) << "the ground comes up at the falling box";
    EXPECT_GT(first.impulse.y, 0.0f);
    const Collision& seenByGround = groundLog->collisions.front();
    EXPECT_NEAR(seenByGround.contacts[0].normal.y, -1.0f, 1e-3f);
    EXPECT_EQ(seenByGround.rigidbody, box->GetComponent<Rigidbody>());

    box->GetComponent<Rigidbody>()->SetPosition(Vec3(0, 5, 0));
    Steps(2);
    EXPECT_EQ(boxLog->Count("part", "Ground"), 1);
    EXPECT_EQ(groundLog->Count("part", "Crate"), 1);
}

TEST_F(CollisionTest, CollidersOnIgnoredLayersPassThrough) {
    GameObject* ground = Ground();
    ground->SetLayer(12);
    GameObject* ghost = Box("Ghost", Vec3(0, 2, 0), Vec3(1), 1.0f);
    ghost->SetLayer(13);
    GameObject* solid = Box("Solid", Vec3(5, 2, 0), Vec3(1), 1.0f);
    Physics::IgnoreLayerCollision(12, 13);
    Seconds(1.5f);
    // The slab is 1 m thick and ends at y = -1, so a centre below -2 means that the box has passed
    // right through.
    EXPECT_LT(ghost->transform().position().y, -2.0f);
    // The second box, on a layer that is not ignored, shows that the ground still holds others: it
    // rests at half its height.
    EXPECT_NEAR(solid->transform().position().y, 0.5f, 0.05f);
}

}  // namespace
}  // namespace eng::testing
