// The passenger's animation on a real follower and animator: walk while the follower moves, idle
// while it stands, one-off sit and run that hold until the animator is back in idle, the calls
// that waypoints make by name, and the seat path chosen from the bus when boarding starts.
#include <gtest/gtest.h>

#include "engine/animation/Animator.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/AudioSystem.h"
#include "engine/audio/NullAudioBackend.h"
#include "engine/audio/Synth.h"
#include "engine/core/Engine.h"
#include "engine/runtime/Runtime.h"
#include "game/GameTypes.h"
#include "game/route/PenumpangMover.h"
#include "packages/waypoints/Waypoint.h"
#include "packages/waypoints/WaypointManager.h"
#include "packages/waypoints/WaypointMover.h"
#include "packages/waypoints/WaypointPath.h"
#include "tests/common/HeadlessWorld.h"

namespace trayek::testing {
namespace {

std::shared_ptr<eng::AnimationClip> BodyClip(const std::string& name, float length, bool loop) {
    auto clip = std::make_shared<eng::AnimationClip>(name, length, loop);
    clip->AddTrack("Badan").AddPosition(0.0f, eng::Vec3(0.0f)).AddPosition(length, eng::Vec3(0.0f));
    return clip;
}

class PenumpangMoverTest : public ::testing::Test {
  protected:
    PenumpangMoverTest() {
        eng::RegisterEngineTypes();
        pkg::RegisterWaypointTypes();
        RegisterGameTypes();
        audio = world.engine().AddSystem(std::make_unique<eng::AudioSystem>(
            world.engine(), std::make_unique<eng::NullAudioBackend>()));
    }

    // A path of points at these world positions; the last point may name an arrival call.
    pkg::WaypointPath* Path(const std::string& name, std::vector<eng::Vec3> points,
                            const std::string& lastCall = {}) {
        eng::GameObject* o = world.Create(name);
        for (const eng::Vec3& p : points) {
            eng::GameObject* point = world.Create(name + "_titik");
            point->transform().SetParent(&o->transform(), false);
            point->transform().SetPosition(p);
        }
        if (!lastCall.empty())
            o->transform()
                .GetChild(o->transform().childCount() - 1)
                ->gameObject()
                .AddComponent<pkg::Waypoint>()
                ->onReach = lastCall;
        return o->AddComponent<pkg::WaypointPath>();
    }

    // A passenger as a stop carries it: animator, audio source, a disabled follower, the mover.
    PenumpangMover* Passenger(pkg::WaypointPath* path, bool leaveFollowerUnset = true) {
        world.engine().BeginBatch();
        eng::GameObject* p = world.Create("Penumpang");
        eng::GameObject* body = world.Create("Badan");
        body->transform().SetParent(&p->transform(), false);
        anim = p->AddComponent<eng::Animator>();
        anim->states = {
            eng::AnimatorState{"idle", BodyClip("idle", 2.0f, true)},
            eng::AnimatorState{"walk", BodyClip("walk", 1.0f, true)},
            eng::AnimatorState{"sit", BodyClip("sit", 1.0f, false), 1.0f, "idle", 0.2f},
            eng::AnimatorState{"run", BodyClip("run", 0.5f, false), 1.0f, "idle", 0.1f}};
        source = p->AddComponent<eng::AudioSource>();
        source->playOnAwake = false;
        follower = p->AddComponent<pkg::WaypointMover>();
        follower->path = path;
        follower->speed = 1.0f;
        follower->SetEnabled(false);
        auto* mover = p->AddComponent<PenumpangMover>();
        if (!leaveFollowerUnset) mover->waypointMover = follower;
        world.engine().EndBatch();
        return mover;
    }

    // The animator state now and each change of it over `frames` frames.
    std::vector<std::string> Watch(int frames) {
        std::vector<std::string> seen{anim->currentStateName()};
        for (int i = 0; i < frames; ++i) {
            world.StepFrames(1);
            const std::string& s = anim->currentStateName();
            if (seen.back() != s) seen.push_back(s);
        }
        return seen;
    }

