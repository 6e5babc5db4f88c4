// Templates and copies: placement, remapped references, copies of live hierarchies, templates
// found by name, and bad templates.
#include <gtest/gtest.h>

#include "engine/scene/SceneDocument.h"
#include "engine/scene/Template.h"
#include "tests/common/HeadlessWorld.h"
#include "tests/engine/scene/SceneTestTypes.h"

using namespace eng;
using namespace scenetest;
using nlohmann::json;

namespace {

/// Makes a copy of its template as it wakes, like a spawner set up in a scene file.
class Spawner : public Component {
  public:
    // Set from the scene file by template name, through the field registered in SetUp.
    std::shared_ptr<Template> prefab;
    GameObject* made = nullptr;
    // Runs while the scene is still waking its objects, so Instantiate has to work in the middle
    // of a load.
    void Awake() override {
        // Without a template nothing is made and the pointer stays null.
        if (prefab) made = Instantiate(*prefab, {0.0f, 0.0f, 7.0f}, math::kIdentity);
    }
};

// A chain of Bus, Door and Wheel with three Counted components in all. Objects and components
// share one set of ids: 1, 3 and 5 are objects, 2, 4 and 6 components. A reference may name the
// object instead of the component, as "pivot" does with 5 and "watched" with 3. The root's
// position of (100, 0, 0) differs from every position the tests pass in, so using it by mistake
// shows.
const char* kBus = R"({"format": 1, "name": "Bus", "objects": [
    {"id": 1, "name": "Bus", "tag": "Player", "position": [100, 0, 0],
     "components": [{"type": "Kinds", "id": 2, "fields": {
        "target": 3, "pivot": 5, "probe": 4, "watched": 3, "targets": [3, 5], "probes": [4, 6],
        "stops": [{"label": "Pintu", "marker": 3}]}}]},
    {"id": 3, "name": "Door", "parent": 1, "position": [1, 0, 2],
     "components": [{"type": "Probe", "id": 4, "fields": {"value": 9}}]},
    {"id": 5, "name": "Wheel", "parent": 3, "position": [0, -1, 0], "components": [{"type": "Probe", "id": 6}]}]})";

// Compares each axis on its own. Floats near 2000 lie about 0.00012 apart, so for values that
// large this tolerance accepts only the exact number.
void ExpectNear(const Vec3& a, const Vec3& b) {
    EXPECT_NEAR(a.x, b.x, 1e-4f);
    EXPECT_NEAR(a.y, b.y, 1e-4f);
    EXPECT_NEAR(a.z, b.z, 1e-4f);
}

class TemplateTest : public eng::testing::HeadlessWorldTest {
  protected:
    void SetUp() override {
        RegisterTypes();
        // SetUp runs before every test, but a type's record table grows with each registration, so
        // this one may happen only once per process.
        static bool once = false;
        if (!once) {
            once = true;
            Reflect<Spawner>("Spawner").Field("prefab", &Spawner::prefab);
        }
        Counters::Reset();
        bus = Template::FromJson(json::parse(kBus), "Bus.json");
        // A fatal failure in SetUp keeps the test body from running, so the tests may use the
        // template without checking it.
        ASSERT_TRUE(bus);
    }

