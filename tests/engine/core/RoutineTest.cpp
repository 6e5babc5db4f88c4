// Stepped routines: waits on frames, seconds, end of frame, fixed steps, operations; stopping.
#include <gtest/gtest.h>

#include <functional>
#include <type_traits>

#include "engine/core/AsyncOperation.h"
#include "engine/core/Engine.h"
#include "engine/math/Math.h"

using namespace eng;

namespace {

// Checks when a suspended routine resumes and when it stops for good. The fixture holds an engine
// and an empty component to start routines on. A test starts a coroutine lambda there, advances
// frames or seconds, and reads the variables that the lambda changes by reference. The lambdas are
// named locals because a coroutine reaches its captures through the lambda object at each resume.
// Two further tests cover the clamping of frame time and the repeatability of random sequences.
class Host : public Component {};

class RoutineTest : public ::testing::Test {
  protected:
    Engine engine;
    // Members are initialised in the order of their declaration, so engine must stay above host:
    // the engine has to exist when this initializer creates the object.
    Host* host = GameObject::Create("Host")->AddComponent<Host>();
};

TEST_F(RoutineTest, NextFrameResumesOncePerFrameStartingTheNextFrame) {
    int n = 0;
    auto r = [&]() -> Routine {
        for (;;) {
            ++n;
            co_await NextFrame();
        }
    };
    host->StartRoutine(r());
    EXPECT_EQ(n, 1);  // runs at once up to its first wait
    engine.RunFrames(5);
    EXPECT_EQ(n, 6);
}

TEST_F(RoutineTest, WaitSecondsUsesScaledTimeAndRealSecondsIgnoresTheScale) {
    bool scaled = false, real = false;
    auto a = [&]() -> Routine {
        co_await WaitSeconds(1.0f);
        scaled = true;
    };
    auto b = [&]() -> Routine {
        co_await WaitRealSeconds(1.0f);
        real = true;
    };
    engine.time().timeScale = 0.5f;
    host->StartRoutine(a());
    host->StartRoutine(b());
    // At half scale 1.1 real seconds are 0.55 scaled ones, so only the real wait is over. The
    // further second below brings the scaled time to about 1.05.
    engine.RunSeconds(1.1f);
    EXPECT_TRUE(real);
    EXPECT_FALSE(scaled);
    engine.RunSeconds(1.0f);
    EXPECT_TRUE(scaled);
}

TEST_F(RoutineTest, EndOfFrameResumesAfterLateUpdateInTheSameFrame) {
    std::vector<int64_t> frames;
    auto r = [&]() -> Routine {
        co_await EndOfFrame();
        frames.push_back(engine.time().frameCount);
        co_await EndOfFrame();
        frames.push_back(engine.time().frameCount);
    };
    // This frame runs before the routine starts, so the first resume falls in frame 2. The second
    // wait begins during that end of frame and must hold until the one of frame 3, not complete in
    // the same pass.
    engine.Frame(0.016f);
    host->StartRoutine(r());
    engine.Frame(0.016f);
    engine.Frame(0.016f);
    EXPECT_EQ(frames, (std::vector<int64_t>{2, 3}));
}

TEST_F(RoutineTest, NextFixedStepResumesAfterAFixedStep) {
    int steps = 0;
    auto r = [&]() -> Routine {
        for (int i = 0; i < 3; ++i) {
            co_await NextFixedStep();
            ++steps;
        }
    };
    host->StartRoutine(r());
    engine.Frame(0.02f);
    EXPECT_EQ(steps, 1);
    // 0.04 s holds two fixed steps, and each resumes the routine once: 1 + 2 = 3.
    engine.Frame(0.04f);
    EXPECT_EQ(steps, 3);
}

TEST_F(RoutineTest, AwaitingAnAsynchronousOperationResumesWhenItIsDone) {
    auto op = std::make_shared<AsyncOperation>();
    bool resumed = false;
    auto r = [&]() -> Routine {
        co_await WaitAsync{op};  // braces call the constructor: no aggregate to destroy twice
        resumed = true;
    };
    host->StartRoutine(r());
    engine.RunFrames(3);
    EXPECT_FALSE(resumed);
    op->Finish();
    engine.RunFrames(1);
    EXPECT_TRUE(resumed);
    engine.RunFrames(1);
    // The lambda captures op by reference and so adds no owner; the copy inside the awaiter was
    // the only other one.
    EXPECT_EQ(op.use_count(), 1);  // the awaiter's copy was released exactly once
}

// The forms g++ 12 compiles wrongly do not compile: aggregate awaiters, and a predicate made
// inside the co_await.
auto g_ready = [] { return true; };
static_assert(!std::is_aggregate_v<WaitAsync> && !std::is_aggregate_v<WaitUntil> &&
              !std::is_aggregate_v<WaitRoutine>);
// A named predicate is an lvalue and is accepted. The two checks below use types without a
// reference, which stand for temporaries, and those must be refused.
static_assert(std::is_constructible_v<WaitUntil, decltype(g_ready)&>);
static_assert(!std::is_constructible_v<WaitUntil, decltype(g_ready)>);
static_assert(!std::is_constructible_v<WaitUntil, std::function<bool()>>);

TEST_F(RoutineTest, WaitUntilResumesInTheFirstPassInWhichItsConditionHolds) {
    auto open = std::make_shared<bool>(false);
    int steps = 0;
    auto r = [&]() -> Routine {
        // The predicate is a local of the coroutine, so it lives in the coroutine frame for as
        // long as the wait needs it.
        auto isOpen = [open] { return *open; };
        co_await WaitUntil(isOpen);
        ++steps;
        co_await WaitUntil(isOpen);  // holds already: no wait
        ++steps;
    };
    host->StartRoutine(r());
    engine.RunFrames(2);
    EXPECT_EQ(steps, 0);
    *open = true;
    engine.RunFrames(1);
    // One frame gives both steps: the first wait ends, and the second finds its condition true and
    // goes straight on.
    EXPECT_EQ(steps, 2);
    // The predicate's copy of the pointer has gone with the finished routine's frame.
    EXPECT_EQ(open.use_count(), 1);
}

TEST_F(RoutineTest, NestedRoutinesRunToTheirEndBeforeTheOuterOneContinues) {
    std::vector<std::string> log;
    auto inner = [&]() -> Routine {
        log.push_back("inner1");
        co_await NextFrame();
        log.push_back("inner2");
    };
    auto outer = [&]() -> Routine {
        log.push_back("outer1");
        co_await inner();
        log.push_back("outer2");
    };
    host->StartRoutine(outer());
    EXPECT_EQ(log, (std::vector<std::string>{"outer1", "inner1"}));
    // A single frame logs both lines, as the outer routine continues in the same pass in which the
    // inner one ends.
    engine.RunFrames(1);
    EXPECT_EQ(log, (std::vector<std::string>{"outer1", "inner1", "inner2", "outer2"}));
}

TEST_F(RoutineTest, ARoutineStoppedFromOutsideNeverResumesAgain) {
    int n = 0;
    auto r = [&]() -> Routine {
        for (;;) {
            ++n;
            co_await NextFrame();
        }
    };
    RoutineHandle h = host->StartRoutine(r());
    engine.RunFrames(2);
    EXPECT_TRUE(engine.scheduler().IsRunning(h));
    host->StopRoutine(h);
    EXPECT_FALSE(engine.scheduler().IsRunning(h));
    engine.RunFrames(3);
    // One step at the start and two from the frames; the three frames after the stop add none.
    EXPECT_EQ(n, 3);
}

TEST_F(RoutineTest, RoutinesEndWhenTheirComponentIsDisabledOrDestroyed) {
    int n = 0;
    auto r = [&]() -> Routine {
        for (;;) {
            ++n;
            co_await NextFrame();
        }
    };
    host->StartRoutine(r());
    host->SetEnabled(false);
    engine.RunFrames(2);
    EXPECT_EQ(n, 1);
    // Enabling must not revive the routine that ended. The count goes from 1 to 2 with the new
    // start and to 3 in the next frame; a revived routine would push it higher.
    host->SetEnabled(true);
    host->StartRoutine(r());
    Destroy(&host->gameObject());
    engine.RunFrames(3);
    EXPECT_EQ(n, 3);  // one more step in the frame whose end destroys the object, then none
    EXPECT_EQ(engine.scheduler().RunningCount(), 0u);
}

TEST_F(RoutineTest, TwoFadesWritingOneValueAtOnceBothRunAndTheLaterStartedWinsEachFrame) {
    // Two overlapping fades of one alpha: each steps every frame; the value ends at the target of
    // the one that finishes last, and never leaves 0..1.
    float alpha = 0.0f;
    bool outOfRange = false;
    auto fade = [&](float from, float to, float seconds) -> Routine {
        float t = 0;
        while (t < seconds) {
            t += Time::deltaTime();
            // The last step can carry t past seconds, so the range check below needs Lerp to stop
            // at the target and not run beyond it.
            alpha = math::Lerp(from, to, t / seconds);
            outOfRange |= alpha < 0.0f || alpha > 1.0f;
            co_await NextFrame();
        }
    };
    host->StartRoutine(fade(0.0f, 1.0f, 0.5f));
    engine.RunSeconds(0.1f);
    host->StartRoutine(fade(1.0f, 0.0f, 1.0f));
    engine.RunSeconds(0.3f);
    // About 0.3 s into its 1 s the fade-out has brought alpha to roughly 0.7.
    EXPECT_GT(alpha, 0.5f);  // the fade-out writes after the fade-in every frame
    // Long enough for both fades to finish; the fade-in ends first, which leaves the last write to
    // the fade-out.
    engine.RunSeconds(1.0f);
    EXPECT_FLOAT_EQ(alpha, 0.0f);
    EXPECT_FALSE(outOfRange);
    EXPECT_EQ(engine.scheduler().RunningCount(), 0u);
}

TEST(EngineTime, FrameTimeIsClampedAndFixedStepsPerFrameAreCapped) {
    Engine engine;
    struct Counter : Component {
        int fixed = 0;
        void FixedUpdate() override { ++fixed; }
    };
    auto* c = GameObject::Create("C")->AddComponent<Counter>();
    engine.Frame(0.02f);
    EXPECT_EQ(c->fixed, 1);
    engine.Frame(5.0f);  // a stall
    EXPECT_NEAR(engine.time().deltaTime, 1.0f / 3.0f, 1e-6f);
    // The clamped third of a second would still hold 16 steps of 0.02 s, so the limit per frame is
    // what decides the count here.
    EXPECT_EQ(c->fixed, 1 + engine.time().maxFixedStepsPerFrame);
    engine.Frame(0.02f);
    // Allows at most two steps in this frame, so the steps cut off by the limit must not be made
    // up afterwards.
    EXPECT_LE(c->fixed, 3 + engine.time().maxFixedStepsPerFrame);
}

TEST(RandomGenerator, SameSeedSameSequenceAndRangeBounds) {
    // Both generators must get the same calls in the same order, or their sequences drift apart.
    RandomGenerator a(42), b(42);
    bool sawMax = false;
    for (int i = 0; i < 10000; ++i) {
        int x = a.Range(0, 3);
        EXPECT_EQ(x, b.Range(0, 3));
        EXPECT_GE(x, 0);
        EXPECT_LT(x, 3);
        float f = a.Range(0.0f, 1.0f);
        // Exact equality is meant: the same seed must give identical floats, not merely close
        // ones.
        EXPECT_EQ(f, b.Range(0.0f, 1.0f));
        EXPECT_GE(f, 0.0f);
        // The float range may return its upper bound, whereas the int range above excludes it.
        EXPECT_LE(f, 1.0f);
        sawMax |= x == 2;
    }
    // Makes sure that 2, the largest value allowed by Range(0, 3), does come up.
    EXPECT_TRUE(sawMax);
    // An empty int range yields its lower bound.
    EXPECT_EQ(a.Range(5, 5), 5);
    RandomGenerator c(42);
    EXPECT_EQ(c.NextU32(), RandomGenerator(42).NextU32());
    EXPECT_NE(RandomGenerator(1).NextU32(), RandomGenerator(2).NextU32());
}

}  // namespace
