// Flags played as mesh flip-books: forward with the wrap and the small overshoot, ping-pong with
// its turns and redrawn speed and angle, a non-looping flag hiding itself, the start delay, the
// stagger of start times, and flags off screen standing still.
#include <gtest/gtest.h>

#include <set>

#include "engine/core/Engine.h"
#include "engine/core/Random.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"
#include "engine/runtime/Runtime.h"
#include "game/GameTypes.h"
#include "game/ambience/FlagAnimatedMesh.h"
#include "tests/common/HeadlessWorld.h"

namespace trayek::testing {
namespace {

class FlagAnimatedMeshTest : public eng::testing::HeadlessWorldTest {
  protected:
    FlagAnimatedMeshTest() {
        eng::RegisterEngineTypes();
        RegisterGameTypes();  // Play is called by name, after the stagger
        FlagAnimatedMesh::updateSeed = 0.0f;
    }
    ~FlagAnimatedMeshTest() override { FlagAnimatedMesh::updateSeed = 0.0f; }

    // A container of `frames` children, each with its own mesh.
    eng::Transform* Frames(int frames) {
        eng::GameObject* c = world.Create("BenderaFrames");
        for (int i = 0; i < frames; ++i) {
            eng::GameObject* f = world.Create("Frame" + std::to_string(i));
            f->transform().SetParent(&c->transform(), false);
            auto mesh = std::make_shared<eng::Mesh>();
            mesh->SetName("frame" + std::to_string(i));
            f->AddComponent<eng::MeshFilter>()->sharedMesh = mesh;
            meshes.push_back(mesh);
        }
        return &c->transform();
    }

    // A flag object; the renderer is authored off (hidden until the start delay has passed),
    // and no render system runs, so the test says whether a camera saw it.
    FlagAnimatedMesh* Flag(int frames, const std::function<void(FlagAnimatedMesh&)>& author) {
        meshes.clear();
        eng::Transform* container = Frames(frames);
        world.engine().BeginBatch();
        eng::GameObject* o = world.Create("Bendera");
        o->AddComponent<eng::MeshFilter>();
        renderer = o->AddComponent<eng::MeshRenderer>();
        renderer->SetEnabled(false);
        renderer->SetVisible(true);
        auto* flag = o->AddComponent<FlagAnimatedMesh>();
        flag->meshContainerFBX = container;
        author(*flag);
        world.engine().EndBatch();
        return flag;
    }

    int ShownMesh(const FlagAnimatedMesh& f) const {
        auto shown = f.GetComponent<eng::MeshFilter>()->sharedMesh;
        for (size_t i = 0; i < meshes.size(); ++i)
            if (meshes[i] == shown) return static_cast<int>(i);
        return -1;
    }

