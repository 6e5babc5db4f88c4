// Pedestrians, cyclists and cows on a real waypoint follower and animator: the state for moving
// and standing, the actions waypoints call by name (a sit that is not cut short, vanishing, a
// run), and the standing animals' random idles, entered at random points every 3 to 5 seconds.
#include <gtest/gtest.h>

#include <cmath>
#include <set>

#include "engine/animation/Animator.h"
#include "engine/core/Engine.h"
#include "engine/core/Random.h"
#include "engine/runtime/Runtime.h"
#include "game/GameTypes.h"
#include "game/ambience/BicycleRun.h"
#include "game/ambience/CattleController.h"
#include "game/ambience/CharacterWalk.h"
#include "game/ambience/ChickenController.h"
#include "game/ambience/GoatController.h"
#include "game/ambience/SapiWalk.h"
#include "packages/waypoints/Waypoint.h"
#include "packages/waypoints/WaypointMover.h"
#include "packages/waypoints/WaypointPath.h"
#include "tests/common/HeadlessWorld.h"

namespace trayek::testing {
namespace {

using eng::Vec3;

// Builds walking figures and standing animals in a headless world, steps it by frames or seconds,
// and compares animator states, mover flags and timers with a worked timeline. A walking test
// makes a Path first, then a figure whose animator, mover and walker share one object, so the
// mover's progress decides which state is expected. Standing animals need no path: they get an
// animator and a list of idle names. The clips hold the scale at one throughout, so playing them
// leaves a figure's size unchanged.
std::shared_ptr<eng::AnimationClip> Clip(const std::string& name, float length, bool loop) {
    auto clip = std::make_shared<eng::AnimationClip>(name, length, loop);
    clip->AddTrack("").AddScale(0.0f, Vec3(1.0f)).AddScale(length, Vec3(1.0f));
    return clip;
}

class WalkersTest : public eng::testing::HeadlessWorldTest {
  protected:
    WalkersTest() {
        eng::RegisterEngineTypes();
        RegisterGameTypes();
    }

    // A straight path of two points 10 m apart; the first point waits `wait` seconds and may
    // name a call on arrival.
    pkg::WaypointPath* Path(float wait, const std::string& onReach = {}) {
        eng::GameObject* o = world.Create("Jalur");
        // Figures start at the origin, so at 2 m/s the first point is reached after 1 s, and the
        // second takes another 5 s of walking.
        for (float z : {2.0f, 12.0f}) {
            eng::GameObject* p = world.Create("Titik");
            p->transform().SetParent(&o->transform(), false);
            p->transform().SetPosition(Vec3(0, 0, z));
        }
        auto* first = o->transform().GetChild(0)->gameObject().AddComponent<pkg::Waypoint>();
        first->waitSeconds = wait;
        first->onReach = onReach;
        return o->AddComponent<pkg::WaypointPath>();
    }

    // A figure with the states named, a follower on `path` at 2 m/s, and the walker T.
    template <class T>
    T* Figure(pkg::WaypointPath* path, std::vector<eng::AnimatorState> states) {
        world.engine().BeginBatch();
        eng::GameObject* o = world.Create("Sosok");
        anim = o->AddComponent<eng::Animator>();
        anim->states = std::move(states);
        mover = o->AddComponent<pkg::WaypointMover>();
        mover->path = path;
        mover->speed = 2.0f;
        T* walker = o->AddComponent<T>();
        world.engine().EndBatch();
        return walker;
    }

    std::vector<eng::AnimatorState> States(std::initializer_list<const char*> names) {
        std::vector<eng::AnimatorState> out;
        for (const char* n : names) out.push_back({n, Clip(n, 1.0f, true)});
        return out;
    }