    eng::testing::HeadlessWorld world;
    eng::AudioSystem* audio = nullptr;
    eng::Animator* anim = nullptr;
    eng::AudioSource* source = nullptr;
    pkg::WaypointMover* follower = nullptr;
};

TEST_F(PenumpangMoverTest, ItFindsItsFollowerAnimatorAndSourceOnItsOwnObject) {
    PenumpangMover* m = Passenger(Path("Jalur", {{0, 0, 2}}));
    EXPECT_EQ(m->waypointMover, follower);
    EXPECT_EQ(m->anim, anim);
    EXPECT_EQ(m->source, source);
    EXPECT_EQ(world.ErrorCount(), 0);
}

TEST_F(PenumpangMoverTest, AWaitingPassengerIdlesWalksOnceBoardingStartsAndSitsAtItsSeat) {
    PenumpangMover* m = Passenger(Path("Jalur", {{0, 0, 1}, {1, 0, 1}}, "Sit"), false);
    world.StepFrames(1);
    EXPECT_EQ(Watch(30), (std::vector<std::string>{"idle"}));
    EXPECT_FALSE(follower->enabled());

    follower->SetEnabled(true);                     // the boarding command
    std::vector<std::string> seen = Watch(60 * 4);  // 2 m at 1 m/s, then the 1 s sit and its fade
    EXPECT_EQ(seen, (std::vector<std::string>{"idle", "walk", "sit", "idle"}));
    EXPECT_FALSE(m->inSpecialAction);
    EXPECT_TRUE(follower->finished());
    EXPECT_EQ(world.ErrorCount(), 0);
}

TEST_F(PenumpangMoverTest, WhileASpecialActionPlaysTheFollowerDoesNotSwitchWalkOrIdle) {
    PenumpangMover* m = Passenger(Path("Jalur", {{0, 0, 5}}));
    world.StepFrames(2);
    m->Run();
    EXPECT_TRUE(m->inSpecialAction);
    follower->SetEnabled(true);  // it starts moving while the run plays
    world.StepFrames(10);
    EXPECT_TRUE(follower->isMoving());
    EXPECT_EQ(anim->currentStateName(), "run");
    // The run's own exit transition brings "idle", which releases the passenger to walk.
    std::vector<std::string> seen = Watch(60);
    EXPECT_EQ(seen, (std::vector<std::string>{"run", "idle", "walk"}));
    EXPECT_FALSE(m->inSpecialAction);
}

TEST_F(PenumpangMoverTest, WaypointsCallSitRunHilangAndPlaySoundByName) {
    PenumpangMover* m = Passenger(Path("Jalur", {{0, 0, 1}}));
    m->sound = eng::synth::MakeClip("suaraPenumpang", eng::synth::Sine(440.0f, 0.2f));
    eng::GameObject& p = m->gameObject();

    p.SendMessage("PlaySound");
    EXPECT_EQ(audio->nullBackend()->CountPlays("suaraPenumpang"), 1);
    p.SendMessage("Sit");
    EXPECT_TRUE(m->inSpecialAction);
    world.StepFrames(1);
    EXPECT_EQ(anim->currentStateName(), "sit");
    p.SendMessage("Hilang");
    EXPECT_FALSE(p.activeSelf());

    m->sound = nullptr;  // a passenger without a sound stays quiet
    m->PlaySound();
    EXPECT_EQ(audio->nullBackend()->CountPlays("suaraPenumpang"), 1);
}

TEST_F(PenumpangMoverTest, APassengerWithoutAnAnimatorIsReportedAndStillWalks) {
    pkg::WaypointPath* path = Path("Jalur", {{0, 0, 1}});
    world.engine().BeginBatch();
    eng::GameObject* p = world.Create("Penumpang");
    auto* f = p->AddComponent<pkg::WaypointMover>();
    f->path = path;
    auto* m = p->AddComponent<PenumpangMover>();
    world.engine().EndBatch();
    m->Sit();
    world.StepFrames(60);
    EXPECT_TRUE(f->finished());
    EXPECT_EQ(world.log().Count(eng::LogLevel::Warning), 1);
    EXPECT_EQ(world.ErrorCount(), 0);
}

// Seat paths on the bus's holder tagged "Waypoint"; the follower takes its seat's path when the
// boarding command first enables it.
struct SeatCase {
    bool passenger;
    int seat;
    bool takesSeatPath;
};

TEST_F(PenumpangMoverTest, ABoardingPassengerWalksThePathOfItsSeatNumber) {
    eng::GameObject* holder = world.Create("Waypoint");
    holder->SetTag("Waypoint");
    auto* seats = holder->AddComponent<pkg::WaypointManager>();
    pkg::WaypointPath* seatPaths[10];
    pkg::WaypointPath** fields[] = {&seats->waypoint1, &seats->waypoint2, &seats->waypoint3,
                                    &seats->waypoint4, &seats->waypoint5, &seats->waypoint6,
                                    &seats->waypoint7, &seats->waypoint8, &seats->waypoint9,
                                    &seats->waypoint10};
    for (int i = 0; i < 10; ++i)
        *fields[i] = seatPaths[i] =
            Path("Kursi" + std::to_string(i + 1), {{static_cast<float>(i), 0, 3}});
    pkg::WaypointPath* scenePath = Path("JalurHalte", {{-5, 0, 0}});

    const SeatCase cases[] = {{true, 1, true},  {true, 3, true},   {true, 10, true},
                              {true, 0, false}, {true, 11, false}, {true, -2, false},
                              {false, 3, false}};
    for (const SeatCase& c : cases) {
        Passenger(scenePath);
        follower->passenger = c.passenger;
        follower->seat = c.seat;
        follower->SetEnabled(true);
        world.StepFrames(1);
        EXPECT_EQ(follower->path, c.takesSeatPath ? seatPaths[c.seat - 1] : scenePath)
            << "passenger " << c.passenger << ", seat " << c.seat;
    }
}

}  // namespace
}  // namespace trayek::testing
