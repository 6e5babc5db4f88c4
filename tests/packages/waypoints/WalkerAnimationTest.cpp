// A follower and an animator together, the way passengers use them: walk while moving, sit when
// the seat's waypoint says so, and come back to idle through the animator's own exit transition.
#include <gtest/gtest.h>

#include "engine/animation/Animator.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Reflect.h"
#include "packages/waypoints/Waypoint.h"
#include "packages/waypoints/WaypointMover.h"
#include "packages/waypoints/WaypointPath.h"

using namespace eng;
using namespace pkg;

namespace {

// The walk/idle switching of a passenger, with a special action that holds until "idle".
class SeatedWalker : public Component {
  public:
    bool inSpecialAction = false;
    void Update() override {
        auto* anim = GetComponent<Animator>();
        // While this flag is set, Update leaves the animator alone; otherwise the stopped mover
        // would make the next frame play "idle" and cut the sit short. The flag drops once the
        // animator itself reports "idle", and walk/idle switching resumes a frame later.
        if (inSpecialAction) {
            if (anim->IsName("idle")) inSpecialAction = false;
            return;
        }
        anim->Play(GetComponent<WaypointMover>()->isMoving() ? "walk" : "idle");
    }
    void Sit() {
        inSpecialAction = true;
        GetComponent<Animator>()->Play("sit");
    }
    // The waypoint's onReach holds only the text "Sit", so the method has to be registered by that
    // name before the walk begins.
    static void Register() {
        Reflect<SeatedWalker>("SeatedWalkerTest").Method("Sit", &SeatedWalker::Sit);
    }
};

std::shared_ptr<AnimationClip> Pose(const std::string& name, float y, float length, bool loop) {
    // Both keys hold the same height, so the clip is a constant pose and the height of "Body"
    // tells which clip drives it: 0 for idle, 0.1 for walk, -0.5 for sit.
    auto clip = std::make_shared<AnimationClip>(name, length, loop);
    clip->AddTrack("Body").AddPosition(0.0f, Vec3(0, y, 0)).AddPosition(length, Vec3(0, y, 0));
    return clip;
}

TEST(WalkerAnimation, APassengerWalksToItsSeatSitsAndReturnsToIdleByItself) {
    Log::SetTerminalEnabled(false);
    ScopedLogCapture log;
    Engine engine;
    RegisterAnimationTypes();
    RegisterWaypointTypes();
    SeatedWalker::Register();

    GameObject* pathObject = GameObject::Create("Kursi1");
    for (Vec3 p : {Vec3(1, 0, 0), Vec3(1, 0, 1)}) {
        GameObject* point = GameObject::Create("Titik");
        point->transform().SetParent(&pathObject->transform(), false);
        point->transform().SetLocalPosition(p);
    }
    pathObject->transform().GetChild(1)->gameObject().AddComponent<Waypoint>()->onReach = "Sit";

    GameObject* passenger = GameObject::Create("Penumpang");
    // The child's name has to match the clips' "Body" track, or the poses would move nothing.
    GameObject::Create("Body")->transform().SetParent(&passenger->transform(), false);
    auto* anim = passenger->AddComponent<Animator>();
    anim->states = {AnimatorState{"idle", Pose("idle", 0.0f, 2.0f, true)},
                    AnimatorState{"walk", Pose("walk", 0.1f, 1.0f, true)},
                    AnimatorState{"sit", Pose("sit", -0.5f, 1.0f, false), 1.0f, "idle", 0.2f}};
    auto* mover = passenger->AddComponent<WaypointMover>();
    mover->path = pathObject->AddComponent<WaypointPath>();
    mover->speed = 1.0f;
    auto* walker = passenger->AddComponent<SeatedWalker>();

    std::vector<std::string> seen;
    float lowest = 0.0f;
    for (int frame = 0; frame < 300; ++frame) {  // 2 m at 1 m/s, a 1 s sit and a 0.2 s fade
        engine.RunFrames(1);
        // Only changes of state are recorded, so a brief return to "walk" or a second "sit" would
        // lengthen the list and fail the comparison below.
        if (seen.empty() || seen.back() != anim->currentStateName())
            seen.push_back(anim->currentStateName());
        lowest = std::min(lowest, passenger->transform().Find("Body")->localPosition().y);
    }
    EXPECT_EQ(seen, (std::vector<std::string>{"walk", "sit", "idle"}));
    // Reaching exactly -0.5 shows that the sit pose applied in full; a blend with idle or walk
    // would stay above it.
    EXPECT_FLOAT_EQ(lowest, -0.5f);
    EXPECT_FALSE(walker->inSpecialAction);
    EXPECT_FALSE(mover->isMoving());
    // The walk, sit and fade take about 3.2 s of the 5 s run, so the fade has long ended and no
    // part of the sit pose may remain.
    EXPECT_NEAR(passenger->transform().Find("Body")->localPosition().y, 0.0f, 1e-5f);
    EXPECT_EQ(log.Count(LogLevel::Warning) + log.Count(LogLevel::Error), 0);
    Log::SetTerminalEnabled(true);
}

}  // namespace
