// The random idles of standing animals.
#include "game/ambience/StandingAnimal.h"

#include <cmath>

#include "engine/animation/Animator.h"
#include "engine/core/Random.h"
#include "engine/core/Reflect.h"
#include "engine/core/Time.h"
#include "game/ambience/WalkerParts.h"

namespace trayek {
namespace {

// Counts a timer down and, once it is below zero, cross-fades to a random state and draws a new
// hold time. Start makes the first choice, so the animal does not wait for a timer. SetTarget is
// independent of this and changes only the rotation.
constexpr float kFadeOfLength = 0.1f;  // the cross-fade takes a tenth of the chosen state
constexpr float kMinHold = 3.0f, kMaxHold = 5.0f;

}  // namespace

void StandingAnimal::Start() {
    anim_ = WalkerParts::AnimatorOf(*this, "StandingAnimal");
    ChooseIdle();
}

void StandingAnimal::Update() {
    if (timer < 0.0f)
        ChooseIdle();
    else
        timer -= eng::Time::deltaTime();
}

void StandingAnimal::ChooseIdle() {
    timer = 0.0f;
    // The timer is left at 0, so Update soon asks again and names added later are picked up.
    if (animNames.empty()) return;  // nothing authored to play
    const std::string& state =
        animNames[static_cast<size_t>(eng::Random::Range(0, static_cast<int>(animNames.size())))];
    // A state 2 seconds long is faded in over 0.2 seconds.
    if (anim_)
        anim_->CrossFade(state, kFadeOfLength * anim_->StateLength(state), 0,
                         eng::Random::Range(0.0f, 1.0f));
    timer = eng::Random::Range(kMinHold, kMaxHold);
}

void StandingAnimal::SetTarget(const eng::Vec3& target) {
    const eng::Vec3 at = transform().position();
    // Dropping the height difference keeps the animal upright when the target is above or below
    // it.
    const eng::Vec3 flat(target.x - at.x, 0.0f, target.z - at.z);
    if (glm::length(flat) < 1e-5f) return;  // standing on it: no heading to take
    transform().SetRotation(eng::math::LookRotation(glm::normalize(flat)));
}

void StandingAnimal::Register() {
    eng::Reflect<StandingAnimal>("StandingAnimal")
        .Field("animNames", &StandingAnimal::animNames)
        .Field("timer", &StandingAnimal::timer);
}

}  // namespace trayek