    // Every reference of a copy's Kinds points into that copy.
    void ExpectReferencesInside(GameObject* root) {
        Kinds* k = root->GetComponent<Kinds>();
        // A failed ASSERT leaves only this helper, not the test that called it; the caller goes on
        // with its next line.
        ASSERT_TRUE(k);
        // The expected objects are looked up by path below the given root, so a pointer into
        // another copy or into the source fails the comparisons.
        Transform* door = root->transform().Find("Door");
        Transform* wheel = root->transform().Find("Door/Wheel");
        ASSERT_TRUE(door && wheel);
        EXPECT_EQ(k->target, &door->gameObject());
        EXPECT_EQ(k->pivot, wheel);
        EXPECT_EQ(k->probe, door->gameObject().GetComponent<Probe>());
        // The file gives the door's object id for this field, so the Probe has to be found on that
        // object.
        EXPECT_EQ(k->watched.get(), k->probe);
        EXPECT_EQ(k->targets,
                  (std::vector<GameObject*>{&door->gameObject(), &wheel->gameObject()}));
        EXPECT_EQ(k->probes,
                  (std::vector<Probe*>{k->probe, wheel->gameObject().GetComponent<Probe>()}));
        ASSERT_EQ(k->stops.size(), 1u);
        // The marker sits in a struct inside a list, so remapping has to go down into nested
        // records and not just the component's own fields.
        EXPECT_EQ(k->stops[0].marker, &door->gameObject());
    }

    // Parsed afresh for each test and then shared by all the copies that test makes.
    std::shared_ptr<Template> bus;
};

TEST_F(TemplateTest, CopiesTakeThePositionAndRotationAndTheirReferencesAreRemapped) {
    const Quat yaw90 = math::Euler(0.0f, 90.0f, 0.0f);
    GameObject* a = Instantiate(*bus, {10.0f, 0.0f, 5.0f}, yaw90);
    ASSERT_TRUE(a);
    // One Kinds and two Probes wake for each copy.
    EXPECT_EQ(Counters::awake, 3);  // woken before Instantiate returned
    // Only Kinds counts this, and only when its target or probe is set as Awake runs. So
    // references must be filled in before any component wakes.
    EXPECT_EQ(Counters::awakeWithReference, 1);
    // Start waits for the next frame, unlike Awake.
    EXPECT_EQ(Counters::start, 0);
    GameObject* b = Instantiate(*bus, {-4.0f, 1.0f, 0.0f}, math::kIdentity);
    ASSERT_TRUE(b);
    ASSERT_NE(a, b);

    ExpectNear(a->transform().position(),
               {10.0f, 0.0f, 5.0f});  // the file's own position is not used
    EXPECT_NEAR(math::Angle(a->transform().rotation(), yaw90), 0.0f, 1e-3f);
    // Yaw 90 turns local forward to +x and local right to -z: (1, 0, 2) lands at (2, 0, -1).
    ExpectNear(a->transform().Find("Door")->position(), {12.0f, 0.0f, 4.0f});
    // The wheel hangs one unit straight below the door, and a turn about the vertical axis leaves
    // that offset alone.
    ExpectNear(a->transform().Find("Door/Wheel")->position(), {12.0f, -1.0f, 4.0f});
    // Without rotation the door's offset is simply added: (-4, 1, 0) plus (1, 0, 2).
    ExpectNear(b->transform().Find("Door")->position(), {-3.0f, 1.0f, 2.0f});

    ExpectReferencesInside(a);
    ExpectReferencesInside(b);
    EXPECT_EQ(a->tag(), "Player");
    EXPECT_EQ(a->transform().Find("Door")->gameObject().GetComponent<Probe>()->value, 9);
    EXPECT_EQ(a->scene(), world.engine().activeScene());
    world.StepFrames(1);
    // Two copies with three Counted components each, all started in the first frame.
    EXPECT_EQ(Counters::start, 6);
    EXPECT_EQ(world.ErrorCount(), 0);
}

