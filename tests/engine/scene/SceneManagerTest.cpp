// Scene loading: asynchronous progress and activation, additive loads and unloads, single loads
// that keep persistent objects, the returning singleton, queries, callbacks and the facade.
#include <gtest/gtest.h>

#include "engine/scene/SceneManager.h"
#include "tests/common/HeadlessWorld.h"
#include "tests/engine/scene/SceneTestTypes.h"

using namespace eng;
using namespace scenetest;

namespace {

/// Loads a tile from a routine the way game code does: poll the progress once per frame.
class TileLoader : public Component {
  public:
    // The default names the one scene that has no builder, so a loader left as it is exercises the
    // path that reads a file.
    std::string scene = "Terrain 3";
    // One progress sample for each frame the load was still pending. The final 1.0 never lands
    // here, because the loop stops as soon as the operation is done.
    std::vector<float> seen;
    bool loadedWhenDone = false;
    bool finished = false;
    void Start() override { StartRoutine(Load()); }
    // The load must be additive: a single load would destroy the scene this component lives in,
    // and the routine with it.
    Routine Load() {
        auto op = SceneManager::LoadSceneAsync(scene, LoadSceneMode::Additive);
        while (!op->isDone()) {
            seen.push_back(op->progress());
            co_await NextFrame();
        }
        // Read straight after the loop, in the same resume, so it shows whether a routine that
        // sees isDone() can already use the scene.
        loadedWhenDone = SceneManager::IsLoaded(scene);
        finished = true;
    }
};

/// Asks for a single load of another scene from its Update, as a button handler would.
class Leaver : public Component {
  public:
    std::string next = "Play";
    void Update() override {
        // Update runs each frame, so without this guard every further frame of the component would
        // ask for another load.
        if (asked) return;
        asked = true;
        SceneManager::LoadScene(next);
    }
    bool asked = false;
};

// Each test starts from the same three kinds of scene: two made by plain builders, the terrain
// tiles that leave out the scene argument, and one tile that exists only as a file. The counts in
// the tests rest on how many Counted components each scene holds: two in Menu, one in each of the
// others.
class SceneManagerTest : public eng::testing::HeadlessWorldTest {
  protected:
    void SetUp() override {
        RegisterTypes();
        Counters::Reset();
        // The pointer is static and outlives a test. A stale one would make the first Singleton of
        // the next test take itself for a duplicate and destroy its object.
        Singleton::instance = nullptr;
        auto& m = world.scenes();
        // Loading this scene raises Counters::awake by 2, one for the Singleton and one for the
        // Probe. A second load while the first Singleton lives produces the duplicate that removes
        // itself.
        m.RegisterBuilder("Menu", [](Scene& s) {
            GameObject::Create("LoadingManager", &s)->AddComponent<Singleton>();
            GameObject::Create("MenuManager", &s)->AddComponent<Probe>();
        });
        m.RegisterBuilder("Play", [](Scene& s) {
            GameObject* gc = GameObject::Create("GameManager", &s);
            gc->SetTag("GameController");
            gc->AddComponent<Probe>();
        });
        // The builder captures n by value, since it runs long after the loop variable is gone.
        for (int n : {1, 2})
            m.RegisterBuilder("Terrain " + std::to_string(n), [n](Scene&) {
                // Made without naming the scene: it still lands in the scene being loaded.
                GameObject* data = GameObject::Create("Terrain " + std::to_string(n) + " Data");
                // The child carries no component, so it adds nothing to the counters. It is there
                // to show that children end up in the same scene as their root.
                GameObject::Create("Halte")->transform().SetParent(&data->transform(), false);
                data->AddComponent<Probe>()->value = n;
            });
        // No builder is registered under this name, so loading it has to go through the file. It
        // holds one Probe with value 3, which matches the shape of the built tiles.
        world.WriteSceneText("Terrain 3", R"({"format": 1, "name": "Terrain 3", "objects": [
            {"id": 1, "name": "Terrain 3 Data", "components": [{"type": "Probe", "fields": {"value": 3}}]}]})");
    }

    // Gives the names in the engine's own order, which the tests compare exactly. The persistent
    // scene does not appear in it, even when it holds objects.
    std::vector<std::string> LoadedNames() {
        std::vector<std::string> out;
        for (Scene* s : world.engine().loadedScenes()) out.push_back(s->name());
        return out;
    }
};

