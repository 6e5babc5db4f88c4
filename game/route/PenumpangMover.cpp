// PenumpangMover: the passenger's animation follows its waypoint follower; the waypoints call
// Sit, Run, Hilang and PlaySound by name.
#include "game/route/PenumpangMover.h"

#include <fmt/format.h>

#include "engine/animation/Animator.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Log.h"
#include "engine/core/Reflect.h"
#include "packages/waypoints/WaypointMover.h"

namespace trayek {
namespace {

// Picks a passenger's animation each frame from whether its waypoint follower moves, and lets
// calls by name override that choice. Awake gathers the components, then Update plays walk or idle
// unless inSpecialAction is set. Sit and Run set that flag, and Update clears it once the animator
// reports idle. These strings must match the state names in the passenger's animator.
constexpr const char* kWalk = "walk";
constexpr const char* kIdle = "idle";
constexpr const char* kSit = "sit";
constexpr const char* kRun = "run";

}  // namespace

void PenumpangMover::Awake() {
    // A follower assigned in the scene is kept, while the animator and audio source are looked up
    // regardless.
    if (!waypointMover) waypointMover = GetComponent<pkg::WaypointMover>();
    anim = GetComponent<eng::Animator>();
    source = GetComponent<eng::AudioSource>();
    if (!anim)
        eng::Log::Warning(fmt::format(
            "PenumpangMover on '{}': no Animator on the passenger; it is not animated", name()));
}

void PenumpangMover::Update() {
    if (inSpecialAction) {
        // A sit or run plays to its end; the animator's own way back to idle releases it.
        if (anim && anim->currentStateName(0) == kIdle) inSpecialAction = false;
        // Leaves even on the frame that clears the flag, so walk/idle switching resumes with the
        // next Update.
        return;
    }
    // A passenger without a follower counts as standing and idles.
    if (waypointMover && waypointMover->isMoving())
        Move();
    else
        Idle();
}

void PenumpangMover::PlayState(const char* state) {
    if (anim) anim->Play(state);
}

void PenumpangMover::Move() {
    PlayState(kWalk);
}

void PenumpangMover::Idle() {
    PlayState(kIdle);
}

void PenumpangMover::Sit() {
    inSpecialAction = true;
    PlayState(kSit);
}

void PenumpangMover::Run() {
    inSpecialAction = true;
    PlayState(kRun);
}

void PenumpangMover::Hilang() {
    gameObject().SetActive(false);
}

void PenumpangMover::PlaySound() {
    if (source && sound) source->PlayOneShot(sound);
}

void PenumpangMover::Register() {
    // Waypoints find the methods by these strings, so a renamed method must keep its string here.
    eng::Reflect<PenumpangMover>("PenumpangMover")
        .Field("waypointMover", &PenumpangMover::waypointMover)
        .Field("sound", &PenumpangMover::sound)
        .Field("inSpecialAction", &PenumpangMover::inSpecialAction)
        .Method("Move", &PenumpangMover::Move)
        .Method("Idle", &PenumpangMover::Idle)
        .Method("Sit", &PenumpangMover::Sit)
        .Method("Run", &PenumpangMover::Run)
        .Method("Hilang", &PenumpangMover::Hilang)
        .Method("PlaySound", &PenumpangMover::PlaySound);
}

}  // namespace trayek