TEST_F(TemplateTest, CopiesUnderAParentJoinItsScene) {
    world.scenes().RegisterBuilder("Tile",
                                   [](Scene& s) { GameObject::Create("SensorManager", &s); });
    // Loaded additively, so the tile is not the active scene. A copy found in it can only have got
    // there through its parent.
    Scene* tile = world.scenes().LoadNow("Tile", LoadSceneMode::Additive);
    ASSERT_TRUE(tile);
    GameObject* holder = world.Find("SensorManager");
    // The parent is moved off the origin so that local and world positions differ in the checks
    // below.
    holder->transform().SetPosition({0.0f, 10.0f, 0.0f});

    GameObject* placed =
        Instantiate(*bus, {150.0f, 10.0f, 2000.0f}, math::Euler(0, 90, 0), &holder->transform());
    ASSERT_TRUE(placed);
    EXPECT_EQ(placed->transform().parent(), &holder->transform());
    EXPECT_EQ(placed->scene(), tile);
    // The position passed in is a world position. With the holder at height 10, the copy's local
    // height has to come out as 0.
    ExpectNear(placed->transform().position(), {150.0f, 10.0f, 2000.0f});

    GameObject* local = Instantiate(*bus, &holder->transform());  // keeps the file's pose, locally
    ASSERT_TRUE(local);
    ExpectNear(local->transform().localPosition(), {100.0f, 0.0f, 0.0f});
    // The file's (100, 0, 0) is taken relative to the holder at (0, 10, 0).
    ExpectNear(local->transform().position(), {100.0f, 10.0f, 0.0f});
    ExpectReferencesInside(local);
}

TEST_F(TemplateTest, ACopyOfALiveHierarchyRemapsInternalReferencesAndKeepsExternalOnes) {
    GameObject* spawner = world.Create("Spawner");
    // This Probe lies outside the hierarchy being copied, so references to it must still point to
    // it afterwards.
    Probe* outside = spawner->AddComponent<Probe>();
    GameObject* lane = world.Create("Lane");
    lane->transform().SetPosition({0.0f, 0.0f, 50.0f});
    // The half turn makes the car's local and world positions differ: local z of 3 ends up at 50 -
    // 3 = 47.
    lane->transform().SetRotation(math::Euler(0, 180, 0));
    GameObject* car = world.Create("Car");
    car->transform().SetParent(&lane->transform(), false);
    car->transform().SetLocalPosition({0.0f, 0.0f, 3.0f});
    GameObject* body = world.Create("Body");
    body->transform().SetParent(&car->transform(), false);
    Kinds* k = car->AddComponent<Kinds>();
    k->target = body;
    k->probe = outside;
    // Mixes an inner and an outer reference in one list, so each entry has to be decided by
    // itself.
    k->targets = {body, spawner};
    k->count = 5;  // runtime state is copied too

    GameObject* clone = Instantiate(car);
    ASSERT_TRUE(clone);
    ASSERT_NE(clone, car);
    // The copy does not inherit the lane as its parent, so it has to take over the car's world
    // pose to stand in the same place.
    EXPECT_EQ(clone->transform().parent(), nullptr);
    ExpectNear(clone->transform().position(), car->transform().position());  // (0, 0, 47)
    Kinds* ck = clone->GetComponent<Kinds>();
    ASSERT_TRUE(ck);
    GameObject* cloneBody = &clone->transform().Find("Body")->gameObject();
    EXPECT_EQ(ck->target, cloneBody);
    EXPECT_NE(ck->target, body);
    EXPECT_EQ(ck->probe, outside);
    EXPECT_EQ(ck->targets, (std::vector<GameObject*>{cloneBody, spawner}));
    EXPECT_EQ(ck->count, 5);
    EXPECT_EQ(k->target, body);  // the original is untouched

    GameObject* placed = Instantiate(car, {1.0f, 2.0f, 3.0f}, math::kIdentity, &lane->transform());
    ASSERT_TRUE(placed);
    // Again a world position, though the parent is moved and turned. In the lane's space it is
    // (-1, 2, 47).
    ExpectNear(placed->transform().position(), {1.0f, 2.0f, 3.0f});
    EXPECT_EQ(placed->transform().parent(), &lane->transform());

    // A snapshot taken now keeps today's values for every later copy.
    auto snapshot = Template::FromObject(*car);
    ASSERT_TRUE(snapshot);
    // Changes the live car after the snapshot was taken; a template that still read from the car
    // would give 6 below.
    k->count = 6;
    GameObject* later = Instantiate(*snapshot, {0, 0, 0}, math::kIdentity);
    ASSERT_TRUE(later);
    EXPECT_EQ(later->GetComponent<Kinds>()->count, 5);
    EXPECT_EQ(later->GetComponent<Kinds>()->probe, outside);
    EXPECT_EQ(world.ErrorCount(), 0);
}