// Drives one operation through its hold point by hand: asked for, held at 0.9, then released. Held
// must mean that nothing of the scene can be seen: not loaded, no objects to find, no Awake run.
TEST_F(SceneManagerTest, AsyncLoadHoldsAtNinetyPercentUntilActivationIsAllowed) {
    ASSERT_TRUE(world.scenes().LoadNow("Play"));
    for (const char* name : {"Terrain 1", "Terrain 3"}) {  // a builder and a file read by a worker
        SCOPED_TRACE(name);
        // Play's Probe and the tile of the previous pass have already been counted, so the counter
        // restarts for each name.
        Counters::Reset();
        auto op = SceneManager::LoadSceneAsync(name, LoadSceneMode::Additive);
        // Cleared before the first frame is stepped, so no loading step ever sees this operation
        // with activation allowed.
        op->allowSceneActivation = false;
        EXPECT_FALSE(op->isDone());
        EXPECT_LT(op->progress(), 0.9f);

        world.StepFrames(1);
        EXPECT_FLOAT_EQ(op->progress(), 0.9f);
        // Many more frames change nothing, which tells a real hold from a load that is merely
        // slow.
        world.StepFrames(30);
        EXPECT_FLOAT_EQ(op->progress(), 0.9f);
        EXPECT_FALSE(op->isDone());
        EXPECT_FALSE(SceneManager::IsLoaded(name));
        EXPECT_FALSE(world.Find(std::string(name) + " Data"));
        EXPECT_EQ(Counters::awake, 0);

        // Releasing the flag does nothing by itself; the next frame's loading step activates the
        // scene, and a single frame is enough for it.
        op->allowSceneActivation = true;
        world.StepFrames(1);
        EXPECT_TRUE(op->isDone());
        EXPECT_FLOAT_EQ(op->progress(), 1.0f);
        EXPECT_TRUE(SceneManager::IsLoaded(name));
        GameObject* data = world.Find(std::string(name) + " Data");
        ASSERT_TRUE(data);
        EXPECT_EQ(data->scene(), SceneManager::GetSceneByName(name));
        // Both tiles hold exactly one Probe, so 1 means the objects woke once and only on
        // activation.
        EXPECT_EQ(Counters::awake, 1);
    }
    EXPECT_EQ(world.ErrorCount(), 0);
}

TEST_F(SceneManagerTest, ProgressClimbsOverSeveralFramesAndTheWaitingRoutineSeesTheSceneLoaded) {
    ASSERT_TRUE(world.scenes().LoadNow("Play"));
    // The loader lives in Play, which an additive load leaves standing, so its routine survives to
    // see the end.
    TileLoader* loader =
        world.CreateWith<TileLoader>("Loader", SceneManager::GetSceneByName("Play"));
    // The limit of 20 frames turns a load that never finishes into a failure instead of an endless
    // loop.
    ASSERT_TRUE(world.StepUntil([&] { return loader->finished; }, 20));
    EXPECT_TRUE(loader->loadedWhenDone);
    ASSERT_GE(loader->seen.size(), 2u);  // not done in the frame it was asked for, nor the next
    EXPECT_LT(loader->seen.front(), 0.9f);
    // Equal neighbours count as sorted, so progress may pause between frames but may never fall
    // back.
    EXPECT_TRUE(std::is_sorted(loader->seen.begin(), loader->seen.end()));
    // The last sample taken before isDone() turned true is the hold value, even though nothing
    // held this load: 0.9 is passed through on the way to 1.0.
    EXPECT_FLOAT_EQ(loader->seen.back(), 0.9f);
    GameObject* data = world.Find("Terrain 3 Data");
    ASSERT_TRUE(data);
    EXPECT_EQ(data->GetComponent<Probe>()->value, 3);
}

