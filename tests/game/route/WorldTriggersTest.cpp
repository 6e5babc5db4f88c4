// The tiles' own components: the world's two ends closed with blockers at the tile's own points,
// the road signs' city names, the map-change sensor noticed by the bus, and the railway crossing
// closing and opening for a train going either way.
#include <gtest/gtest.h>

#include "engine/animation/Animator.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/physics/BoxCollider.h"
#include "engine/render/TextMesh.h"
#include "engine/store/PlayerPrefs.h"
#include "game/common/MapChange.h"
#include "game/frontend/SceneLoader.h"
#include "game/route/KAManager.h"
#include "game/route/SensorManager.h"
#include "game/route/SignManager.h"
#include "game/route/SpawnManager.h"
#include "tests/common/HeadlessWorld.h"

namespace trayek {
namespace {

// Checks the components of the world's tiles by creating them in scenes named "Terrain N", letting
// a frame pass and reading what they have set up. Where a trigger matters, its handler is called
// directly with a collider, so no physics system is needed. Object fields are filled in between
// BeginBatch and EndBatch, before the component under test gets to run. The crossing tests further
// down work on one train that carries its state from call to call, so there the order of enters
// and exits is part of what is tested.
class WorldTriggersTest : public eng::testing::HeadlessWorldTest {
  protected:
    eng::Scene* Tile(int n) { return world.engine().CreateScene("Terrain " + std::to_string(n)); }
};

TEST_F(WorldTriggersTest, TheFirstAndLastTilesCloseTheirOuterEndsAtTheirOwnPoints) {
    // off[i] tells whether sensor i + 1 must be switched off. A yaw of 0 marks a tile in the
    // middle of the world, which gets no blockers and keeps its four sensors on.
    struct Case {
        int tile;
        bool off[4];
        eng::Vec3 first, second;
        float yaw;
    } cases[] = {
        {1, {true, false, true, false}, {150, 10, 2000}, {150, 10, 1000}, 90.0f},
        {8, {false, true, false, true}, {23850, 10, 2000}, {23850, 10, 1000}, 270.0f},
        {4, {false, false, false, false}, {}, {}, 0.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.tile);
        eng::Scene* scene = Tile(c.tile);
        eng::GameObject* blocker = world.Create("Blocker", scene);
        world.engine().BeginBatch();
        auto* m = world.CreateWith<SensorManager>("SensorManager", scene);
        // Pointers to the four fields, in the order of off[], let one loop fill them and a later
        // one check them.
        eng::GameObject** sensors[] = {&m->Sensor1, &m->Sensor2, &m->Sensor3, &m->Sensor4};
        for (auto* s : sensors) *s = world.Create("Sensor", scene);
        m->Blocker = blocker;
        world.engine().EndBatch();
        world.StepFrames(1);
        EXPECT_EQ(m->currentScene, "Terrain " + std::to_string(c.tile));
        for (int i = 0; i < 4; ++i) EXPECT_EQ((*sensors[i])->activeSelf(), !c.off[i]) << i;
        if (c.yaw == 0.0f) {
            EXPECT_EQ(m->blocker1, nullptr);
            EXPECT_EQ(m->transform().childCount(), 0);
            continue;
        }
        // Asserted and not just expected, because both pointers are followed in the next lines.
        ASSERT_NE(m->blocker1, nullptr);
        ASSERT_NE(m->blocker2, nullptr);
        EXPECT_NEAR(glm::distance(m->blocker1->transform().position(), c.first), 0.0f, 1e-3f);
        EXPECT_NEAR(glm::distance(m->blocker2->transform().position(), c.second), 0.0f, 1e-3f);
        // The angle is compared as a number, so tile 8 needs 270 from ToEuler; the equal turn of
        // -90 would fail.
        EXPECT_NEAR(eng::math::ToEuler(m->blocker1->transform().rotation()).y, c.yaw, 0.01f);
        // The blockers hang under the manager, which is why a childCount of 0 is enough to show
        // that tile 4 made none.
        EXPECT_EQ(m->blocker1->transform().parent(), &m->transform());
    }
}

TEST_F(WorldTriggersTest, SignsShowTheStoredNamesOfThisTheNextAndThePreviousCity) {
    // The names are stored before a SignManager exists, since the signs read them when they start.
    for (int city = 1; city <= 8; ++city)
        eng::PlayerPrefs::SetString("Kota" + std::to_string(city),
                                    "Kota ke-" + std::to_string(city));
    // Both ends of the world are covered: tile 1 has no city before it and tile 8 none after it,
    // and the text there must be empty.
    struct Case {
        int tile;
        const char *current, *next, *before;
    } cases[] = {{1, "Kota ke-1", "Kota ke-2", ""},
                 {5, "Kota ke-5", "Kota ke-6", "Kota ke-4"},
                 {8, "Kota ke-8", "", "Kota ke-7"}};
    for (const Case& c : cases) {
        eng::Scene* scene = Tile(c.tile);
        world.engine().BeginBatch();
        auto* m = world.CreateWith<SignManager>("Papan", scene);
        m->textCurrent = world.CreateWith<eng::TextMesh>("Ini", scene);
        m->textNext = world.CreateWith<eng::TextMesh>("Berikut", scene);
        m->beforeNext = world.CreateWith<eng::TextMesh>("Sebelum", scene);
        world.engine().EndBatch();
        world.StepFrames(1);
        EXPECT_EQ(m->textCurrent->text, c.current);
        EXPECT_EQ(m->textNext->text, c.next);
        EXPECT_EQ(m->beforeNext->text, c.before);
        // The ids are plain neighbours and are not held within 1 to 8: tile 1 gives 0 as the one
        // before, tile 8 gives 9 as the next. Code that uses them has to check the range itself.
        EXPECT_EQ(m->beforeSceneID, c.tile - 1);
        EXPECT_EQ(m->nextSceneID, c.tile + 1);
    }
    // The preferences are shared by the whole process, so names left here would be seen by later
    // tests.
    eng::PlayerPrefs::DeleteAll();
}

// A trip controller reduced to a counter. It is a component, so it can sit on the object tagged
// "GameController", and a MapChange, so the bus can start its routine. The count goes up inside
// the coroutine's body, so a higher number proves that the body was entered.
class FakeTrip : public eng::Component, public MapChange {
  public:
    eng::Routine LoadNewMap() override {
        ++started;
        co_return;
    }
    int started = 0;
};

TEST_F(WorldTriggersTest, TheBusCopiesASensorsTilesAndStartsTheMapChangeOnEveryEntry) {
    eng::Scene* scene = Tile(3);
    auto* trip = world.CreateWith<FakeTrip>("GameManager");
    trip->gameObject().SetTag("GameController");
    eng::GameObject* sensor = world.Create("Sensor", scene);
    sensor->SetTag("Sensor");
    auto* loader = sensor->AddComponent<SceneLoader>();
    loader->sensorID = 3;
    // Makes the sensor lead backwards: sensor 3 then gives "Terrain 2" as the next scene and not
    // "Terrain 4".
    loader->before = true;
    auto* collider = sensor->AddComponent<eng::BoxCollider>();
    eng::GameObject* other = world.Create("Rambu");
    other->SetTag("Penumpang");
    auto* otherCollider = other->AddComponent<eng::BoxCollider>();
    auto* spawn = world.CreateWith<SpawnManager>("Bus");
    world.StepFrames(1);
    // This collider's object has another tag, so the handler must leave the trip alone.
    spawn->OnTriggerEnter(*otherCollider);
    EXPECT_EQ(trip->started, 0);
    spawn->OnTriggerEnter(*collider);
    // A second entry with no exit in between still starts a map change; SpawnManager does not hold
    // back repeats.
    spawn->OnTriggerEnter(*collider);
    EXPECT_EQ(trip->started, 2);
    EXPECT_EQ(spawn->currentScene, "Terrain 3");
    EXPECT_EQ(spawn->nextScene, "Terrain 2");
    EXPECT_EQ(spawn->sensorID, 3);
    EXPECT_EQ(spawn->Tanda.get(), sensor);
}

// One crossing with two bars, a blocker, a siren and a trigger on either side. The train is given
// none of these: it reaches them through the parent of the trigger it touches, so changes to the
// children's names or order here can break that lookup.
class CrossingTest : public eng::testing::HeadlessWorldTest {
  protected:
    CrossingTest() {
        root = world.Create("Perlintasan");
        auto child = [&](const char* name) {
            eng::GameObject* o = world.Create(name);
            o->transform().SetParent(&root->transform(), false);
            return o;
        };
        child("Jalan");
        palang1 = child("Palang1");
        palang2 = child("Palang2");
        blocker = child("Penghalang");
        // The crossing starts open, so the road blocker begins switched off.
        blocker->SetActive(false);
        for (eng::GameObject* p : {palang1, palang2}) {
            auto* a = p->AddComponent<eng::Animator>();
            // The states have no clips, because the tests look at the state's name and not at any
            // movement.
            a->states = {eng::AnimatorState{"KAopen", nullptr},
                         eng::AnimatorState{"KAclose", nullptr}};
        }
        sound = palang1->AddComponent<eng::AudioSource>();
        // 4410 samples at 44100 a second make 0.1 s of sound. It loops, so isPlaying stays true
        // until the train stops it and does not turn false by itself between two checks.
        sound->clip = eng::AudioClip::FromFloat("Sirine", std::vector<float>(4410, 0.1f), 1, 44100);
        sound->loop = true;
        closeTrigger = child("PicuTutup");
        closeTrigger->SetTag("KAclose");
        openTrigger = child("PicuBuka");
        openTrigger->SetTag("KAopen");
        train = world.CreateWith<KAManager>("Kereta");
        world.StepFrames(1);
    }
    // Reuses the collider a trigger already has, so repeated calls for one trigger do not pile up
    // components.
    eng::Collider& Of(eng::GameObject* o) {
        auto* c = o->GetComponent<eng::BoxCollider>();
        return c ? *c : *o->AddComponent<eng::BoxCollider>();
    }
    // Enter and exit belong together: the direction for the next trigger is settled when the train
    // leaves this one.
    void Pass(eng::GameObject* trigger) {
        train->OnTriggerEnter(Of(trigger));
        train->OnTriggerExit(Of(trigger));
    }
    // Closed means all parts at once: road blocked, siren sounding and both bars in "KAclose".
    bool Closed() const {
        return blocker->activeSelf() && sound->isPlaying() &&
               palang1->GetComponent<eng::Animator>()->currentStateName() == "KAclose" &&
               palang2->GetComponent<eng::Animator>()->currentStateName() == "KAclose";
    }
    bool Open() const {
        return !blocker->activeSelf() && !sound->isPlaying() &&
               palang1->GetComponent<eng::Animator>()->currentStateName() == "KAopen";
    }

