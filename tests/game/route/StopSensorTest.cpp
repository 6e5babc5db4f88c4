// The bus's stop sensors on real physics: standing in a passenger stop's sign raises the flag and
// lists the passengers; leaving lowers it; goods sites likewise; stops that break the layout are
// reported once and ignored.
#include <gtest/gtest.h>

#include "engine/core/Engine.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/PhysicsSystem.h"
#include "engine/physics/Rigidbody.h"
#include "engine/runtime/Runtime.h"
#include "game/GameTypes.h"
#include "game/route/PenumpangManager.h"
#include "game/route/PickupManager.h"
#include "tests/common/HeadlessWorld.h"

namespace trayek::testing {
namespace {

// Builds stops out of plain objects and moves a bus between them, so that trigger contacts from
// the physics system feed PenumpangManager and PickupManager, which both sit on the bus. MakeStop
// gives a stop's root its sign as first child and its group as second, and returns plain pointers
// to objects that the world keeps. DriveTo sets the bus down at a place and steps a few frames,
// since contacts are reported by physics steps and not by the move itself. The tests then read the
// flags and references from the two managers.
struct Stop {
    eng::GameObject* root = nullptr;
    eng::GameObject* sign = nullptr;
    eng::GameObject* group = nullptr;
    std::vector<eng::GameObject*> passengers;
};

class StopSensorTest : public ::testing::Test {
  protected:
    StopSensorTest() {
        eng::RegisterEngineTypes();
        RegisterGameTypes();
        world.engine().AddSystem(std::make_unique<eng::PhysicsSystem>(world.engine()));
        bus = world.Create("Bus");
        bus->SetTag("Player");
        bus->transform().SetPosition(kAway);
        auto* body = bus->AddComponent<eng::Rigidbody>();
        // Kinematic, so gravity and contacts do not shift the bus; it stays where DriveTo puts it.
        body->isKinematic = true;
        // Centred on the bus, the box reaches 1.25 m to either side and 6 m to front and back. The
        // stops' positions are chosen against these numbers.
        bus->AddComponent<eng::BoxCollider>()->size = eng::Vec3(2.5f, 3.0f, 12.0f);
        stops = bus->AddComponent<PenumpangManager>();
        sites = bus->AddComponent<PickupManager>();
    }

    // A stop root at `at` with its sign (a trigger tagged `tag`) and a group of `count` children.
    Stop MakeStop(const std::string& name, eng::Vec3 at, int count,
                  const std::string& tag = "Penumpang") {
        Stop s;
        s.root = world.Create(name);
        s.root->transform().SetPosition(at);
        // The sign must be created before the group: a stop's group is looked for as the root's
        // second child.
        s.sign = Child(s.root, "Tanda");
        s.sign->SetTag(tag);
        auto* trigger = s.sign->AddComponent<eng::BoxCollider>();
        trigger->isTrigger = true;
        // For a stop at x = -3 the sign spans x from -5 to -1, and the bus at x = 0 reaches to
        // -1.25, so they overlap by 0.25 m. Making either box narrower, or moving the stop
        // outwards, can end the contact.
        trigger->size = eng::Vec3(4.0f, 3.0f, 6.0f);
        s.group = Child(s.root, "Penumpang");
        for (int i = 0; i < count; ++i)
            s.passengers.push_back(Child(s.group, "P" + std::to_string(i + 1)));
        return s;
    }

    eng::GameObject* Child(eng::GameObject* parent, const std::string& name) {
        eng::GameObject* o = world.Create(name);
        // `false` keeps the local pose, so the new object lands on its parent's origin and a sign
        // sits exactly where its stop is.
        o->transform().SetParent(&parent->transform(), false);
        return o;
    }

    void DriveTo(eng::Vec3 at) {
        // The bus jumps and does not travel, so stops between the two places are not touched.
        bus->transform().SetPosition(at);
        world.StepFrames(3);  // a few physics steps
    }