TEST_F(SceneManagerTest, AdditiveLoadsSitBesideTheActiveSceneAndUnloadAsynchronously) {
    Scene* play = world.scenes().LoadNow("Play");
    ASSERT_TRUE(play);
    // Both loads are requested before any frame runs, so the two operations are pending at the
    // same time.
    auto t1 = SceneManager::LoadSceneAsync("Terrain 1", LoadSceneMode::Additive);
    auto t2 = SceneManager::LoadSceneAsync("Terrain 2", LoadSceneMode::Additive);
    ASSERT_TRUE(world.StepUntil([&] { return t1->isDone() && t2->isDone(); }, 10));
    EXPECT_EQ(LoadedNames(), (std::vector<std::string>{"Play", "Terrain 1", "Terrain 2"}));
    // Neither additive load may take over the active scene, or objects created afterwards would
    // land in a tile.
    EXPECT_EQ(SceneManager::GetActiveScene(), play);
    Scene* tile1 = SceneManager::GetSceneByName("Terrain 1");
    GameObject* data1 = world.Find("Terrain 1 Data");
    ASSERT_TRUE(tile1 && data1);
    EXPECT_EQ(data1->scene(), tile1);
    // The builder named no scene for the child either; both it and its root must belong to the
    // tile and not to the active Play.
    EXPECT_EQ(data1->transform().GetChild(0)->gameObject().scene(), tile1);
    EXPECT_TRUE(world.Find("GameManager"));

    // Clears the counts of the three loads, so that what follows is due to the unload alone.
    Counters::Reset();
    auto unload = SceneManager::UnloadSceneAsync("Terrain 1");
    EXPECT_FALSE(unload->isDone());
    EXPECT_TRUE(SceneManager::IsLoaded("Terrain 1"));  // objects go in the loading step
    world.StepFrames(1);
    EXPECT_TRUE(unload->isDone());
    EXPECT_FALSE(SceneManager::IsLoaded("Terrain 1"));
    EXPECT_EQ(SceneManager::GetSceneByName("Terrain 1"), nullptr);
    EXPECT_FALSE(world.Find("Terrain 1 Data"));
    // The tile has one Counted component, so exactly one disable and one destroy are due. A higher
    // number would mean that Terrain 2 or Play was hit as well.
    EXPECT_EQ(Counters::disable, 1);
    EXPECT_EQ(Counters::destroy, 1);
    EXPECT_TRUE(world.Find("Terrain 2 Data"));
    EXPECT_EQ(LoadedNames(), (std::vector<std::string>{"Play", "Terrain 2"}));

    // Loading the same tile again gives a fresh copy.
    auto again = SceneManager::LoadSceneAsync("Terrain 1", LoadSceneMode::Additive);
    ASSERT_TRUE(world.StepUntil([&] { return again->isDone(); }, 10));
    EXPECT_TRUE(world.Find("Terrain 1 Data"));
    EXPECT_EQ(world.ErrorCount(), 0);
}

// A refused unload hands back an operation that is already done, so code waiting on it does not
// hang. Being done therefore does not prove that the scene has gone.
TEST_F(SceneManagerTest, TheLastLoadedSceneCannotBeUnloaded) {
    ASSERT_TRUE(world.scenes().LoadNow("Play"));
    auto op = SceneManager::UnloadSceneAsync("Play");
    EXPECT_TRUE(op->isDone());
    EXPECT_EQ(world.ErrorCount(), 1);
    EXPECT_TRUE(world.Logged("last loaded scene"));
    // A frame is run because unloads take effect in the loading step; a request that had been
    // queued despite the error would show up here.
    world.StepFrames(1);
    EXPECT_TRUE(SceneManager::IsLoaded("Play"));
    EXPECT_TRUE(world.Find("GameManager"));
}

TEST_F(SceneManagerTest, SingleLoadDestroysTheOtherScenesButKeepsPersistentObjects) {
    ASSERT_TRUE(world.scenes().LoadNow("Menu"));
    ASSERT_TRUE(world.scenes().LoadNow("Terrain 1", LoadSceneMode::Additive));
    // Created inside the tile on purpose: without DontDestroyOnLoad it would go down with that
    // scene.
    GameObject* keeper = world.Create("Keeper", SceneManager::GetSceneByName("Terrain 1"));
    keeper->AddComponent<Probe>();
    DontDestroyOnLoad(keeper);
    // Taken while the object is surely alive. After the load the id is checked first, because
    // reading through a pointer to a destroyed object would be invalid.
    const int64_t keeperId = keeper->GetInstanceID();
    Counters::Reset();

    Scene* play = world.scenes().LoadNow("Play", LoadSceneMode::Single);
    ASSERT_TRUE(play);
    EXPECT_EQ(LoadedNames(), (std::vector<std::string>{"Play"}));
    EXPECT_EQ(SceneManager::GetActiveScene(), play);
    EXPECT_FALSE(world.Find("MenuManager"));
    EXPECT_FALSE(world.Find("Terrain 1 Data"));
    // Keeper's Probe and the menu's Singleton are Counted too, so a persistent object that was
    // wrongly torn down would push these numbers above 2.
    EXPECT_EQ(Counters::disable, 2);  // MenuManager's and the tile's probe were told they went
    EXPECT_EQ(Counters::destroy, 2);
    ASSERT_TRUE(world.engine().IsAlive(keeperId));
    EXPECT_EQ(keeper->scene(), world.engine().persistentScene());
    EXPECT_TRUE(keeper->GetComponent<Probe>()->isActiveAndEnabled());
    // The loading manager of the menu made itself persistent as it woke.
    GameObject* manager = world.Find("LoadingManager");
    ASSERT_TRUE(manager);
    EXPECT_EQ(manager->scene(), world.engine().persistentScene());
}