TEST_F(TemplateTest, TemplatesFromTheContentFolderAreFoundByNameFromSceneFiles) {
    // The document has no name of its own, which leaves only the file name to find the template
    // by.
    world.WriteText("content/templates/Cone.json", R"({"format": 1, "objects": [
        {"id": 1, "name": "Cone", "components": [{"type": "Probe", "fields": {"value": 4}}]}]})");
    world.WriteSceneText("Road", R"({"format": 1, "objects": [
        {"id": 1, "name": "Spawner", "components": [{"type": "Spawner", "fields": {"prefab": "Cone"}}]}]})");

    // A world started on that content reads the templates when its scene manager is made.
    EngineConfig config;
    // The second world shares the first one's content folder. The files above must be written
    // before it is constructed, as it reads the templates only while starting.
    config.contentDir = world.contentDir().string();
    eng::testing::HeadlessWorld second(config);
    auto cone = second.engine().assets().Find<Template>("Cone");
    ASSERT_TRUE(cone);  // named after the file
    ASSERT_TRUE(second.scenes().LoadNow("Road"));
    Spawner* s = second.engine().FindObjectOfType<Spawner>();
    ASSERT_TRUE(s);
    // The string "Cone" in the scene file must resolve to the same shared asset that the lookup
    // returned, not to a second parse of it.
    EXPECT_EQ(s->prefab, cone);
    ASSERT_TRUE(s->made);  // copied while the scene woke
    EXPECT_EQ(s->made->name(), "Cone");
    EXPECT_TRUE(s->made->GetComponent<Probe>()->awakened());
    // The template was applied in full during the nested copy, field values included.
    EXPECT_EQ(s->made->GetComponent<Probe>()->value, 4);
    ExpectNear(s->made->transform().position(), {0.0f, 0.0f, 7.0f});
    EXPECT_EQ(second.ErrorCount(), 0);
}

TEST_F(TemplateTest, ADeepOrOversizedTemplateIsOneErrorLineAndTheOthersStillLoad) {
    // One good template among the bad ones, to show that an error in one file does not stop the
    // scan.
    world.WriteText("content/templates/Cone.json",
                    R"({"format": 1, "objects": [{"id": 1, "name": "Cone"}]})");
    // With 70000 levels, a reader that recursed once per level could run out of stack. The depth
    // limit has to stop it long before that.
    world.WriteText("content/templates/Deep.json", R"({"format": )" + std::string(70000, '[') +
                                                       "1" + std::string(70000, ']') +
                                                       R"(, "objects": []})");
    // The file must exist before it can be resized. One byte above the limit is the smallest size
    // that has to be refused.
    auto huge = world.WriteText("content/templates/Huge.json", "{}");
    std::filesystem::resize_file(huge, kMaxSceneFileBytes + 1);  // sparse: nothing is written

    EngineConfig config;
    config.contentDir = world.contentDir().string();
    eng::testing::HeadlessWorld second(config);
    EXPECT_TRUE(second.engine().assets().Find<Template>("Cone"));
    EXPECT_FALSE(second.engine().assets().Find<Template>("Deep"));
    EXPECT_FALSE(second.engine().assets().Find<Template>("Huge"));
    // One error for each bad file, however deep or large it is.
    EXPECT_EQ(second.ErrorCount(), 2);
    EXPECT_TRUE(second.Logged("Deep.json: top level, field \"format\": nested deeper than 100"));
    EXPECT_TRUE(second.Logged("Huge.json: top level: the file is"));
}

