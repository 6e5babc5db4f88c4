// The cyclist's animation choice.
#include "game/ambience/BicycleRun.h"

#include "engine/animation/Animator.h"
#include "engine/core/Reflect.h"
#include "game/ambience/WalkerParts.h"
#include "packages/waypoints/WaypointMover.h"

namespace trayek {

// Picks the cyclist's animation from the state of its waypoint mover, checked on each Update. A
// mover assigned in the scene wins; otherwise the one on the same object is used.
void BicycleRun::Start() {
    anim = WalkerParts::AnimatorOf(*this, "BicycleRun");
    if (!mover) mover = GetComponent<pkg::WaypointMover>();
}

void BicycleRun::Update() {
    // Without a mover the figure counts as standing and plays "idle1".
    if (anim) anim->Play(mover && mover->isMoving() ? "Take 001" : "idle1");
}

void BicycleRun::Run() {
    // While updates run, the next Update chooses its own clip again, so "run" is not held.
    if (anim) anim->Play("run");
}

void BicycleRun::Register() {
    eng::Reflect<BicycleRun>("BicycleRun")
        .Field("mover", &BicycleRun::mover)
        .Method("Run", &BicycleRun::Run);
}

}  // namespace trayek