// Goes Menu, Play, Menu. The second Menu builds another Singleton, whose Awake finds the instance
// pointer taken and destroys its own object, while the first one has been waiting in the
// persistent scene.
TEST_F(SceneManagerTest, AReturningSingletonsDuplicateRemovesItselfWhenItWakes) {
    ASSERT_TRUE(world.scenes().LoadNow("Menu"));
    Singleton* first = Singleton::instance;
    ASSERT_TRUE(first);
    const int64_t firstId = first->gameObject().GetInstanceID();
    ASSERT_TRUE(world.scenes().LoadNow("Play"));
    world.StepFrames(1);
    EXPECT_EQ(Singleton::instance, first);

    // Back to the menu the asynchronous way, as the loading flow does.
    auto op = SceneManager::LoadSceneAsync("Menu", LoadSceneMode::Single);
    ASSERT_TRUE(world.StepUntil([&] { return op->isDone(); }, 10));
    world.StepFrames(1);  // the duplicate's removal happens at the end of its first frame
    auto all = world.engine().FindObjectsOfType<Singleton>(true);
    ASSERT_EQ(all.size(), 1u);
    EXPECT_EQ(all[0], first);
    // The duplicate's OnDestroy clears the pointer only when it points to itself, so its removal
    // must leave the first instance registered.
    EXPECT_EQ(Singleton::instance, first);
    EXPECT_EQ(first->gameObject().GetInstanceID(), firstId);
    EXPECT_TRUE(world.Find("MenuManager"));
    EXPECT_FALSE(world.Find("GameManager"));
}

TEST_F(SceneManagerTest, LoadSceneFromAComponentHookHappensInThatFramesLoadingStep) {
    Scene* menu = world.scenes().LoadNow("Menu");
    ASSERT_TRUE(menu);
    // The button belongs to the very scene its request replaces, so the component that asked is
    // destroyed by its own load.
    world.CreateWith<Leaver>("Button", menu);
    world.StepFrames(1);  // Update asks, the loading step loads; the asker went with the menu
    EXPECT_TRUE(SceneManager::IsLoaded("Play"));
    EXPECT_FALSE(SceneManager::IsLoaded("Menu"));
    EXPECT_FALSE(world.Find("Button"));
    EXPECT_TRUE(world.Find("GameManager"));
    // Extra frames would bring out any leftover work that still refers to the destroyed button or
    // a second load.
    world.StepFrames(2);
    EXPECT_EQ(world.ErrorCount(), 0);
}

TEST_F(SceneManagerTest, AnUnknownSceneGivesOneErrorAndADoneOperationThatLoadedNothing) {
    ASSERT_TRUE(world.scenes().LoadNow("Play"));
    const auto before = LoadedNames();
    // Single mode is the risky case: the name must be checked before the current scene is torn
    // down, or the failed load would leave no scene at all.
    auto op = SceneManager::LoadSceneAsync("Terrain 9", LoadSceneMode::Single);
    EXPECT_TRUE(op->isDone());
    // A failed load also reports full progress, so a loop that polls it ends. Callers have to ask
    // IsLoaded to learn whether the scene is there.
    EXPECT_FLOAT_EQ(op->progress(), 1.0f);
    ASSERT_EQ(world.ErrorCount(), 1);
    EXPECT_TRUE(world.Logged("unknown scene \"Terrain 9\""));
    world.StepFrames(2);
    EXPECT_EQ(LoadedNames(), before);
    EXPECT_TRUE(world.Find("GameManager"));

    world.ClearLog();
    SceneManager::LoadScene("Terrain 9");
    EXPECT_EQ(world.scenes().LoadNow("Terrain 9"), nullptr);
    // One error from LoadScene and one from LoadNow; the frame that follows must add none, as
    // nothing was left in the queue.
    EXPECT_EQ(world.ErrorCount(), 2);
    world.StepFrames(1);
    EXPECT_EQ(world.ErrorCount(), 2);
    EXPECT_EQ(LoadedNames(), before);
}

