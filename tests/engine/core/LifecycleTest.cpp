// Lifecycle order, activation, destruction and lookups of scene objects.
#include <gtest/gtest.h>

#include "engine/core/Engine.h"
#include "engine/core/Reflect.h"

using namespace eng;

namespace {

// Checks which callbacks scene objects receive, in what order and how often, by logging them as
// text. Recorder overrides the lifecycle callbacks and appends "label.callback" to the vector that
// g_events points to. The fixture owns that vector and an engine, sets the pointer before a test
// and clears it afterwards. A test builds objects, runs frames and compares the log, or clears it
// first to see just what follows. The Transform tests use an engine of their own and check poses
// instead, and the last test shuts down a second engine and compares the whole teardown order.
std::vector<std::string>* g_events = nullptr;

class Recorder : public Component {
  public:
    // Read anew for each entry, so a label set after AddComponent misses the Awake and OnEnable
    // that have already run there; those carry the default "r".
    std::string label = "r";
    void Awake() override { Log("Awake"); }
    void OnEnable() override { Log("OnEnable"); }
    void Start() override { Log("Start"); }
    void FixedUpdate() override { Log("FixedUpdate"); }
    void Update() override { Log("Update"); }
    void LateUpdate() override { Log("LateUpdate"); }
    void OnDisable() override { Log("OnDisable"); }
    void OnDestroy() override { Log("OnDestroy"); }
    void Ping() { Log("Ping"); }
    void Take(int v) { Log("Take" + std::to_string(v)); }

