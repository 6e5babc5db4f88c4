// A walker authored in a scene file: the animator's state table with clips found by name, a path
// of points with their actions, and the follower wired to the path by component id.
#include <gtest/gtest.h>

#include "engine/animation/Animator.h"
#include "engine/core/Log.h"
#include "packages/waypoints/Waypoint.h"
#include "packages/waypoints/WaypointMover.h"
#include "packages/waypoints/WaypointPath.h"
#include "tests/common/HeadlessWorld.h"

using namespace eng;
using namespace pkg;

namespace {

std::shared_ptr<AnimationClip> Still(const std::string& name, float y, float length, bool loop) {
    auto clip = std::make_shared<AnimationClip>(name, length, loop);
    clip->AddTrack("Body").AddPosition(0.0f, Vec3(0, y, 0)).AddPosition(length, Vec3(0, y, 0));
    return clip;
}

const char* kScene = R"({"format": 1, "name": "Halte", "objects": [
  {"id": 1, "name": "Jalur", "components": [{"type": "WaypointPath", "id": 2}]},
  {"id": 3, "name": "Titik1", "parent": 1, "position": [0, 0, 2]},
  {"id": 4, "name": "Titik2", "parent": 1, "position": [3, 0, 2],
   "components": [{"type": "Waypoint", "id": 5, "fields": {"onReach": "Sampai", "waitSeconds": 0.5}}]},
  {"id": 6, "name": "Pejalan", "components": [
    {"type": "Animator", "id": 7, "fields": {
       "defaultState": "idle1",
       "states": [{"name": "idle1", "clip": "pejalan_idle"},
                  {"name": "run", "clip": "pejalan_run", "exitState": "idle1", "exitFade": 0.1}]}},
    {"type": "WaypointMover", "id": 8, "fields": {"path": 2, "speed": 2.5, "turnSpeed": 0}}]},
  {"id": 9, "name": "Body", "parent": 6}]})";

TEST(AuthoredWalker, ASceneFileWiresTheAnimatorAndTheFollowerAndTheyRun) {
    eng::testing::HeadlessWorld world;
    RegisterAnimationTypes();
    RegisterWaypointTypes();
    world.engine().assets().Add(Still("pejalan_idle", 0.0f, 2.0f, true));
    world.engine().assets().Add(Still("pejalan_run", 0.3f, 0.5f, false));
    world.WriteSceneText("Halte", kScene);
    ASSERT_TRUE(world.scenes().LoadNow("Halte"));
    ASSERT_EQ(world.ErrorCount(), 0) << world.Errors().front();

    GameObject* walker = world.Find("Pejalan");
    ASSERT_TRUE(walker);
    auto* anim = walker->GetComponent<Animator>();
    auto* mover = walker->GetComponent<WaypointMover>();
    ASSERT_TRUE(anim && mover);
    ASSERT_EQ(anim->states.size(), 2u);
    EXPECT_EQ(anim->states[1].clip, world.engine().assets().Find<AnimationClip>("pejalan_run"));
    EXPECT_EQ(mover->path, world.Find("Jalur")->GetComponent<WaypointPath>());

    world.StepFrames(1);
    EXPECT_TRUE(anim->IsName("idle1"));
    walker->SendMessage("Play", std::string("run"));  // the animator's registered Play
    EXPECT_TRUE(anim->IsName("run"));
    // 2 m then 3 m at 2.5 m/s: at the second point after 2 s, where it waits half a second;
    // the run clip has long ended and fallen back to idle1 by itself.
    world.StepSeconds(2.1f);
    EXPECT_TRUE(anim->IsName("idle1"));
    EXPECT_TRUE(mover->atWaypoint());
    EXPECT_FALSE(mover->isMoving());
    EXPECT_FALSE(mover->finished());
    world.StepSeconds(0.5f);
    EXPECT_TRUE(mover->finished());
    Vec3 end = walker->transform().position();
    EXPECT_NEAR(end.x, 3.0f, 1e-4f);
    EXPECT_NEAR(end.z, 2.0f, 1e-4f);
    EXPECT_EQ(world.ErrorCount(), 0);
}

TEST(AuthoredWalker, AStateNamingAnUnknownClipFailsTheWholeFile) {
    eng::testing::HeadlessWorld world;
    RegisterAnimationTypes();
    RegisterWaypointTypes();
    world.engine().assets().Add(Still("pejalan_idle", 0.0f, 2.0f, true));  // no "pejalan_run"
    world.WriteSceneText("Halte", kScene);
    Log::SetTerminalEnabled(false);  // the error line is expected; the capture still sees it
    world.scenes().LoadNow("Halte");
    Log::SetTerminalEnabled(true);
    EXPECT_FALSE(world.Find("Pejalan"));
    ASSERT_EQ(world.ErrorCount(), 1);
    EXPECT_TRUE(world.Logged("pejalan_run"));
    EXPECT_TRUE(world.Logged("states"));
}

}  // namespace
