// UI sounds. A scene without a sound player, or a player without a source or clip, stays silent.
#include "game/common/SndPlayer.h"

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Reflect.h"

namespace trayek {

SndPlayer* SndPlayer::current = nullptr;

void SndPlayer::OnEnable() {
    current = this;
    audioSource = GetComponent<eng::AudioSource>();
}

void SndPlayer::OnDestroy() {
    // The static must not outlive its scene: the next scene's player takes over when it wakes.
    if (current == this) current = nullptr;
}

void SndPlayer::PlayOnCurrent(const std::shared_ptr<eng::AudioClip>& clip) {
    if (!current || !current->audioSource || !clip) return;
    current->audioSource->PlayOneShot(clip);
}

void SndPlayer::playClick() {
    if (current) PlayOnCurrent(current->clickClip);
}

void SndPlayer::playBeep() {
    if (current) PlayOnCurrent(current->beepClip);
}

void SndPlayer::clickSound() {
    PlayOnCurrent(clickClip);
}

void SndPlayer::beepSound() {
    PlayOnCurrent(beepClip);
}

void SndPlayer::Register() {
    eng::Reflect<SndPlayer>("SndPlayer")
        .Field("audioSource", &SndPlayer::audioSource)
        .Field("engineStartClip", &SndPlayer::engineStartClip)
        .Field("clickClip", &SndPlayer::clickClip)
        .Field("beepClip", &SndPlayer::beepClip)
        .Method("clickSound", &SndPlayer::clickSound)
        .Method("beepSound", &SndPlayer::beepSound);
}

}  // namespace trayek