    // The starting place, 540 m from the stops at z = 40, so nothing is in contact before the
    // first DriveTo.
    static inline const eng::Vec3 kAway{0.0f, 1.5f, -500.0f};
    eng::testing::HeadlessWorld world;
    eng::GameObject* bus = nullptr;
    PenumpangManager* stops = nullptr;
    PickupManager* sites = nullptr;
};

TEST_F(StopSensorTest, StandingAtAStopTakesItsSignGroupAndPassengersInChildOrder) {
    Stop s = MakeStop("Halte", eng::Vec3(-3.0f, 1.5f, 40.0f), 3);
    world.StepFrames(2);
    EXPECT_FALSE(stops->Penumpang);

    DriveTo(eng::Vec3(0.0f, 1.5f, 40.0f));
    EXPECT_TRUE(stops->Penumpang);
    EXPECT_EQ(stops->Parent, s.root);
    EXPECT_EQ(stops->Tanda, s.sign);
    EXPECT_EQ(stops->Barang, s.group);
    EXPECT_EQ(stops->passengers(), s.passengers);
    EXPECT_FALSE(sites->Pickup);  // a passenger stop is no goods site

    // The list is rebuilt on every report, so it follows the group.
    eng::GameObject* late = Child(s.group, "P4");
    // The bus has not moved, so the longer list comes from the reports that repeat while it stands
    // in the sign.
    world.StepFrames(2);
    ASSERT_EQ(stops->daftarPenumpang.size(), 4u);
    EXPECT_EQ(stops->daftarPenumpang.back(), late);
    EXPECT_EQ(world.ErrorCount(), 0);
}

TEST_F(StopSensorTest, LeavingTheStopLowersTheFlagAndKeepsTheReferences) {
    Stop s = MakeStop("Halte", eng::Vec3(-3.0f, 1.5f, 40.0f), 2);
    DriveTo(eng::Vec3(0.0f, 1.5f, 40.0f));
    ASSERT_TRUE(stops->Penumpang);

    DriveTo(eng::Vec3(0.0f, 1.5f, 120.0f));
    EXPECT_FALSE(stops->Penumpang);
    // The references outlive the visit. Whether the bus is at a stop now can be read from the flag
    // alone, not from Tanda or Barang being set.
    EXPECT_EQ(stops->Tanda, s.sign);
    EXPECT_EQ(stops->Barang, s.group);
    EXPECT_EQ(stops->passengers(), s.passengers);
}

TEST_F(StopSensorTest, LeavingOneOfTwoStopsClearsTheFlagUntilTheOtherReportsAgain) {
    Stop near = MakeStop("HalteA", eng::Vec3(-3.0f, 1.5f, 40.0f), 1);
    Stop far = MakeStop("HalteB", eng::Vec3(-3.0f, 1.5f, 48.0f), 2);
    // The signs cover z 37 to 43 and 45 to 51, and the bus at 44 covers 38 to 50, so it stands in
    // both.
    DriveTo(eng::Vec3(0.0f, 1.5f, 44.0f));  // the bus touches both signs
    ASSERT_TRUE(stops->Penumpang);

    // Lower the first sign out of reach, as boarding does; run the one step that reports it.
    near.sign->transform().Translate(eng::Vec3(0.0f, -10.0f, 0.0f));
    // One flag serves both stops: leaving the first clears it although the bus still stands in the
    // second, whose next report raises it again. That gap can be as short as one physics step, so
    // frames of one fixed step are run and the flag is read after each. StepFrames(2) could pass
    // over it.
    bool clearedWhileInTheOther = false;
    // Ten steps are the upper bound, so the loop ends even if the flag is never seen lowered.
    for (int step = 0; step < 10 && !clearedWhileInTheOther; ++step) {
        world.engine().Frame(world.engine().time().fixedDeltaTime);
        clearedWhileInTheOther = !stops->Penumpang;
    }
    EXPECT_TRUE(clearedWhileInTheOther);
    world.StepFrames(2);
    EXPECT_TRUE(stops->Penumpang);
    EXPECT_EQ(stops->Tanda, far.sign);
    EXPECT_EQ(stops->Barang, far.group);
    EXPECT_EQ(stops->passengers(), far.passengers);
}

TEST_F(StopSensorTest, AStopWithAnEmptyGroupListsNoPassengers) {
    Stop s = MakeStop("HalteKosong", eng::Vec3(-3.0f, 1.5f, 40.0f), 0);
    stops->daftarPenumpang = {bus};  // left over from an earlier stop
    DriveTo(eng::Vec3(0.0f, 1.5f, 40.0f));
    EXPECT_TRUE(stops->Penumpang);
    EXPECT_EQ(stops->Barang, s.group);
    // The list has to be emptied even when there is nobody to add; otherwise the bus put in above
    // would still be listed as a passenger.
    EXPECT_TRUE(stops->daftarPenumpang.empty());
}

TEST_F(StopSensorTest, TriggersWithOtherTagsChangeNothing) {
    // Same layout and place as a working stop, so the tag is the one thing that can keep the
    // sensors quiet.
    MakeStop("Lampu", eng::Vec3(-3.0f, 1.5f, 40.0f), 2, "Sensor");
    DriveTo(eng::Vec3(0.0f, 1.5f, 40.0f));
    EXPECT_FALSE(stops->Penumpang);
    EXPECT_FALSE(sites->Pickup);
    EXPECT_EQ(stops->Tanda, nullptr);
    EXPECT_EQ(sites->Tanda, nullptr);
}

TEST_F(StopSensorTest, AGoodsSiteTakesItsSignAndGoodsAndLeavingLowersTheFlag) {
    // At x = 3 the sign spans 1 to 5 and meets the bus's other side. MakeStop names the group
    // "Penumpang" here too, so a goods site's group cannot be recognised by its name.
    Stop s = MakeStop("Gudang", eng::Vec3(3.0f, 1.5f, 40.0f), 1, "Pickup");
    DriveTo(eng::Vec3(0.0f, 1.5f, 40.0f));
    EXPECT_TRUE(sites->Pickup);
    EXPECT_EQ(sites->Parent, s.root);
    EXPECT_EQ(sites->Tanda, s.sign);
    EXPECT_EQ(sites->Barang, s.group);
    EXPECT_FALSE(stops->Penumpang);

    DriveTo(eng::Vec3(0.0f, 1.5f, 120.0f));
    EXPECT_FALSE(sites->Pickup);
    EXPECT_EQ(sites->Barang, s.group);
}

TEST_F(StopSensorTest, ASignOutsideTheStopLayoutIsReportedOnceAndIgnored) {
    // A sign with no stop around it, and a stop whose root has no second child.
    eng::GameObject* lone = world.Create("TandaSendiri");
    lone->SetTag("Penumpang");
    lone->transform().SetPosition(eng::Vec3(-3.0f, 1.5f, 40.0f));
    auto* t = lone->AddComponent<eng::BoxCollider>();
    t->isTrigger = true;
    t->size = eng::Vec3(4.0f, 3.0f, 4.0f);
    Stop half = MakeStop("HalteSetengah", eng::Vec3(3.0f, 1.5f, 40.0f), 0, "Pickup");
    // Leaves the root with the sign as its only child. It is done before the bus arrives, so the
    // very first contact meets the broken layout; half.group must not be used after this.
    world.engine().DestroyImmediate(half.group);

    DriveTo(eng::Vec3(0.0f, 1.5f, 40.0f));
    // The bus stays in both signs for twenty more frames, and the contacts go on. Two errors in
    // total therefore means one per sign and not one per report.
    world.StepFrames(20);
    EXPECT_FALSE(stops->Penumpang);
    EXPECT_FALSE(sites->Pickup);
    EXPECT_EQ(stops->Tanda, nullptr);
    ASSERT_EQ(world.ErrorCount(), 2);
    EXPECT_TRUE(world.Logged("sign 'TandaSendiri' (tag \"Penumpang\") has no parent stop object"));
    EXPECT_TRUE(world.Logged("second child"));
}

}  // namespace
}  // namespace trayek::testing
