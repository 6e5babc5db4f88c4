// The Animator: play, cross-fade, exit transitions, events, layers, the enabled flag, unknown
// states and the state table as a scene-file field.
#include <gtest/gtest.h>

#include "engine/animation/Animator.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Reflect.h"

using namespace eng;

namespace {

// Receives clip events; records what it heard and where the leaf stood at that moment.
class Listener : public Component {
  public:
    std::vector<std::string> heard;
    std::vector<float> leafX;
    // Reads the leaf's x inside the call, so leafX[i] is the pose at the moment heard[i] fired. A
    // read after Step would miss whether the pose was written before or after the event. It needs
    // a child named "Leaf" under the same object.
    void Mark(std::string what) {
        heard.push_back(what);
        leafX.push_back(transform().Find("Leaf")->localPosition().x);
    }
    void Stand() { GetComponent<Animator>()->Play("stand"); }
    // The clip events name their target as a string, so the methods must be registered under
    // exactly the names that the AddEvent calls use.
    static void Register() {
        Reflect<Listener>("AnimatorTestListener")
            .Method("Mark", &Listener::Mark)
            .Method("Stand", &Listener::Stand);
    }
};

// Plays a state from Update on a chosen frame.
class Driver : public Component {
  public:
    std::string state;
    // A test sets `state` between frames and the next Update passes it on. Clearing it afterwards
    // makes each assignment cause one Play; an empty string means nothing to do.
    void Update() override {
        if (!state.empty()) GetComponent<Animator>()->Play(state);
        state.clear();
    }
};

// Each test gets a "Door" object with an Animator and one child, "Leaf", whose x position serves
// as the readout. Clip tracks address the leaf by that name, so renaming it breaks every clip
// built here. Tests either call Step with a chosen time or let the engine run whole frames.
class AnimatorTest : public ::testing::Test {
  protected:
    void SetUp() override {
        Log::SetTerminalEnabled(false);
        RegisterAnimationTypes();
        Listener::Register();
        root = GameObject::Create("Door");
        leaf = GameObject::Create("Leaf");
        leaf->transform().SetParent(&root->transform());
        anim = root->AddComponent<Animator>();
    }
    void TearDown() override { Log::SetTerminalEnabled(true); }

    // The leaf slides along x from `from` to `to` over `length` seconds.
    static std::shared_ptr<AnimationClip> Ramp(const std::string& name, float from, float to,
                                               float length = 1.0f, bool loop = false) {
        // Two keys make x a straight line: at time t it is from + (to - from) * t / length, so a
        // ramp from 0 to 2 over one second stands at 1 after 0.5 s. The clip comes back non-const,
        // which lets a test add events or further tracks to it.
        auto clip = std::make_shared<AnimationClip>(name, length, loop);
        clip->AddTrack("Leaf")
            .AddPosition(0.0f, Vec3(from, 0, 0))
            .AddPosition(length, Vec3(to, 0, 0));
        return clip;
    }
    // Both keys hold the same x and the clip loops, so the pose does not depend on the state's
    // time. In a fade any change in x then comes from the blend weight alone.
    static std::shared_ptr<AnimationClip> Hold(const std::string& name, float x) {
        return Ramp(name, x, x, 1.0f, true);
    }
    // The returned reference points into the `states` vector, and a later push_back may move the
    // elements. Change the state through it before adding the next one. With an empty exitState
    // the state is not left at its end, as the first test shows with "open" at 1.5 lengths.
    AnimatorState& AddState(const std::string& name, std::shared_ptr<AnimationClip> clip,
                            const std::string& exitState = "", float exitFade = 0.25f) {
        anim->states.push_back(
            AnimatorState{name, std::move(clip), 1.0f, exitState, exitFade, 1.0f});
        return anim->states.back();
    }
    float LeafX() const { return leaf->transform().localPosition().x; }

