// The pedestrian's animation choice.
#include "game/ambience/CharacterWalk.h"

#include "engine/animation/Animator.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Reflect.h"
#include "game/ambience/WalkerParts.h"
#include "packages/waypoints/WaypointMover.h"

namespace trayek {

// Picks the figure's animation from its mover each frame, with a flag that can suspend the choice.
// Start must run first, since it resolves the animator, the mover (unless one was authored) and
// the audio source; later calls do nothing with a part that is null. Sit raises inSpecialAction
// and Update lowers it again.
void CharacterWalk::Start() {
    anim = WalkerParts::AnimatorOf(*this, "CharacterWalk");
    if (!mover) mover = GetComponent<pkg::WaypointMover>();
    source = GetComponent<eng::AudioSource>();
}

void CharacterWalk::Update() {
    // While the flag is up, no "walk" or "idle1" is requested, so the sit is not cut off; the
    // frame that sees "idle1" only clears the flag, and choosing resumes on the next one.
    if (inSpecialAction) {
        if (anim && anim->currentStateName(0) == "idle1") inSpecialAction = false;
        return;
    }
    // A figure without a mover counts as standing.
    if (anim) anim->Play(mover && mover->isMoving() ? "walk" : "idle1");
}

void CharacterWalk::Run() {
    if (anim) anim->Play("run");
}

void CharacterWalk::Sit() {
    inSpecialAction = true;
    if (anim) anim->Play("sit");
}

void CharacterWalk::Hilang() {
    gameObject().SetActive(false);
}

void CharacterWalk::PlaySound() {
    if (source && sound) source->PlayOneShot(sound);
}

void CharacterWalk::Register() {
    eng::Reflect<CharacterWalk>("CharacterWalk")
        .Field("mover", &CharacterWalk::mover)
        .Field("sound", &CharacterWalk::sound)
        .Field("inSpecialAction", &CharacterWalk::inSpecialAction)
        .Method("Run", &CharacterWalk::Run)
        .Method("Sit", &CharacterWalk::Sit)
        .Method("Hilang", &CharacterWalk::Hilang)
        .Method("PlaySound", &CharacterWalk::PlaySound);
}

}  // namespace trayek