TEST_F(SceneManagerTest, LoadsFinishInTheOrderTheyWereAskedFor) {
    ASSERT_TRUE(world.scenes().LoadNow("Play"));
    std::vector<std::string> order;
    // The id is the only handle for taking the listener off again. The callback captures a local
    // vector by reference, so it may not be called after this test returns.
    int id =
        SceneManager::AddSceneLoaded([&](Scene& s, LoadSceneMode) { order.push_back(s.name()); });
    auto held = SceneManager::LoadSceneAsync("Terrain 3", LoadSceneMode::Additive);
    held->allowSceneActivation = false;
    auto next = SceneManager::LoadSceneAsync("Terrain 1", LoadSceneMode::Additive);
    world.StepFrames(5);
    EXPECT_FALSE(next->isDone());  // waits behind the held load
    // Only activation waits its turn. The second load still prepares itself up to 0.9 behind the
    // held one.
    EXPECT_FLOAT_EQ(next->progress(), 0.9f);
    held->allowSceneActivation = true;
    // One loading step activates everything that is ready: the released load and then the one
    // queued behind it.
    world.StepFrames(1);
    EXPECT_TRUE(held->isDone());
    EXPECT_TRUE(next->isDone());
    EXPECT_EQ(order, (std::vector<std::string>{"Terrain 3", "Terrain 1"}));
    SceneManager::RemoveSceneListener(id);
    ASSERT_TRUE(world.scenes().LoadNow("Terrain 2", LoadSceneMode::Additive));
    // Terrain 2 was loaded after the listener was removed, so the list still has its two names.
    EXPECT_EQ(order.size(), 2u);
}

TEST_F(SceneManagerTest, SceneLoadedListenersRunAfterTheNewObjectsWoke) {
    // State captured inside the callback, since by the time the checks run later loads have
    // changed the counter and the active scene.
    struct Call {
        std::string name;
        LoadSceneMode mode;
        int awakeSoFar;
        bool active;
    };
    std::vector<Call> calls;
    world.scenes().AddLoadedListener([&](Scene& s, LoadSceneMode mode) {
        calls.push_back({s.name(), mode, Counters::awake, SceneManager::GetActiveScene() == &s});
    });
    // Filled only by single loads here: loading Menu drops the start scene, and loading Play drops
    // Menu and Terrain 1 in the order they were loaded.
    std::vector<std::string> gone;
    world.scenes().AddUnloadedListener([&](Scene& s) { gone.push_back(s.name()); });
    ASSERT_TRUE(world.scenes().LoadNow("Menu"));
    auto op = SceneManager::LoadSceneAsync("Terrain 1", LoadSceneMode::Additive);
    ASSERT_TRUE(world.StepUntil([&] { return op->isDone(); }, 10));
    ASSERT_TRUE(world.scenes().LoadNow("Play"));
    ASSERT_EQ(calls.size(), 3u);
    EXPECT_EQ(calls[0].name, "Menu");
    EXPECT_EQ(calls[0].mode, LoadSceneMode::Single);
    // The Singleton and the Probe of the menu had both woken before the listener ran; a listener
    // called too early would have seen fewer.
    EXPECT_EQ(calls[0].awakeSoFar, 2);
    EXPECT_TRUE(calls[0].active);
    EXPECT_EQ(calls[1].name, "Terrain 1");
    EXPECT_EQ(calls[1].mode, LoadSceneMode::Additive);
    // The counter is not reset between loads, so this is the menu's 2 plus the tile's one Probe.
    EXPECT_EQ(calls[1].awakeSoFar, 3);
    EXPECT_FALSE(calls[1].active);  // an additive load leaves the active scene alone
    EXPECT_EQ(calls[2].name, "Play");
    // The first single load replaced the engine's empty start scene.
    EXPECT_EQ(gone, (std::vector<std::string>{"Untitled", "Menu", "Terrain 1"}));
}

