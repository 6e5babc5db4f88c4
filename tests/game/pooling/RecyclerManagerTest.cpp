// Labelled pools: hand-out and hand-back by label, limits, preallocation one copy per frame,
// last in first out, the notifications and their order, bad labels, and the extension operations.
#include <algorithm>

#include "engine/physics/BoxCollider.h"
#include "game/pooling/RecyclerExtensions.h"
#include "game/traffic/CarAIController.h"
#include "game/traffic/MovePath.h"
#include "tests/game/pooling/PoolFixture.h"

namespace trayek::testing {
namespace {

using eng::Vec3;

// Drives label-keyed object pools through static calls such as Spawn, which need a manager in the
// scene, and through SpawnByLabel on the manager itself. The tests build their pools with
// MakeManager and then read two numbers: StoredCount, the copies waiting inside, and ObjectCount,
// the copies that use up the pool's limit whether stored or handed out. Spawn takes a copy out and
// Recycle puts it back in the pool it belongs to, while StepFrames gives preallocation and delayed
// destruction time to run. PoolWatcher::log is shared by the watchers, so tests empty it just
// before the stretch they check.
TEST_F(PoolTest, LabelsAreFoundWhateverTheirCaseAndUnknownOnesAreReportedInLowerCase) {
    RecyclerManager* m = MakeManager({Pool("Car", MakeTemplate("Sedan"), 4)});
    eng::GameObject* a = RecyclerManager::Spawn("Car", Vec3(1, 0, 0), eng::math::kIdentity);
    eng::GameObject* b = RecyclerManager::Spawn("car", Vec3(2, 0, 0), eng::math::kIdentity);
    ASSERT_TRUE(a && b);
    EXPECT_NE(a, b);
    // Addresses are compared, so GetRecycleBin has to point into the manager's own Pools and not
    // at a copy of the bin.
    EXPECT_EQ(RecyclerManager::GetRecycleBin(a), &m->Pools[0]);
    EXPECT_EQ(RecyclerManager::GetRecycleBin(b), &m->Pools[0]);
    EXPECT_EQ(m->Pools[0].ObjectCount(), 2);

    // The label is lower-cased before the lookup and the message quotes that form, so "TRUCK" is
    // reported as 'truck'. The caller just gets null.
    EXPECT_EQ(m->SpawnByLabel("TRUCK", Vec3(0), eng::math::kIdentity), nullptr);
    EXPECT_TRUE(world.Logged("Trying to get a Pool with label: 'truck' That doesn't exists!"));
    EXPECT_EQ(world.ErrorCount(), 1);
}

TEST_F(PoolTest, PreallocationMakesOneCopyPerFrameAndNeverPassesMaxItems) {
    // The limit is 3 and the preallocation asks for 5. The stored count goes 1 at once, 2 after
    // one frame, 3 after two, and stops there.
    RecyclerManager* m = MakeManager({Pool("Car", MakeTemplate("Sedan"), 3, 5)});
    RecycleBin& pool = m->Pools[0];
    EXPECT_EQ(pool.StoredCount(), 1) << "the first copy is made at once";
    world.StepFrames(1);
    EXPECT_EQ(pool.StoredCount(), 2);
    world.StepFrames(1);
    EXPECT_EQ(pool.StoredCount(), 3);
    // Five more frames are more than the two copies still asked for would need, so a count of 3
    // shows the limit at work and not a preallocation that is still running.
    world.StepFrames(5);
    EXPECT_EQ(pool.StoredCount(), 3);
    EXPECT_EQ(pool.ObjectCount(), 3);
    for (int i = 0; i < 3; ++i) {
        eng::GameObject* car = m->SpawnByLabel("Car", Vec3(0), eng::math::kIdentity);
        ASSERT_TRUE(car);
        EXPECT_TRUE(car->activeSelf());
    }
    EXPECT_EQ(m->SpawnByLabel("Car", Vec3(0), eng::math::kIdentity), nullptr)
        << "all three are out: nothing, silently";
    EXPECT_EQ(pool.ObjectCount(), 3);
    EXPECT_EQ(world.ErrorCount(), 0);
}

TEST_F(PoolTest, APoolWithoutItemsOrWithoutTemplateNeverCreatesAnything) {
    // Two reasons to have nothing to give: "None" has a template but a limit of 0, "Empty" has a
    // limit of 5 but no template. Both ask for two preallocated copies, so the stepped frames
    // would bring out a copy made by mistake.
    RecyclerManager* m =
        MakeManager({Pool("None", MakeTemplate("Sedan"), 0, 2), Pool("Empty", nullptr, 5, 2)});
    world.StepFrames(3);
    for (const char* label : {"None", "Empty"})
        EXPECT_EQ(m->SpawnByLabel(label, Vec3(0), eng::math::kIdentity), nullptr) << label;
    EXPECT_EQ(m->Pools[0].ObjectCount(), 0);
    EXPECT_EQ(m->Pools[1].ObjectCount(), 0);
    // Copies carry the template's name, so one made in spite of the limit would be looked up as
    // "Sedan".
    EXPECT_FALSE(world.Find("Sedan"));
}

TEST_F(PoolTest, HandedBackObjectsAreStoredOnceAndHandedOutLastInFirstOut) {
    RecyclerManager* m = MakeManager({Pool("Car", MakeTemplate("Sedan"), 4)});
    RecycleBin& pool = m->Pools[0];
    eng::GameObject* a = RecyclerManager::Spawn("Car", Vec3(5, 0, 5), eng::math::kIdentity);
    eng::GameObject* b = RecyclerManager::Spawn("Car", Vec3(6, 0, 6), eng::math::kIdentity);
    Recycle(a);
    // Were the same object stored twice, two later hand-outs could give one car to two callers.
    Recycle(a);
    EXPECT_EQ(pool.StoredCount(), 1) << "the second hand-back of the same object does nothing";
    Recycle(b);
    EXPECT_EQ(pool.StoredCount(), 2);
    EXPECT_FALSE(a->activeSelf());
    EXPECT_EQ(a->transform().position(), Vec3(0)) << "stored copies wait at the world origin";
    // `a` was stored first and `b` on top of it, so `b` comes out first and `a` second.
    EXPECT_EQ(RecyclerManager::Spawn("Car", Vec3(0), eng::math::kIdentity), b);
    EXPECT_EQ(RecyclerManager::Spawn("Car", Vec3(0), eng::math::kIdentity), a);
    EXPECT_EQ(pool.ObjectCount(), 2) << "no new copy while stored ones are there";
    // Four hand-outs have taken place but with two objects, so the map must hold two entries and
    // not four.
    EXPECT_EQ(m->InstanceidToPoolid.size(), 2u) << "an object handed out again keeps its entry";
}

TEST_F(PoolTest, HandingOutPlacesAndSwitchesOnBeforeOnSpawnAndHandingBackCallsOnRecycleWhileOn) {
    MakeManager({Pool("Fx", MakeTemplate("Spark", true), 2)});
    // The pool has no preallocation, so no copy exists yet, and what is logged from here on
    // belongs to the hand-out below.
    PoolWatcher::log.clear();
    // The watcher writes down whether the object was on and, for a spawn, where it stood. "spawn
    // on 3,4,5" therefore proves that placing and switching on were done before OnSpawn ran.
    eng::GameObject* fx = RecyclerManager::Spawn("fx", Vec3(3, 4, 5), eng::math::Euler(0, 90, 0));
    ASSERT_TRUE(fx);
    // The copy is made on demand, stored (switched off) and then handed out.
    EXPECT_EQ(PoolWatcher::log, (std::vector<std::string>{"enable", "recycle on", "disable",
                                                          "enable", "spawn on 3,4,5"}));
    EXPECT_NEAR(fx->transform().eulerAngles().y, 90.0f, 1e-3f);
    PoolWatcher::log.clear();
    Recycle(fx);
    // "recycle on" has to come before "disable": the notification goes out while the object is
    // still active, and the switching off follows.
    EXPECT_EQ(PoolWatcher::log, (std::vector<std::string>{"recycle on", "disable"}));
}

TEST_F(PoolTest, EveryPooledPartOnTheRootIsToldNotOnlyTheFirst) {
    // Two components of the same type sit on the root. A lookup that stops at the first match
    // would reach one of them, and the counts below would be 1.
    eng::GameObject* proto = world.Create("Twin");
    proto->AddComponent<PoolWatcher>();
    proto->AddComponent<PoolWatcher>();
    RecyclerManager* m = MakeManager({Pool("Twin", Snapshot(proto), 1)});
    eng::GameObject* twin = m->SpawnByLabel("Twin", Vec3(1, 2, 3), eng::math::kIdentity);
    ASSERT_TRUE(twin);
    PoolWatcher::log.clear();
    Recycle(twin);
    EXPECT_EQ(std::count(PoolWatcher::log.begin(), PoolWatcher::log.end(), "recycle on"), 2);
    PoolWatcher::log.clear();
    // The limit is 1 and the one copy is stored, so this must return the same object. No copy is
    // made here, which leaves just the hand-out's own notifications in the log.
    ASSERT_EQ(m->SpawnByLabel("Twin", Vec3(1, 2, 3), eng::math::kIdentity), twin);
    EXPECT_EQ(std::count(PoolWatcher::log.begin(), PoolWatcher::log.end(), "spawn on 1,2,3"), 2);
}

TEST_F(PoolTest, CopiesAreMadeUnderTheirParentAndTheirCreationPassesThroughTheStack) {
    eng::GameObject* parent = world.Create("CarPool");
    // With the parent at x = 100, a copy placed at the local origin would show up at (100, 0, 0).
    // That is how the check below tells the world origin from the local one.
    parent->transform().SetPosition(Vec3(100, 0, 0));
    RecycleBin bin = Pool("Car", MakeTemplate("Sedan", true), 2, 1);
    bin.PoolParent = &parent->transform();
    // Emptied before MakeManager, because the first preallocated copy is made during that call and
    // its notifications are the ones checked.
    PoolWatcher::log.clear();
    RecyclerManager* m = MakeManager({bin});
    ASSERT_EQ(parent->transform().childCount(), 1);
    eng::GameObject& copy = parent->transform().GetChild(0)->gameObject();
    EXPECT_EQ(copy.transform().position(), Vec3(0)) << "made at the world origin";
    EXPECT_FALSE(copy.activeSelf());
    EXPECT_EQ(PoolWatcher::log, (std::vector<std::string>{"enable", "recycle on", "disable"}));

    // A parent that has gone leaves later copies at the top of the scene.
    engine().DestroyImmediate(parent);
    // The stored copy was a child of the parent and went with it, so the pool must make a new one
    // here and must not use the parent that is gone.
    eng::GameObject* a = m->SpawnByLabel("Car", Vec3(0), eng::math::kIdentity);
    ASSERT_TRUE(a);
    EXPECT_EQ(a->transform().parent(), nullptr);
    EXPECT_EQ(m->Pools[0].ObjectCount(), 1)
        << "the copy destroyed with its parent no longer counts";
}

TEST_F(PoolTest, EmptyAndDuplicateLabelsAreReportedAndTheirPoolsIgnored) {
    auto sedan = MakeTemplate("Sedan");
    // "Bus" and "BUS" are the same label once lower-cased. The first pool keeps it and index 0 is
    // what the map stores; the duplicate warning quotes the label as it was written, "BUS".
    RecyclerManager* m =
        MakeManager({Pool("Bus", sedan, 2, 1), Pool("", sedan, 2, 1), Pool("BUS", sedan, 2, 1)});
    EXPECT_TRUE(world.Logged(
        "[RecyclerManager] Empty label detected, please specify a label for your Pools"));
    EXPECT_TRUE(world.Logged(
        "[RecyclerManager] Duplicated label detected (BUS). Please provide diferent label names in "
        "your pools, duplicated pool will be ignored."));
    EXPECT_EQ(world.log().Count(eng::LogLevel::Warning), 2);
    EXPECT_EQ(m->NameToPoolId.size(), 1u);
    EXPECT_EQ(m->NameToPoolId.at("bus"), 0);
    world.StepFrames(2);
    EXPECT_EQ(m->Pools[0].StoredCount(), 1);
    EXPECT_EQ(m->Pools[1].ObjectCount(), 0) << "ignored pools preallocate nothing";
    EXPECT_EQ(m->Pools[2].ObjectCount(), 0);
    // The three pools share one template, so the object alone could not tell which pool it came
    // from. The address of its bin does.
    EXPECT_EQ(RecyclerManager::GetRecycleBin(m->SpawnByLabel("bUs", Vec3(0), eng::math::kIdentity)),
              &m->Pools[0]);
}

TEST_F(PoolTest, ObjectsNoPoolHandedOutAndHandBacksIntoAFullPoolAreLeftAsTheyAre) {
    RecyclerManager* m = MakeManager({Pool("Car", MakeTemplate("Sedan"), 2)});
    eng::GameObject* stranger = world.Create("Stranger");
    // Away from the origin on purpose: a hand-back that wrongly stored the object would move it to
    // (0, 0, 0) and switch it off.
    stranger->transform().SetPosition(Vec3(7, 0, 7));
    Recycle(stranger);
    EXPECT_TRUE(stranger->activeSelf());
    EXPECT_EQ(stranger->transform().position(), Vec3(7, 0, 7));
    EXPECT_FALSE(IsOnPool(stranger));
    EXPECT_EQ(RecyclerManager::GetRecycleBin(stranger), nullptr);

    eng::GameObject* a = RecyclerManager::Spawn("Car", Vec3(0), eng::math::kIdentity);
    eng::GameObject* b = RecyclerManager::Spawn("Car", Vec3(0), eng::math::kIdentity);
    // IsOnPool asks whether an object belongs to a pool, not whether it is stored now. It is true
    // here for a copy that is out and again below for one that is back.
    EXPECT_TRUE(IsOnPool(a));
    Recycle(a);
    Recycle(b);
    ASSERT_EQ(m->Pools[0].StoredCount(), 2);
    // Called on the bin itself, so the manager's search for the owning pool is not involved. With
    // 2 of 2 places taken, the bin has to refuse the object on its own.
    m->Pools[0].Recycle(stranger);  // the pool already holds MaxItems copies
    EXPECT_TRUE(stranger->activeSelf());
    EXPECT_EQ(m->Pools[0].StoredCount(), 2);
    EXPECT_TRUE(IsOnPool(a)) << "stored copies still belong to their pool";
}

TEST_F(PoolTest, ClearingAPoolForgetsItsCopiesAndDestroysThemOnlyWhenAsked) {
    RecyclerManager* m = MakeManager(
        {Pool("Keep", MakeTemplate("Sedan"), 3, 3), Pool("Drop", MakeTemplate("Van"), 3, 3)});
    world.StepFrames(3);
    ASSERT_EQ(m->Pools[0].StoredCount(), 3);
    // `false` drops the references but leaves the objects alive and counted. "Keep" thus stays at
    // 3 of 3 and can hand out nothing more, while "Drop" falls to 0 and has its whole limit free
    // again.
    m->Pools[0].ClearRecycleBin(false);
    m->Pools[1].ClearRecycleBin(true);
    EXPECT_EQ(m->Pools[0].StoredCount(), 0);
    EXPECT_EQ(m->Pools[0].ObjectCount(), 3) << "forgotten copies still count as created";
    EXPECT_EQ(m->SpawnByLabel("Keep", Vec3(0), eng::math::kIdentity), nullptr);
    EXPECT_EQ(m->Pools[1].ObjectCount(), 0);
    // A frame passes before the scene is searched, so that destroyed objects have left the
    // engine's list.
    world.StepFrames(1);
    int vans = 0, sedans = 0;
    // The pool no longer knows the forgotten copies, so they are counted by name in the engine's
    // own list. Exactly three sedans also shows that the refused hand-out above made no fourth.
    for (const auto& o : engine().objects()) {
        vans += o->name() == "Van" ? 1 : 0;
        sedans += o->name() == "Sedan" ? 1 : 0;
    }
    EXPECT_EQ(vans, 0);
    EXPECT_EQ(sedans, 3);
    EXPECT_TRUE(m->SpawnByLabel("Drop", Vec3(0), eng::math::kIdentity)) << "room for new copies";
}

TEST_F(PoolTest, AStoredCopyDestroyedBehindThePoolsBackIsReplacedNotHandedOut) {
    RecyclerManager* m = MakeManager({Pool("Car", MakeTemplate("Sedan"), 1, 1)});
    ASSERT_EQ(m->Pools[0].StoredCount(), 1);
    // The copy has not been handed out, so no caller holds a pointer to it; it is picked out of
    // the engine's list by name.
    eng::GameObject* stored = nullptr;
    for (const auto& o : engine().objects())
        if (o->name() == "Sedan") stored = o.get();
    ASSERT_TRUE(stored);
    engine().DestroyImmediate(stored);
    // With a limit of 1, a new copy is possible only if the destroyed one has stopped counting.
    // Otherwise this would return null.
    eng::GameObject* fresh = m->SpawnByLabel("Car", Vec3(1, 0, 1), eng::math::kIdentity);
    ASSERT_TRUE(fresh);
    EXPECT_TRUE(fresh->activeSelf());
    EXPECT_EQ(m->Pools[0].ObjectCount(), 1);
}

TEST_F(PoolTest, WithoutAManagerEveryAccessReportsItAndNothingHappens) {
    eng::GameObject* car = world.Create("Car");
    EXPECT_EQ(RecyclerManager::Instance(), nullptr);
    EXPECT_EQ(RecyclerManager::Spawn("Car", Vec3(0), eng::math::kIdentity), nullptr);
    Recycle(car);
    EXPECT_FALSE(IsOnPool(car));
    EXPECT_TRUE(car->activeSelf());
    // One error for each access: Instance, Spawn, Recycle and IsOnPool.
    EXPECT_EQ(world.ErrorCount(), 4);
    for (const std::string& e : world.Errors())
        EXPECT_EQ(e, "No RecyclerManager instance found in the scene");

    // A manager made later is found and cached; once it is gone the next one is found.
    RecyclerManager* first = MakeManager({Pool("Car", MakeTemplate("Sedan"), 1)});
    EXPECT_EQ(RecyclerManager::Instance(), first);
    eng::Destroy(&first->gameObject());
    // The destruction takes effect during this frame. Instance must then let go of the cached
    // first manager and find the second.
    world.StepFrames(1);
    RecyclerManager* second = MakeManager({});
    EXPECT_EQ(RecyclerManager::Instance(), second);
}

TEST_F(PoolTest, HandingBackRemovesTheLaneRecordAndDriverSoTheNextHandOutStartsAfresh) {
    eng::GameObject* proto = world.Create("Sedan");
    auto* box = proto->AddComponent<eng::BoxCollider>();
    box->size = Vec3(1.8f, 1.4f, 4.2f);
    proto->AddComponent<pkg::CarMotor>();
    // A limit of 1 forces the next hand-out to reuse this very car, with whatever the hand-back
    // left on it.
    RecyclerManager* m = MakeManager({Pool("Car", Snapshot(proto), 1)});

    eng::GameObject* car = m->SpawnByLabel("Car", Vec3(0, 0.5f, 0), eng::math::kIdentity);
    ASSERT_TRUE(car);
    // The lane record goes on before the driver, because the driver takes its movePath from its
    // own object without being given one.
    MovePath* oldPath = car->AddComponent<MovePath>();
    CarAIController* oldDriver = car->AddComponent<CarAIController>();
    EXPECT_EQ(oldDriver->movePath, oldPath);
    Recycle(car);
    EXPECT_FALSE(oldDriver->enabled());
    // Handed out again in the same frame, before the old parts are gone: only the new ones run.
    ASSERT_EQ(m->SpawnByLabel("Car", Vec3(0, 0.5f, 0), eng::math::kIdentity), car);
    // Switching the car on again must not wake the old driver, which stays attached until the
    // frame ends.
    EXPECT_FALSE(oldDriver->enabledRuntime());
    MovePath* newPath = car->AddComponent<MovePath>();
    CarAIController* newDriver = car->AddComponent<CarAIController>();
    // Both lane records are attached at this moment, so the new driver has to pick the new one and
    // not the first it comes across.
    EXPECT_EQ(newDriver->movePath, newPath);
    // The frame completes the removal begun by the hand-back; afterwards one record and one driver
    // are left, both new.
    world.StepFrames(1);
    EXPECT_EQ(car->GetComponents<MovePath>(), std::vector<MovePath*>{newPath});
    EXPECT_EQ(car->GetComponents<CarAIController>(), std::vector<CarAIController*>{newDriver});
    EXPECT_EQ(car->GetComponents<pkg::CarMotor>().size(), 1u) << "the car's own parts stay";
}

}  // namespace
}  // namespace trayek::testing