    // Both pointers belong to the figure made last: a second call of Figure overwrites them.
    eng::Animator* anim = nullptr;
    pkg::WaypointMover* mover = nullptr;
};

// Times count from the start of each case. After 10 frames (about 0.17 s) the figure is on its
// way; it arrives at 1 s and waits until 3 s, so at 1.67 s it stands and at 3.67 s it is walking
// to the far point.
TEST_F(WalkersTest, EachFigurePlaysItsMovingStateOnTheWayAndItsStandingStateAtAStop) {
    struct Case {
        const char* type;
        const char* moving;
        const char* standing;
    };
    for (Case k : {Case{"CharacterWalk", "walk", "idle1"}, Case{"BicycleRun", "Take 001", "idle1"},
                   Case{"SapiWalk", "walk", "eat"}}) {
        SCOPED_TRACE(k.type);
        pkg::WaypointPath* path = Path(2.0f);
        world.engine().BeginBatch();
        eng::GameObject* o = world.Create(k.type);
        auto* a = o->AddComponent<eng::Animator>();
        a->states = States({k.moving, k.standing, "run", "sit"});
        auto* m = o->AddComponent<pkg::WaypointMover>();
        m->path = path;
        m->speed = 2.0f;
        ASSERT_NE(o->AddComponent(k.type), nullptr);
        world.engine().EndBatch();
        world.StepFrames(10);  // walking to the first point, 2 m away
        EXPECT_TRUE(m->isMoving());
        EXPECT_EQ(a->currentStateName(), k.moving);
        world.StepSeconds(1.5f);  // standing there for two seconds
        EXPECT_FALSE(m->isMoving());
        EXPECT_EQ(a->currentStateName(), k.standing);
        world.StepSeconds(2.0f);
        EXPECT_TRUE(m->isMoving());
        EXPECT_EQ(a->currentStateName(), k.moving);
        // Switched off so that this figure does not keep walking while the next case steps the
        // same world.
        o->SetActive(false);
    }
    EXPECT_EQ(world.ErrorCount(), 0);
}

// Arrival at 1 s starts the 2 s sit, but the waypoint lets go at 2 s. At 2.2 s the follower
// therefore moves while the animator still sits; the clip ends at 3 s, and at 3.7 s the flag is
// down and walking shows again.
TEST_F(WalkersTest, APedestrianToldToSitKeepsSittingUntilItsAnimatorIsBackInIdle) {
    auto states = States({"walk", "idle1", "run"});
    // Built by hand because it must not loop as the clips from States do: reaching the end of the
    // clip is what sends the animator to idle1.
    eng::AnimatorState sit{"sit", Clip("sit", 2.0f, false)};
    sit.exitState = "idle1";
    sit.exitFade = 0.1f;
    states.push_back(sit);
    // The waypoint calls Sit by name when the pedestrian arrives; it moves on after 1 s.
    CharacterWalk* walker = Figure<CharacterWalk>(Path(1.0f, "Sit"), states);
    world.StepSeconds(1.2f);
    EXPECT_TRUE(walker->inSpecialAction);
    EXPECT_EQ(anim->currentStateName(), "sit");
    world.StepSeconds(1.0f);
    ASSERT_TRUE(mover->isMoving()) << "the follower walks on";
    EXPECT_EQ(anim->currentStateName(), "sit") << "the sit is not cut short by walking";
    world.StepSeconds(1.5f);  // at 3 s the sit clip ends and the animator goes back to idle1 itself
    EXPECT_FALSE(walker->inSpecialAction);
    EXPECT_EQ(anim->currentStateName(), "walk");

    walker->Run();
    EXPECT_EQ(anim->currentStateName(), "run");
    walker->Hilang();
    EXPECT_FALSE(walker->gameObject().activeSelf());
    world.StepSeconds(2.0f);
    EXPECT_FALSE(walker->gameObject().activeSelf()) << "gone for good";
}

TEST_F(WalkersTest, CyclistsAndCowsRunOnRequestAndCowsVanish) {
    BicycleRun* bike = Figure<BicycleRun>(Path(5.0f), States({"Take 001", "idle1", "run"}));
    world.StepFrames(1);
    bike->Run();
    EXPECT_EQ(anim->currentStateName(), "run");
    // From here on anim is the cow's animator, no longer the bike's.
    SapiWalk* cow = Figure<SapiWalk>(Path(5.0f), States({"walk", "eat", "run"}));
    world.StepFrames(1);
    cow->Run();
    EXPECT_EQ(anim->currentStateName(), "run");
    cow->Hilang();
    EXPECT_FALSE(cow->gameObject().activeSelf());
}

// Figure is not used, as it would add an animator. One second covers about 60 frames, so a count
// of one shows that the warning is not repeated each frame.
TEST_F(WalkersTest, AFigureWithoutAnAnimatorIsReportedOnceAndStillWalks) {
    pkg::WaypointPath* path = Path(0.0f);
    world.engine().BeginBatch();
    eng::GameObject* o = world.Create("TanpaAnimator");
    auto* m = o->AddComponent<pkg::WaypointMover>();
    m->path = path;
    o->AddComponent<CharacterWalk>();
    world.engine().EndBatch();
    world.StepSeconds(1.0f);
    EXPECT_GT(o->transform().position().z, 0.5f);
    EXPECT_EQ(world.log().Count(eng::LogLevel::Warning), 1);
}

// Standing animals.

template <class T>
T* Animal(eng::testing::HeadlessWorld& world, const char* name, std::vector<std::string> idles,
          float clipLength = 2.0f) {
    world.engine().BeginBatch();
    eng::GameObject* o = world.Create(name);
    auto* a = o->AddComponent<eng::Animator>();
    // The names are read here before they are moved into animNames; the other way round, the loop
    // would find an emptied list.
    for (const std::string& n : idles) a->states.push_back({n, Clip(n, clipLength, true)});
    T* animal = o->AddComponent<T>();
    animal->animNames = std::move(idles);
    world.engine().EndBatch();
    return animal;
}

// With a single idle the state name cannot reveal a new choice, so the test watches the timer,
// which counts down and rises when drawn again. The 10 s clip keeps the entry point readable: one
// frame advances the normalized time by only about 0.002.
TEST_F(WalkersTest, AStandingAnimalReentersItsIdleEveryThreeToFiveSecondsAtARandomPoint) {
    auto* cow = Animal<CattleController>(world, "Sapi", {"makan"}, 10.0f);
    auto* cowAnim = cow->GetComponent<eng::Animator>();
    world.StepFrames(1);
    std::vector<float> choices{0.0f}, entries{cowAnim->normalizedTime()};
    EXPECT_GE(cow->timer, 3.0f);
    EXPECT_LE(cow->timer, 5.0f);
    float last = cow->timer, t = 0.0f;
    for (int i = 0; i < 60 * 30; ++i) {
        world.StepFrames(1);
        t += 1.0f / 60.0f;
        if (cow->timer > last) {  // a new choice: the timer was drawn again
            choices.push_back(t);
            entries.push_back(cowAnim->normalizedTime());
        }
        last = cow->timer;
    }
    // Draws at most 5 s apart give at least five new choices in 30 s, which with the one at the
    // start makes six.
    ASSERT_GE(choices.size(), 6u);
    for (size_t i = 1; i < choices.size(); ++i) {
        EXPECT_GE(choices[i] - choices[i - 1], 3.0f - 0.05f);
        EXPECT_LE(choices[i] - choices[i - 1], 5.0f + 0.05f);
        EXPECT_EQ(cowAnim->currentStateName(), "makan");
    }
    std::set<int> tenths;
    // fmod drops whole cycles and the factor sorts the rest into ten bins: 2.37 becomes 0.37 and
    // then 3. A fixed entry point would fill a single bin.
    for (float e : entries) tenths.insert(static_cast<int>(std::fmod(e, 1.0f) * 10.0f));
    EXPECT_GE(tenths.size(), 3u) << "entered at different points of the cycle";
}

TEST_F(WalkersTest, ThreeAnimalsSideBySideStartOutOfStepAndPickAmongTheirIdles) {
    // The fixed seed makes the draws repeat from run to run.
    eng::Random::InitState(7);
    std::vector<eng::Animator*> anims;
    anims.push_back(
        Animal<CattleController>(world, "Sapi", {"a", "b"})->GetComponent<eng::Animator>());
    anims.push_back(
        Animal<ChickenController>(world, "Ayam", {"a", "b"})->GetComponent<eng::Animator>());
    anims.push_back(
        Animal<GoatController>(world, "Kambing", {"a", "b"})->GetComponent<eng::Animator>());
    world.StepFrames(1);
    EXPECT_NE(anims[0]->normalizedTime(), anims[1]->normalizedTime());
    EXPECT_NE(anims[1]->normalizedTime(), anims[2]->normalizedTime());
    std::set<std::string> seen;
    // One minute holds at least eleven further choices per animal; the names seen are pooled over
    // the three.
    for (int i = 0; i < 60 * 60; ++i) {
        world.StepFrames(1);
        for (auto* a : anims) seen.insert(a->currentStateName());
    }
    EXPECT_EQ(seen, (std::set<std::string>{"a", "b"}));
}

// The target lies 10 m along +x and 48 m higher. The height must not tilt the goat, so forward is
// (1, 0, 0), and no frame is needed for the turn.
TEST_F(WalkersTest, SetTargetTurnsOnlyTheHeadingTowardThePoint) {
    auto* goat = Animal<GoatController>(world, "Kambing", {"a"});
    goat->transform().SetPosition(Vec3(10, 2, 10));
    goat->SetTarget(Vec3(20, 50, 10));
    const Vec3 f = goat->transform().forward();
    EXPECT_NEAR(f.x, 1.0f, 1e-5f);
    EXPECT_NEAR(f.y, 0.0f, 1e-5f);
    EXPECT_EQ(goat->transform().position(), Vec3(10, 2, 10));
}

}  // namespace
}  // namespace trayek::testing