    std::vector<std::shared_ptr<eng::Mesh>> meshes;
    eng::MeshRenderer* renderer = nullptr;
};

TEST_F(FlagAnimatedMeshTest, ForwardRunsItsTwentyFramesInTwoSecondsAndWrapsToZero) {
    FlagAnimatedMesh* flag = Flag(20, [](FlagAnimatedMesh& f) {
        f.playSpeed = 10.0f;
        f.randomStartFrame = false;
    });
    world.StepFrames(1);
    EXPECT_EQ(flag->meshCacheCount, 20);
    EXPECT_EQ(flag->meshCached, flag->meshContainerFBX);
    EXPECT_TRUE(renderer->enabled()) << "no start delay: shown at once";
    world.StepSeconds(0.1f);  // Play comes 0.0505 s after the start
    ASSERT_EQ(flag->currentSpeed, 10.0f);
    std::vector<int> frames{flag->shownFrame()};
    for (int i = 0; i < 150; ++i) {
        world.StepFrames(1);
        if (frames.back() != flag->shownFrame()) frames.push_back(flag->shownFrame());
        EXPECT_EQ(ShownMesh(*flag), flag->shownFrame());
    }
    // 2.5 s: 0..19, then 0 again.
    ASSERT_GE(frames.size(), 21u);
    for (int i = 0; i < 20; ++i) EXPECT_EQ(frames[static_cast<size_t>(i)], i);
    EXPECT_EQ(frames[20], 0);

    // A step that jumps from 19.8 to 20.3 lands on -0.3, and frame 0 is shown.
    flag->currentFrame = 19.8f;
    flag->currentSpeed = 30.0f;  // half a frame per 1/60 s
    world.StepFrames(1);
    EXPECT_NEAR(flag->currentFrame, -0.3f, 1e-4f);
    EXPECT_EQ(flag->shownFrame(), 0);
    // A jump past count + 1 starts over at 0.
    flag->currentFrame = 19.9f;
    flag->currentSpeed = 120.0f;
    world.StepFrames(1);
    EXPECT_EQ(flag->currentFrame, 0.0f);
}

TEST_F(FlagAnimatedMeshTest, ANonLoopingFlagHidesItselfAtTheEndOfItsFirstRun) {
    FlagAnimatedMesh* flag = Flag(5, [](FlagAnimatedMesh& f) {
        f.playSpeed = 10.0f;
        f.loop = false;
        f.randomStartFrame = false;
    });
    world.StepSeconds(0.3f);
    EXPECT_TRUE(renderer->enabled());
    EXPECT_TRUE(flag->enabled());
    world.StepSeconds(0.5f);
    EXPECT_FALSE(flag->enabled());
    EXPECT_FALSE(renderer->enabled()) << "the flag disappears";
    world.StepSeconds(1.0f);
    EXPECT_FALSE(renderer->enabled());
}

TEST_F(FlagAnimatedMeshTest, PingPongTurnsAtBothEndsAndRedrawsSpeedAndAngleThere) {
    FlagAnimatedMesh* flag = Flag(5, [](FlagAnimatedMesh& f) {
        f.pingPong = true;
        f.playSpeed = 10.0f;
        f.playSpeedRandom = 4.0f;
        f.randomSpeedLoop = true;
        f.randomRotateY = true;
        f.randomRotateLoop = true;
        f.randomStartFrame = false;
        f.playOnStart = false;
    });
    world.StepFrames(1);
    flag->Play();
    flag->currentFrame = 3.0f;  // started at frame 3
    std::vector<int> frames{3};
    std::set<float> speeds{flag->currentSpeed}, headings{flag->transform().localEulerAngles().y};
    for (int i = 0; i < 180; ++i) {
        world.StepFrames(1);
        if (frames.back() != flag->shownFrame()) frames.push_back(flag->shownFrame());
        speeds.insert(flag->currentSpeed);
        headings.insert(std::round(flag->transform().localEulerAngles().y));
        ASSERT_GE(flag->currentSpeed, 6.0f);
        ASSERT_LE(flag->currentSpeed, 14.0f);
    }
    // First backward from the start frame, then forward to the last, then back.
    const std::vector<int> expect = {3, 2, 1, 0, 1, 2, 3, 4, 3, 2, 1, 0};
    ASSERT_GE(frames.size(), expect.size());
    EXPECT_EQ(std::vector<int>(frames.begin(), frames.begin() + 12), expect);
    EXPECT_GE(speeds.size(), 3u) << "a speed drawn at Play and at each turn";
    EXPECT_GE(headings.size(), 3u);
}

TEST_F(FlagAnimatedMeshTest, TheFlagStaysHiddenUntilItsStartDelayAndStillUntilPlayed) {
    eng::Random::InitState(3);
    FlagAnimatedMesh* flag = Flag(8, [](FlagAnimatedMesh& f) {
        f.randomStartDelay = eng::Vec2(0.5f, 0.5f);
        f.playOnStart = false;
        f.playSpeed = 10.0f;
    });
    world.StepFrames(1);
    const int first = flag->shownFrame();
    EXPECT_GE(first, 0);
    EXPECT_EQ(flag->startDelay, 0.5f);
    world.StepSeconds(0.4f);
    EXPECT_FALSE(renderer->enabled()) << "the authored state until the delay has passed";
    world.StepSeconds(0.2f);
    EXPECT_TRUE(renderer->enabled());
    world.StepSeconds(1.0f);
    EXPECT_EQ(flag->currentSpeed, 0.0f);
    EXPECT_EQ(flag->shownFrame(), first) << "without Play the flag stays on its first frame";
}

TEST_F(FlagAnimatedMeshTest, FlagsOffScreenDoNotAdvance) {
    FlagAnimatedMesh* flag = Flag(10, [](FlagAnimatedMesh& f) { f.playSpeed = 10.0f; });
    world.StepSeconds(0.2f);
    renderer->SetVisible(false);
    const float at = flag->currentFrame;
    world.StepSeconds(1.0f);
    EXPECT_EQ(flag->currentFrame, at);
    renderer->SetVisible(true);
    world.StepSeconds(0.25f);
    EXPECT_NE(flag->currentFrame, at);
}

// Whether a flag is on screen depends on the cameras and on whether the frame is drawn at all;
// what it draws at its loops must not shift the numbers the rest of the game gets.
TEST_F(FlagAnimatedMeshTest, AFlagOnScreenLeavesTheGamesRandomSequenceAlone) {
    FlagAnimatedMesh* flag = Flag(4, [](FlagAnimatedMesh& f) {
        f.playSpeed = 20.0f;
        f.playSpeedRandom = 5.0f;
        f.randomSpeedLoop = true;
        f.randomRotateY = true;
        f.randomRotateLoop = true;
    });
    world.StepSeconds(0.2f);  // started and playing
    ASSERT_GT(flag->currentSpeed, 0.0f);
    auto nextGameNumber = [&](bool onScreen, std::set<float>& speeds) {
        eng::Random::InitState(11);
        renderer->SetVisible(onScreen);
        for (int i = 0; i < 120; ++i) {
            world.StepFrames(1);
            speeds.insert(flag->currentSpeed);
        }
        return eng::Random::Range(0, 1 << 30);
    };
    std::set<float> seen, unseen;
    const int afterSeen = nextGameNumber(true, seen);
    const int afterUnseen = nextGameNumber(false, unseen);
    EXPECT_GE(seen.size(), 3u) << "the flag on screen looped and drew new speeds";
    EXPECT_EQ(unseen.size(), 1u) << "the flag off screen stood still";
    EXPECT_EQ(afterSeen, afterUnseen);
}

TEST_F(FlagAnimatedMeshTest, ManyFlagsStartHalfAMillisecondApartCyclingWithinTheInterval) {
    std::vector<FlagAnimatedMesh*> flags;
    world.engine().BeginBatch();
    eng::Transform* container = Frames(4);
    for (int i = 0; i < 150; ++i) {
        eng::GameObject* o = world.Create("Bendera" + std::to_string(i));
        o->AddComponent<eng::MeshFilter>();
        o->AddComponent<eng::MeshRenderer>()->SetVisible(true);
        auto* f = o->AddComponent<FlagAnimatedMesh>();
        f->meshContainerFBX = container;
        f->playSpeed = 5.0f;
        flags.push_back(f);
    }
    world.engine().EndBatch();
    world.StepFrames(1);
    // 150 starts: the offset wrapped once after 100 flags, and 50 steps are on it now.
    EXPECT_NEAR(FlagAnimatedMesh::updateSeed, 50 * 0.0005f, 1e-5f);
    for (auto* f : flags) ASSERT_TRUE(f->IsInvoking("Play"));
    for (auto* f : flags) ASSERT_EQ(f->currentSpeed, 0.0f);
    world.StepSeconds(0.03f);
    for (auto* f : flags) ASSERT_EQ(f->currentSpeed, 0.0f) << "none before the interval";
    world.StepSeconds(0.1f);
    for (auto* f : flags) EXPECT_EQ(f->currentSpeed, 5.0f) << "all within two intervals";
    std::set<float> starts;
    for (auto* f : flags) starts.insert(f->currentFrame);
    EXPECT_GT(starts.size(), 50u) << "random start frames";
}

}  // namespace
}  // namespace trayek::testing