TEST_F(TemplateTest, HundredsOfCopiesFromOneParsedTemplateStayIndependent) {
    std::vector<GameObject*> copies;
    for (int i = 0; i < 300; ++i)
        copies.push_back(Instantiate(*bus, {float(i), 0.0f, 0.0f}, math::kIdentity));
    // 300 copies with three Counted components each.
    EXPECT_EQ(Counters::awake, 900);
    // First, middle and last copy stand for the rest. The door sits at (1, 0, 2) from its root, so
    // copy 150 has it at x = 151.
    for (int i : {0, 150, 299}) {
        SCOPED_TRACE(i);
        ASSERT_TRUE(copies[i]);
        ExpectReferencesInside(copies[i]);
        ExpectNear(copies[i]->transform().Find("Door")->position(), {float(i) + 1.0f, 0.0f, 2.0f});
    }
    Destroy(copies[10]);
    // Destroy takes effect during a frame, so one has to run before the neighbour is checked.
    world.StepFrames(1);
    EXPECT_EQ(copies[11]->GetComponent<Kinds>()->target,
              &copies[11]->transform().Find("Door")->gameObject());
    // Neither making the copies nor destroying one may change the parsed document they share.
    EXPECT_EQ(bus->document().objects().size(), 3u);
}

TEST_F(TemplateTest, BadTemplatesAndFailedCopiesGiveOneErrorAndLeaveNothing) {
    // The JSON itself is valid; the template is refused because a copy needs one root to place and
    // return. The name passed in serves to identify the source in the message.
    auto twoRoots = Template::FromJson(
        json::parse(
            R"({"format": 1, "objects": [{"id": 1, "name": "A"}, {"id": 2, "name": "B"}]})"),
        "Two.json");
    EXPECT_FALSE(twoRoots);
    EXPECT_EQ(world.ErrorCount(), 1);
    EXPECT_TRUE(world.Logged("Two.json"));
    EXPECT_TRUE(world.Logged("exactly one root"));

    world.ClearLog();
    // The text breaks off in the middle of an object, so this fails in parsing, before any rule
    // about templates applies.
    auto broken = Template::FromFile(
        world.WriteText("Broken.json", R"({"format": 1, "objects": [{"id": 1,)").string());
    EXPECT_FALSE(broken);
    EXPECT_EQ(world.ErrorCount(), 1);
    EXPECT_TRUE(world.Logged("Broken.json"));

    // A snapshot whose outside reference has gone: the copy fails whole.
    world.ClearLog();
    GameObject* spawner = world.Create("Spawner");
    GameObject* car = world.Create("Car");
    // The target is outside the car, so the snapshot keeps a reference to the live object instead
    // of one to be remapped.
    car->AddComponent<Kinds>()->target = spawner;
    auto snapshot = Template::FromObject(*car);
    ASSERT_TRUE(snapshot);
    // Destroyed at once and not at the end of a frame, so the reference is already dead when the
    // copy is made.
    world.engine().DestroyImmediate(spawner);
    // Counted after the spawner has gone, so any difference later comes from the failed copy.
    const size_t before = world.engine().objects().size();
    Counters::Reset();
    EXPECT_EQ(Instantiate(*snapshot, {0, 0, 0}, math::kIdentity), nullptr);
    EXPECT_EQ(world.ErrorCount(), 1);
    EXPECT_TRUE(world.Logged("dangling reference"));
    EXPECT_EQ(world.engine().objects().size(), before);
    // The dead reference has to be found before anything wakes; no component may run code in a
    // copy that is then thrown away.
    EXPECT_EQ(Counters::awake, 0);

    world.ClearLog();
    // The cast gives the null a type, which selects the overload that copies a live object.
    EXPECT_EQ(Instantiate(static_cast<const GameObject*>(nullptr)), nullptr);
    EXPECT_EQ(world.ErrorCount(), 1);
}

}  // namespace
