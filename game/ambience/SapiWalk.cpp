// The cow's animation choice.
#include "game/ambience/SapiWalk.h"

#include "engine/animation/Animator.h"
#include "engine/core/Reflect.h"
#include "game/ambience/WalkerParts.h"
#include "packages/waypoints/WaypointMover.h"

namespace trayek {

// Chooses between two animations each frame by whether the mover is moving. Start resolves the
// animator and, if none was authored, the mover; without an animator nothing is played.
void SapiWalk::Start() {
    anim = WalkerParts::AnimatorOf(*this, "SapiWalk");
    if (!mover) mover = GetComponent<pkg::WaypointMover>();
}

void SapiWalk::Update() {
    // With no mover the cow counts as standing and eats.
    if (anim) anim->Play(mover && mover->isMoving() ? "walk" : "eat");
}

void SapiWalk::Run() {
    if (anim) anim->Play("run");
}

void SapiWalk::Hilang() {
    gameObject().SetActive(false);
}

void SapiWalk::Register() {
    eng::Reflect<SapiWalk>("SapiWalk")
        .Field("mover", &SapiWalk::mover)
        .Method("Run", &SapiWalk::Run)
        .Method("Hilang", &SapiWalk::Hilang);
}

}  // namespace trayek