    Engine engine;
    ScopedLogCapture log;
    GameObject* root = nullptr;
    GameObject* leaf = nullptr;
    Animator* anim = nullptr;
};

TEST_F(AnimatorTest, PlayPosesTheChildAlongTheClipAndReportsStateAndTime) {
    AddState("idle", Hold("idle", 0.0f));
    AddState("open", Ramp("open", 0.0f, 2.0f));
    anim->Play("open");
    anim->Step(0.5f);
    EXPECT_NEAR(LeafX(), 1.0f, 1e-5f);
    EXPECT_TRUE(anim->IsName("open"));
    EXPECT_EQ(anim->currentStateName(), "open");
    EXPECT_NEAR(anim->normalizedTime(), 0.5f, 1e-5f);
    anim->Step(1.0f);  // past the end: the pose holds, the time goes on
    EXPECT_NEAR(LeafX(), 2.0f, 1e-5f);
    EXPECT_NEAR(anim->normalizedTime(), 1.5f, 1e-5f);
}

TEST_F(AnimatorTest, PlayingTheCurrentStateAgainGoesOnAndAnExplicitTimeRestartsIt) {
    AddState("open", Ramp("open", 0.0f, 2.0f));
    anim->Play("open");
    anim->Step(0.5f);
    anim->Play("open");  // what a walker does every frame
    // A step of zero applies the pose without moving time on, so x shows exactly where Play left
    // the clock. Had the repeated Play restarted the clip, x would be 0 here instead of 1.
    anim->Step(0.0f);
    EXPECT_NEAR(LeafX(), 1.0f, 1e-5f);
    anim->Play("open", 0, 0.0f);
    anim->Step(0.0f);
    EXPECT_NEAR(LeafX(), 0.0f, 1e-5f);
    // The second argument is the layer, the third the start time. On this one-second ramp from 0
    // to 2, a start at 0.75 puts the leaf at 1.5.
    anim->Play("open", 0, 0.75f);
    anim->Step(0.0f);
    EXPECT_NEAR(LeafX(), 1.5f, 1e-5f);
}

TEST_F(AnimatorTest, DefaultStateStartsOnTheFirstFrameAndAPlayFromUpdateShowsInTheSameFrame) {
    AddState("idle", Hold("idle", 0.5f));
    AddState("walk", Hold("walk", 3.0f));
    // The default is the second entry on purpose: falling back to the first state would give x 0.5
    // and fail the check.
    anim->defaultState = "walk";
    auto* driver = root->AddComponent<Driver>();
    engine.RunFrames(1);
    EXPECT_TRUE(anim->IsName("walk"));
    EXPECT_NEAR(LeafX(), 3.0f, 1e-5f);
    // Set between frames so that Play is called from inside the next frame's Update. The check
    // after a single frame holds only if the Animator poses the leaf after that Update has run;
    // posing earlier would leave x at 3.
    driver->state = "idle";
    engine.RunFrames(1);
    EXPECT_TRUE(anim->IsName("idle"));
    EXPECT_NEAR(LeafX(), 0.5f, 1e-5f);
}

TEST_F(AnimatorTest, WithoutADefaultNameTheFirstStatePlays) {
    AddState("idle1", Hold("idle1", 0.25f));
    AddState("walk", Hold("walk", 3.0f));
    engine.RunFrames(1);
    EXPECT_TRUE(anim->IsName("idle1"));
    EXPECT_NEAR(LeafX(), 0.25f, 1e-5f);
}

TEST_F(AnimatorTest, CrossFadeBlendsTheTwoStatesMidwayAndEndsInTheNewOne) {
    AddState("idle", Hold("idle", 0.0f));
    AddState("walk", Hold("walk", 2.0f));
    anim->Play("idle");
    anim->Step(0.1f);
    // The fade lasts one second, so after 0.5 s both states weigh one half: 0.5 * 0 + 0.5 * 2 = 1.
    // The new state is already the current one while the fade runs, and the second half-second
    // completes it.
    anim->CrossFade("walk", 1.0f);
    anim->Step(0.5f);
    EXPECT_NEAR(LeafX(), 1.0f, 1e-5f);
    EXPECT_TRUE(anim->IsInTransition());
    EXPECT_TRUE(anim->IsName("walk"));
    anim->Step(0.5f);
    EXPECT_NEAR(LeafX(), 2.0f, 1e-5f);
    EXPECT_FALSE(anim->IsInTransition());
}

TEST_F(AnimatorTest, CrossFadeBlendsRotationsAndFillsUnanimatedChannelsFromTheRestPose) {
    // This must come before the first step, because "lift" then drives y to 1 and the rest value
    // could no longer be read from the leaf.
    leaf->transform().SetLocalPosition(Vec3(0, 5, 0));  // the rest pose the turn clip leaves alone
    auto turn = std::make_shared<AnimationClip>("turn", 1.0f, true);
    turn->AddTrack("Leaf").AddEuler(0.0f, Vec3(0, 90, 0)).AddEuler(1.0f, Vec3(0, 90, 0));
    auto lift = std::make_shared<AnimationClip>("lift", 1.0f, true);
    lift->AddTrack("Leaf").AddPosition(0.0f, Vec3(0, 1, 0)).AddPosition(1.0f, Vec3(0, 1, 0));
    AddState("lift", lift);
    AddState("turn", turn);
    anim->Play("lift");
    anim->Step(0.1f);
    // Each clip drives a channel that the other lacks, and the rest pose stands in for the missing
    // side. Position fades from 1 to the rest value 5, giving 3 midway; rotation fades from the
    // rest angle 0 to 90 degrees, giving 45.
    anim->CrossFade("turn", 1.0f);
    anim->Step(0.5f);
    EXPECT_NEAR(leaf->transform().localPosition().y, 3.0f, 1e-4f);  // halfway from 1 back to 5
    EXPECT_NEAR(leaf->transform().localEulerAngles().y, 45.0f, 1e-2f);
}

TEST_F(AnimatorTest, InterruptingAFadeStartsTheNextFadeFromThePoseOfThatMoment) {
    AddState("idle", Hold("idle", 0.0f));
    AddState("walk", Hold("walk", 2.0f));
    AddState("run", Hold("run", 4.0f));
    anim->Play("idle");
    anim->Step(0.1f);
    anim->CrossFade("walk", 1.0f);
    anim->Step(0.5f);
    // The first fade is half done, with the leaf at 1. The second must start from that blended
    // pose: starting from the full "walk" pose would make x jump to 2 in the zero step. Half a
    // second later x is midway between 1 and 4, which is 2.5.
    anim->CrossFade("run", 1.0f);
    anim->Step(0.0f);
    EXPECT_NEAR(LeafX(), 1.0f, 1e-5f);  // no jump
    anim->Step(0.5f);
    EXPECT_NEAR(LeafX(), 2.5f, 1e-5f);
    EXPECT_TRUE(anim->IsName("run"));
}

TEST_F(AnimatorTest, ExitTransitionReturnsFromSitToIdleByItself) {
    AddState("idle", Hold("idle", 0.0f));
    AddState("sit", Ramp("sit", 0.0f, 1.0f), "idle", 0.5f);
    anim->Play("sit");
    anim->Step(0.9f);
    EXPECT_TRUE(anim->IsName("sit"));
    // The total is 1.1 s on a one-second clip, so the step overshoots the end by 0.1 s. That
    // remainder counts towards the 0.5 s fade: the weight of "idle" is 0.2, and "sit", held at its
    // end pose of 1, contributes 0.8. The next 0.5 s takes the fade past its end.
    anim->Step(0.2f);  // 0.1 s past the end: a fifth into the fade
    EXPECT_TRUE(anim->IsName("idle"));
    EXPECT_TRUE(anim->IsInTransition());
    EXPECT_NEAR(LeafX(), 0.8f, 1e-4f);
    anim->Step(0.5f);
    EXPECT_FALSE(anim->IsInTransition());
    EXPECT_NEAR(LeafX(), 0.0f, 1e-5f);
}

TEST_F(AnimatorTest, ExitTransitionGivesTheSamePoseAtAnyFrameRate) {
    // "idle" moves here instead of holding still, so a wrong start time for the new state shows in
    // x and not just in the normalized time.
    AddState("idle", Ramp("idle", 0.0f, 3.0f, 2.0f, true));
    AddState("sit", Ramp("sit", 0.0f, 1.0f), "idle", 0.5f);
    GameObject* twin = GameObject::Create("Twin");
    GameObject* twinLeaf = GameObject::Create("Leaf");
    twinLeaf->transform().SetParent(&twin->transform());
    auto* other = twin->AddComponent<Animator>();
    // The twin plays the same state table on its own "Leaf". Both children can share the name
    // because each Animator looks for its tracks below its own object.
    other->states = anim->states;
    anim->Play("sit");
    other->Play("sit");
    // 78 steps of 1/60 s make 1.3 s, the same as the twin's single step. The small steps cross the
    // end of "sit" by at most one frame, the big one by 0.3 s. The results agree only if the
    // overshoot is carried into both the fade and the clock of "idle".
    for (int i = 0; i < 78; ++i) anim->Step(1.0f / 60.0f);
    other->Step(1.3f);
    EXPECT_NEAR(LeafX(), twinLeaf->transform().localPosition().x, 1e-4f);
    EXPECT_NEAR(anim->normalizedTime(), other->normalizedTime(), 1e-4f);
}

TEST_F(AnimatorTest, EventsCallMethodsOnTheObjectInOrderOnEveryPassOfALoop) {
    auto clip = Ramp("wave", 0.0f, 1.0f, 1.0f, true);
    // The events are added out of time order on purpose; they must still fire by their time in the
    // clip. The one at 0 belongs to the first step after Play as well as to every wrap.
    clip->AddEvent(0.5f, "Mark", std::string("half"));
    clip->AddEvent(0.0f, "Mark", std::string("start"));
    AddState("wave", clip);
    auto* ears = root->AddComponent<Listener>();
    anim->Play("wave");
    anim->Step(0.25f);
    EXPECT_EQ(ears->heard, (std::vector<std::string>{"start"}));
    // The clock goes from 0.25 to 0.75 and passes "half" at 0.5; the next step reaches 1.25 and
    // passes the loop point at 1.0, which fires "start" again.
    anim->Step(0.5f);
    anim->Step(0.5f);
    EXPECT_EQ(ears->heard, (std::vector<std::string>{"start", "half", "start"}));
    anim->Step(2.0f);  // 1.25 -> 3.25: four more marks in order
    EXPECT_EQ(ears->heard, (std::vector<std::string>{"start", "half", "start", "half", "start",
                                                     "half", "start"}));
}

TEST_F(AnimatorTest, AnEventSeesTheFinishedPoseFiresOnceAndMayPlayAnotherState) {
    auto sit = Ramp("sit", 0.0f, 1.0f);
    // Both events lie at the clip's end and fire in the order they were added. Mark records x
    // before Stand switches the state, so x must already be 1, the end pose, when events are
    // called. Play is then called from within the event dispatch, and the switch must not make
    // "seated" fire a second time.
    sit->AddEvent(1.0f, "Mark", std::string("seated"));
    sit->AddEvent(1.0f, "Stand");
    AddState("sit", sit);
    AddState("stand", Hold("stand", 7.0f));
    auto* ears = root->AddComponent<Listener>();
    anim->Play("sit");
    anim->Step(1.5f);
    ASSERT_EQ(ears->heard, (std::vector<std::string>{"seated"}));
    EXPECT_NEAR(ears->leafX[0], 1.0f, 1e-5f);
    EXPECT_TRUE(anim->IsName("stand"));
    anim->Step(0.1f);
    EXPECT_NEAR(LeafX(), 7.0f, 1e-5f);
    EXPECT_EQ(ears->heard.size(), 1u);
}

TEST_F(AnimatorTest, ADisabledAnimatorMovesNothingAndGoesOnWhenEnabledAgain) {
    // Ten units in ten seconds, so the leaf is still on its way after both enabled runs. If it
    // reached the end, the final check against twice the first distance would not hold.
    AddState("open", Ramp("open", 0.0f, 10.0f, 10.0f));
    anim->Play("open");
    engine.RunFrames(30);
    float x = LeafX();
    float t = anim->normalizedTime();
    EXPECT_GT(x, 0.0f);
    anim->SetEnabled(false);
    leaf->transform().SetLocalPosition(Vec3(-1, 0, 0));  // someone else may hold the part
    engine.RunFrames(30);
    // An exact comparison, since a disabled Animator must not write the transform at all. Its
    // clock stands still too: if the 30 disabled frames counted, the final x would be about three
    // times the first one, not twice.
    EXPECT_EQ(LeafX(), -1.0f);
    EXPECT_EQ(anim->normalizedTime(), t);
    anim->SetEnabled(true);
    engine.RunFrames(30);
    EXPECT_NEAR(LeafX(), 2.0f * x, 1e-3f);
}

TEST_F(AnimatorTest, AnUnknownStateLogsOneWarningAndChangesNothing) {
    AddState("idle", Hold("idle", 0.5f));
    anim->Play("idle");
    anim->Step(0.1f);
    // Three calls with the same unknown name through Play, CrossFade and a timed Play must add up
    // to one warning, so a script that repeats the call every frame does not flood the log. The
    // state being played and its pose stay as they were, and no fade begins.
    anim->Play("terbang");
    anim->CrossFade("terbang", 0.3f);
    anim->Play("terbang", 0, 0.0f);
    anim->Step(0.1f);
    EXPECT_EQ(log.Count(LogLevel::Warning), 1);
    EXPECT_TRUE(log.Contains("terbang"));
    EXPECT_TRUE(anim->IsName("idle"));
    EXPECT_FALSE(anim->IsInTransition());
    EXPECT_NEAR(LeafX(), 0.5f, 1e-5f);
}

TEST_F(AnimatorTest, AHigherLayerOverridesOnlyTheChannelsItSets) {
    AddState("slide", Hold("slide", 2.0f));
    // The clip sets rotation only. Layer 1 therefore leaves the position from "slide" on layer 0
    // alone, while its own 30 degrees win for the rotation. Calls without a layer argument mean
    // layer 0.
    auto nod = std::make_shared<AnimationClip>("nod", 1.0f, true);
    nod->AddTrack("Leaf").AddEuler(0.0f, Vec3(30, 0, 0)).AddEuler(1.0f, Vec3(30, 0, 0));
    AddState("nod", nod);
    anim->Play("slide");
    anim->Play("nod", 1);
    anim->Step(0.2f);
    EXPECT_NEAR(LeafX(), 2.0f, 1e-5f);
    EXPECT_NEAR(leaf->transform().localEulerAngles().x, 30.0f, 1e-2f);
    EXPECT_EQ(anim->currentStateName(1), "nod");
    EXPECT_EQ(anim->currentStateName(), "slide");
}

TEST_F(AnimatorTest, SpeedsScaleTimeAndTheLengthOfAState) {
    AnimatorState& s = AddState("open", Ramp("open", 0.0f, 2.0f, 2.0f));
    // The two speeds multiply for playback: 2 * 0.5 = 1, so a one-second step covers half of the
    // two-second clip. The state length counts only the state's own speed, 2 s / 2 = 1 s; with the
    // Animator's speed included it would be 2 s. An unknown name gives length 0.
    s.speed = 2.0f;
    anim->speed = 0.5f;
    anim->Play("open");
    anim->Step(1.0f);
    EXPECT_NEAR(anim->normalizedTime(), 0.5f, 1e-5f);
    EXPECT_FLOAT_EQ(anim->StateLength("open"), 1.0f);
    EXPECT_FLOAT_EQ(anim->currentStateLength(), 1.0f);
    EXPECT_FLOAT_EQ(anim->StateLength("nope"), 0.0f);
}

TEST_F(AnimatorTest, APathThatLeadsNowhereWarnsOnceAndTheOtherTracksStillPlay) {
    auto clip = Ramp("open", 0.0f, 2.0f);
    // No such child exists, so this track has no target. The two steps below must give a single
    // warning between them, while the "Leaf" track reaches 0.75 s and x 1.5.
    clip->AddTrack("Hinge/Pin").AddPosition(0.0f, Vec3(1));
    AddState("open", clip);
    anim->Play("open");
    anim->Step(0.5f);
    anim->Step(0.25f);
    EXPECT_NEAR(LeafX(), 1.5f, 1e-5f);
    EXPECT_EQ(log.Count(LogLevel::Warning), 1);
    EXPECT_TRUE(log.Contains("Hinge/Pin"));
}

TEST_F(AnimatorTest, BrokenStateTablesAreReportedAtStart) {
    // The table holds three separate mistakes, each reported on the first frame: an exit state
    // that does not exist, two states named "idle", and a default name that matches neither.
    AddState("idle", Hold("idle", 0.0f), "bangun");
    AddState("idle", Hold("idle2", 0.0f));
    anim->defaultState = "tidur";
    engine.RunFrames(1);
    EXPECT_EQ(log.Count(LogLevel::Error), 3);
    EXPECT_TRUE(log.Contains("bangun"));
    EXPECT_TRUE(log.Contains("tidur"));
    EXPECT_TRUE(log.Contains("two states are named \"idle\""));
}

TEST_F(AnimatorTest, TheStateTableIsAFieldThatFindsClipsByName) {
    auto sit = Ramp("penumpang_sit", 0.0f, 1.0f);
    engine.assets().Add(sit);
    engine.assets().Add(Hold("penumpang_idle", 0.0f));
    const TypeInfo* info = TypeRegistry::Get().Find("Animator");
    ASSERT_TRUE(info);
    const FieldInfo* field = info->FindField("states");
    ASSERT_TRUE(field);
    EXPECT_EQ(field->kind, "array<struct>");
    nlohmann::json table = nlohmann::json::parse(R"([
        {"name": "idle", "clip": "penumpang_idle"},
        {"name": "sit", "clip": "penumpang_sit", "speed": 1.5, "exitState": "idle",
         "exitFade": 0.2, "exitTime": 0.9}])");
    ReadContext ctx;
    // The read turns the clip names in the table into clips through `assets`, which is why both
    // clips were added there first.
    ctx.file = "passenger.json";
    ctx.assets = &engine.assets();
    ASSERT_TRUE(field->read(*anim, table, ctx)) << ctx.error;
    ASSERT_EQ(anim->states.size(), 2u);
    // Compares pointers: the state must hold the very clip that was added, not a copy. Writing
    // does the reverse and stores the clip's name.
    EXPECT_EQ(anim->states[1].clip, sit);
    EXPECT_EQ(anim->states[1].exitState, "idle");
    EXPECT_FLOAT_EQ(anim->states[1].exitTime, 0.9f);
    EXPECT_FLOAT_EQ(anim->states[1].speed, 1.5f);
    WriteContext wctx;
    nlohmann::json back;
    field->write(*anim, wctx, back);
    EXPECT_EQ(back[1]["clip"], "penumpang_sit");
    EXPECT_EQ(back[1]["exitState"], "idle");

    // A clip name that is not among the assets fails the whole read, and the error must name it so
    // that the faulty scene entry can be found.
    ReadContext bad;
    bad.assets = &engine.assets();
    EXPECT_FALSE(
        field->read(*anim, nlohmann::json::parse(R"([{"name": "x", "clip": "hilang"}])"), bad));
    EXPECT_NE(bad.error.find("hilang"), std::string::npos) << bad.error;
}

}  // namespace