TEST_F(SceneManagerTest, ObjectsMoveBetweenScenesAndReportTheSceneTheyBelongTo) {
    ASSERT_TRUE(world.scenes().LoadNow("Play"));
    ASSERT_TRUE(world.scenes().LoadNow("Terrain 1", LoadSceneMode::Additive));
    Scene* play = SceneManager::GetSceneByName("Play");
    Scene* tile = SceneManager::GetSceneByName("Terrain 1");
    GameObject* bus = world.Create("Bus", tile);
    GameObject* door = world.Create("Door", tile);
    door->transform().SetParent(&bus->transform());
    EXPECT_EQ(door->scene(), tile);

    // Only the root is passed, yet the door must follow it, since a child belongs to the scene of
    // its root.
    EXPECT_TRUE(SceneManager::MoveGameObjectToScene(bus, play));
    EXPECT_EQ(bus->scene(), play);
    EXPECT_EQ(door->scene(), play);
    EXPECT_FALSE(SceneManager::MoveGameObjectToScene(door, tile));  // only roots move
    EXPECT_EQ(world.ErrorCount(), 1);
    EXPECT_TRUE(world.Logged("not a root object"));

    // Unloading the old scene is the real proof of the move: anything still owned by the tile
    // would be destroyed with it.
    auto op = SceneManager::UnloadSceneAsync(tile);
    world.StepFrames(1);
    EXPECT_TRUE(op->isDone());
    EXPECT_TRUE(world.Find("Bus"));
    EXPECT_TRUE(world.Find("Door"));

    // New objects go to the active scene; SetActiveScene changes which one that is.
    ASSERT_TRUE(world.scenes().LoadNow("Terrain 2", LoadSceneMode::Additive));
    Scene* tile2 = SceneManager::GetSceneByName("Terrain 2");
    EXPECT_TRUE(SceneManager::SetActiveScene(tile2));
    EXPECT_EQ(GameObject::Create("Sign")->scene(), tile2);
    // Null is refused with false and leaves the previous choice in place.
    EXPECT_FALSE(SceneManager::SetActiveScene(nullptr));
    EXPECT_EQ(SceneManager::GetActiveScene(), tile2);
}

// The old scene is torn down at activation and not when the load is requested, so there is no gap
// without a scene however long the load is held.
TEST_F(SceneManagerTest, SingleAsyncLoadKeepsTheOldSceneUntilActivation) {
    ASSERT_TRUE(world.scenes().LoadNow("Menu"));
    auto op = SceneManager::LoadSceneAsync("Play", LoadSceneMode::Single);
    op->allowSceneActivation = false;
    world.StepFrames(10);
    EXPECT_TRUE(world.Find("MenuManager"));  // the menu keeps running while the load waits
    EXPECT_FALSE(world.Find("GameManager"));
    op->allowSceneActivation = true;
    world.StepFrames(1);
    EXPECT_TRUE(op->isDone());
    EXPECT_FALSE(world.Find("MenuManager"));
    EXPECT_TRUE(world.Find("GameManager"));
    // It came from the menu but moved to the persistent scene when it woke, so the single load
    // passes it by.
    EXPECT_TRUE(world.Find("LoadingManager"));
    EXPECT_EQ(SceneManager::GetActiveScene()->name(), "Play");
}

TEST(SceneManagerFacade, WithoutASceneManagerTheFacadeReportsAndReturnsDoneOperations) {
    // Declared before the engine, so it captures what the engine logs from its construction to its
    // destruction.
    ScopedLogCapture log;
    Engine engine;
    EXPECT_EQ(SceneManager::Instance(), nullptr);
    auto op = SceneManager::LoadSceneAsync("Menu");
    // The facade must return a real operation even here, because callers use it without a null
    // check.
    EXPECT_TRUE(op->isDone());
    EXPECT_FALSE(SceneManager::IsLoaded("Menu"));
    EXPECT_EQ(log.Count(LogLevel::Error), 2);
    EXPECT_TRUE(log.Contains("no scene manager"));
}

}  // namespace