  private:
    void Log(const std::string& what) {
        // Callbacks that arrive while no fixture has set the pointer are dropped.
        if (g_events) g_events->push_back(label + "." + what);
    }
};

class LifecycleTest : public ::testing::Test {
  protected:
    void SetUp() override {
        g_events = &events;
        // SendMessage and Invoke reach a method by its text name, so Ping and Take must be
        // registered before a test uses them.
        Reflect<Recorder>("Recorder")
            .Method("Ping", &Recorder::Ping)
            .Method("Take", &Recorder::Take);
    }
    // The engine member is destroyed after TearDown, so callbacks raised by its teardown find a
    // null pointer and are not logged.
    void TearDown() override { g_events = nullptr; }
    int Count(const std::string& e) const {
        return static_cast<int>(std::count(events.begin(), events.end(), e));
    }
    // Gives the position of the first match, or -1 if there is none. An order check with EXPECT_LT
    // therefore fails when the later event is missing.
    int IndexOf(const std::string& e) const {
        auto it = std::find(events.begin(), events.end(), e);
        return it == events.end() ? -1 : static_cast<int>(it - events.begin());
    }
    std::vector<std::string> events;
    Engine engine;
};

TEST_F(LifecycleTest, AwakeAndOnEnableAtCreationStartBeforeFirstUpdateUpdateBeforeLateUpdate) {
    GameObject* o = GameObject::Create("A");
    o->AddComponent<Recorder>();
    EXPECT_EQ(events, (std::vector<std::string>{"r.Awake", "r.OnEnable"}));
    // 0.02 s is long enough for one fixed step, which the FixedUpdate checks below depend on.
    engine.Frame(0.02f);
    EXPECT_LT(IndexOf("r.Start"), IndexOf("r.FixedUpdate"));
    EXPECT_LT(IndexOf("r.FixedUpdate"), IndexOf("r.Update"));
    EXPECT_LT(IndexOf("r.Update"), IndexOf("r.LateUpdate"));
    engine.Frame(0.02f);
    // Besides showing that Start is not repeated, this proves that it ran, since a missing Start
    // would give index -1 and pass the first order check.
    EXPECT_EQ(Count("r.Start"), 1);
    EXPECT_EQ(Count("r.Update"), 2);
}

TEST_F(LifecycleTest, ComponentOnInactiveObjectWakesOnlyWhenActivated) {
    GameObject* o = GameObject::Create("A");
    o->SetActive(false);
    o->AddComponent<Recorder>();
    engine.Frame(0.02f);
    EXPECT_TRUE(events.empty());
    o->SetActive(true);
    // The exact match also shows that SetActive wakes the component at once and leaves Start for a
    // later frame.
    EXPECT_EQ(events, (std::vector<std::string>{"r.Awake", "r.OnEnable"}));
}

TEST_F(LifecycleTest, SwitchingAParentOffDisablesChildrenAndStopsTheirRoutines) {
    GameObject* parent = GameObject::Create("Parent");
    GameObject* child = GameObject::Create("Child");
    child->transform().SetParent(&parent->transform());
    auto* rec = child->AddComponent<Recorder>();
    int steps = 0;
    // The lambda keeps a name because the coroutine reads its captures through the lambda object,
    // which must still exist at each resume.
    auto routine = [&steps]() -> Routine {
        for (;;) {
            ++steps;
            co_await NextFrame();
        }
    };
    rec->StartRoutine(routine());
    engine.RunFrames(3);
    // One step inside StartRoutine plus one in each of the three frames.
    EXPECT_EQ(steps, 4);
    parent->SetActive(false);
    EXPECT_FALSE(child->activeInHierarchy());
    // Switching the parent off leaves the child's own flag set, so the child comes back with the
    // parent below.
    EXPECT_TRUE(child->activeSelf());
    EXPECT_EQ(Count("r.OnDisable"), 1);
    events.clear();
    engine.RunFrames(3);
    EXPECT_EQ(steps, 4);
    EXPECT_EQ(Count("r.Update"), 0);
    parent->SetActive(true);
    EXPECT_EQ(Count("r.OnEnable"), 1);
    // The log was cleared before reactivation, so zero means that the component is enabled again
    // without a second Awake.
    EXPECT_EQ(Count("r.Awake"), 0);
}

TEST_F(LifecycleTest, DestructionIsDeferredToTheEndOfTheFrame) {
    GameObject* o = GameObject::Create("Doomed");
    GameObject* c = GameObject::Create("Kid");
    c->transform().SetParent(&o->transform());
    c->AddComponent<Recorder>()->label = "kid";
    // Ids are taken while the objects exist, because the pointers must not be used once the frame
    // has destroyed them.
    int64_t id = o->GetInstanceID(), kid = c->GetInstanceID();
    engine.Frame(0.02f);
    Destroy(o);
    EXPECT_TRUE(engine.IsAlive(id));
    // Between Destroy and the end of the frame the object is still alive by id but already hidden
    // from lookup by name.
    EXPECT_EQ(GameObject::Find("Doomed"), nullptr);
    engine.Frame(0.02f);
    EXPECT_FALSE(engine.IsAlive(id));
    // The child was never passed to Destroy; it goes with its parent.
    EXPECT_FALSE(engine.IsAlive(kid));
    EXPECT_LT(IndexOf("kid.OnDisable"), IndexOf("kid.OnDestroy"));
    EXPECT_TRUE(engine.activeScene()->rootObjects().empty());
}

TEST_F(LifecycleTest, ADestroyedComponentIsNotFoundAtOnceAndGoesAtTheEndOfTheFrame) {
    GameObject* o = GameObject::Create("A");
    auto* r = o->AddComponent<Recorder>();
    engine.Frame(0.02f);
    Destroy(r);
    EXPECT_EQ(o->GetComponent<Recorder>(), nullptr);
    EXPECT_EQ(Count("r.OnDestroy"), 0);
    engine.Frame(0.02f);
    EXPECT_EQ(Count("r.OnDestroy"), 1);
    EXPECT_TRUE(o->components().empty());
}

TEST_F(LifecycleTest, DisablingAComponentStopsUpdatesAndEnablingStartsIt) {
    GameObject* o = GameObject::Create("A");
    auto* r = o->AddComponent<Recorder>();
    r->SetEnabled(false);
    engine.Frame(0.02f);
    // Start is held back while the component is disabled, not skipped: it runs in the first frame
    // after enabling.
    EXPECT_EQ(Count("r.Start"), 0);
    r->SetEnabled(true);
    engine.Frame(0.02f);
    EXPECT_EQ(Count("r.Start"), 1);
    EXPECT_EQ(Count("r.Update"), 1);
}

TEST_F(LifecycleTest, LookupsByNameTagAndTypeSkipInactiveObjects) {
    GameObject* a = GameObject::Create("Bus");
    GameObject* b = GameObject::Create("Bus");
    b->SetTag("Player");
    b->AddComponent<Recorder>();
    EXPECT_EQ(GameObject::Find("Bus"), a);  // first in load order
    a->SetActive(false);
    EXPECT_EQ(GameObject::Find("Bus"), b);
    EXPECT_EQ(GameObject::FindWithTag("Player"), b);
    EXPECT_EQ(engine.FindObjectOfType<Recorder>(), b->GetComponent<Recorder>());
    b->SetActive(false);
    EXPECT_EQ(GameObject::Find("Bus"), nullptr);
    EXPECT_EQ(engine.FindObjectOfType<Recorder>(), nullptr);
    // Passing true makes the lookup include inactive objects.
    EXPECT_NE(engine.FindObjectOfType<Recorder>(true), nullptr);
}

TEST_F(LifecycleTest, SendMessageCallsRegisteredMethodsAndIgnoresMissingReceivers) {
    GameObject* o = GameObject::Create("A");
    o->AddComponent<Recorder>();
    // Drops the Awake and OnEnable from AddComponent, so the exact comparison below holds just
    // what the messages caused.
    events.clear();
    o->SendMessage("Ping");
    o->SendMessage("Take", 7);
    o->SendMessage("NoSuchMethod");
    EXPECT_EQ(events, (std::vector<std::string>{"r.Ping", "r.Take7"}));
}

TEST_F(LifecycleTest, InvokeAndInvokeRepeatingCallByNameUntilCancelled) {
    GameObject* o = GameObject::Create("A");
    auto* r = o->AddComponent<Recorder>();
    r->Invoke("Ping", 0.1f);
    engine.RunSeconds(0.05f);
    EXPECT_EQ(Count("r.Ping"), 0);
    // About 0.15 s have now passed in total, beyond the 0.1 s delay.
    engine.RunSeconds(0.1f);
    EXPECT_EQ(Count("r.Ping"), 1);
    r->InvokeRepeating("Ping", 0.0f, 0.25f);
    engine.RunSeconds(1.0f);
    // One call is left over from Invoke, so this asks for at least four repeats. With no delay and
    // a 0.25 s period they fall near 0, 0.25, 0.5 and 0.75 s; a fifth near 1.0 s may or may not
    // fit.
    EXPECT_GE(Count("r.Ping"), 5);
    EXPECT_TRUE(r->IsInvoking("Ping"));
    r->CancelInvoke("Ping");
    int before = Count("r.Ping");
    engine.RunSeconds(1.0f);
    EXPECT_EQ(Count("r.Ping"), before);
}

TEST_F(LifecycleTest, BatchDelaysAwakeUntilTheWholeHierarchyExists) {
    engine.BeginBatch();
    GameObject* o = GameObject::Create("A");
    o->AddComponent<Recorder>();
    EXPECT_TRUE(events.empty());
    engine.EndBatch();
    // Both callbacks were held back by the batch and run inside EndBatch, before any frame.
    EXPECT_EQ(events, (std::vector<std::string>{"r.Awake", "r.OnEnable"}));
}

TEST(Transform, ReparentingKeepsOrResetsTheWorldPose) {
    Engine engine;
    GameObject* p = GameObject::Create("P");
    p->transform().SetPosition({10, 0, 0});
    p->transform().SetEulerAngles({0, 90, 0});
    GameObject* c = GameObject::Create("C");
    c->transform().SetPosition({10, 0, 5});
    // With true the world pose is kept and the local one recomputed. The offset from the parent is
    // (0, 0, 5); a yaw of 90 turns the parent's right to world -z, so that offset reads as -5 on
    // local x.
    c->transform().SetParent(&p->transform(), true);
    EXPECT_NEAR(glm::distance(c->transform().position(), Vec3(10, 0, 5)), 0.0f, 1e-4f);
    EXPECT_NEAR(c->transform().localPosition().x, -5.0f, 1e-4f);  // forward of the parent is +x
    GameObject* d = GameObject::Create("D");
    d->transform().SetLocalPosition({0, 0, 1});
    // With false the local pose is kept instead: one unit along the parent's forward, world +x,
    // added to x = 10 gives 11.
    d->transform().SetParent(&p->transform(), false);
    EXPECT_NEAR(glm::distance(d->transform().position(), Vec3(11, 0, 0)), 0.0f, 1e-4f);
    EXPECT_EQ(p->transform().GetChild(1), &d->transform());
    EXPECT_EQ(d->transform().GetSiblingIndex(), 1);
    EXPECT_EQ(c->scene(), p->scene());
    EXPECT_EQ(p->transform().Find("D"), &d->transform());
    Vec3 local = p->transform().InverseTransformPoint(p->transform().TransformPoint({1, 2, 3}));
    EXPECT_NEAR(glm::distance(local, Vec3(1, 2, 3)), 0.0f, 1e-4f);
}

TEST(Transform, MovementInOwnAndWorldSpaceAndLookAt) {
    Engine engine;
    Transform& t = GameObject::Create("T")->transform();
    t.SetEulerAngles({0, 90, 0});
    t.Translate({0, 0, 2});  // own forward is +x
    EXPECT_NEAR(glm::distance(t.position(), Vec3(2, 0, 0)), 0.0f, 1e-4f);
    t.Translate({0, 0, 2}, Space::World);
    EXPECT_NEAR(glm::distance(t.position(), Vec3(2, 0, 2)), 0.0f, 1e-4f);
    t.Rotate({0, 90, 0}, Space::World);
    EXPECT_NEAR(t.eulerAngles().y, 180.0f, 1e-3f);
    // The object stands at (2, 0, 2), so the target lies 8 units along +z, opposite to where the
    // yaw of 180 was facing.
    t.LookAt(Vec3(2, 0, 10));
    EXPECT_NEAR(glm::distance(t.forward(), Vec3(0, 0, 1)), 0.0f, 1e-4f);
}

// Destroys another root at once from its OnDestroy, as a manager tearing down what it made.
class RootKiller : public Recorder {
  public:
    GameObject* victim = nullptr;
    void OnDestroy() override {
        // Logging comes first so that "b.OnDestroy" precedes the entries caused by destroying the
        // victim.
        Recorder::OnDestroy();
        Engine::Current().DestroyImmediate(victim);
    }
};

// Marks when the frame of a routine goes.
struct FrameGuard {
    bool* gone;
    // The routine using this guard loops forever, so the destructor runs only when the suspended
    // coroutine frame itself is destroyed.
    ~FrameGuard() { *gone = true; }
};

// Shutting the engine down disables, then destroys, every object: scene by scene, root by root in
// order, children with their root, each once, even when a callback destroys a later root itself.
TEST_F(LifecycleTest, ShuttingDownDisablesThenDestroysEveryObjectRootByRoot) {
    // Declared outside the block because the guard writes to it while the engine is being torn
    // down.
    bool routineGone = false;
    {
        auto shut = std::make_unique<Engine>();
        auto make = [](const char* label, GameObject* parent = nullptr) {
            GameObject* o = GameObject::Create(label);
            if (parent) o->transform().SetParent(&parent->transform());
            o->AddComponent<Recorder>()->label = label;
            return o;
        };
        GameObject* a = make("a");
        make("a1", a);
        make("a2", a);
        GameObject* b = GameObject::Create("b");
        auto* killer = b->AddComponent<RootKiller>();
        killer->label = "b";
        GameObject* kept = make("kept");
        // Moves the object to the persistent scene, which is why it leads the expected order
        // although a and b were created earlier.
        DontDestroyOnLoad(kept);
        GameObject* c = make("c");
        killer->victim = c;
        // Its OnDisable happens here and is cleared from the log below, so shutdown adds just its
        // OnDestroy.
        make("asleep")->SetActive(false);
        // The pointer is a parameter, not a capture: parameters are copied into the coroutine
        // frame, while this unnamed lambda is gone after the statement.
        a->GetComponent<Recorder>()->StartRoutine([](bool* gone) -> Routine {
            FrameGuard guard{gone};
            for (;;) co_await NextFrame();
        }(&routineGone));
        shut->RunFrames(1);
        events.clear();
        shut.reset();
    }
    // A root's whole subtree is disabled before any of it is destroyed. The entries for c appear
    // once, right after b.OnDestroy, so the walk over the roots must cope with one vanishing ahead
    // of it.
    const std::vector<std::string> expected = {
        "kept.OnDisable",   "kept.OnDestroy",                                 // persistent scene
        "a.OnDisable",      "a1.OnDisable",   "a2.OnDisable", "a.OnDestroy",  // first root
        "a1.OnDestroy",     "a2.OnDestroy",   "b.OnDisable",  "b.OnDestroy",  //
        "c.OnDisable",      "c.OnDestroy",                                    // by b, at once
        "asleep.OnDestroy",                                                   // never re-enabled
    };
    EXPECT_EQ(events, expected);
    EXPECT_TRUE(routineGone);
}

}  // namespace