    eng::GameObject *root, *palang1, *palang2, *blocker, *closeTrigger, *openTrigger;
    eng::AudioSource* sound;
    KAManager* train;
};

TEST_F(CrossingTest, ATrainClosesTheCrossingOnItsWayInAndOpensItOnItsWayOutBothWays) {
    // Forwards: closes at "KAclose", open again at "KAopen".
    train->OnTriggerEnter(Of(closeTrigger));
    EXPECT_TRUE(Closed());
    EXPECT_EQ(train->Parent, root);
    train->OnTriggerExit(Of(closeTrigger));
    // Maju is set after leaving "KAclose" and cleared after leaving "KAopen". While it is set,
    // "KAopen" opens the crossing; while it is cleared, the same trigger closes it. That is how
    // one pair of triggers serves both directions.
    EXPECT_TRUE(train->Maju);
    train->OnTriggerEnter(Of(openTrigger));
    EXPECT_TRUE(Open());
    train->OnTriggerExit(Of(openTrigger));
    EXPECT_FALSE(train->Maju);
    // Back: closes at "KAopen", opens at "KAclose".
    train->OnTriggerEnter(Of(openTrigger));
    EXPECT_TRUE(Closed());
    train->OnTriggerExit(Of(openTrigger));
    train->OnTriggerEnter(Of(closeTrigger));
    EXPECT_TRUE(Open());
    train->OnTriggerExit(Of(closeTrigger));
    EXPECT_TRUE(train->Maju);
    // And forwards again.
    Pass(closeTrigger);
    // Pass has already left the trigger, so this also shows that an exit does not undo the
    // closing.
    EXPECT_TRUE(Closed());
    Pass(openTrigger);
    EXPECT_TRUE(Open());
}

TEST_F(CrossingTest, AnOpeningTriggerBeforeAnyCrossingWasClosedChangesNothing) {
    train->OnTriggerEnter(Of(openTrigger));
    // Parent is still null because no crossing has been closed, so the handler has to give up
    // before it looks for bars or a siren under it.
    EXPECT_EQ(train->Parent, nullptr);
    EXPECT_FALSE(blocker->activeSelf());
    EXPECT_FALSE(sound->isPlaying());
}

}  // namespace
}  // namespace trayek
