// AudioSource: playing state kept on the component; voices go through the audio system.
#include "engine/audio/AudioSource.h"

#include <algorithm>

#include "engine/audio/AudioSystem.h"
#include "engine/core/Log.h"
#include "engine/core/Reflect.h"

namespace eng {

// Keeps what a source is playing and asks the audio system to start, hold or stop the matching
// voices. Play, PlayOneShot and SetTime change the state first, because the system reads it when
// it starts a voice. With no system the state still changes, but nothing sounds.
AudioSource::~AudioSource() {
    if (system_) system_->RemoveSource(this);
}

void AudioSource::OnEnable() {
    system_ = gameObject().engine().GetSystem<AudioSystem>();
    if (system_) system_->AddSource(this);
    if (playOnAwake && clip) Play();
}

void AudioSource::OnDisable() {
    // Stops while system_ is still set, so the voices are freed before the source leaves the list.
    Stop();
    if (system_) system_->RemoveSource(this);
    system_ = nullptr;
}

void AudioSource::Play() {
    if (!clip || !isActiveAndEnabled()) return;
    playing_ = true;
    paused_ = false;
    time_ = 0.0;
    // Kept apart from `clip` so that the system can notice a swap and stop the source.
    playingClip_ = clip;
    if (system_) system_->StartMain(*this);
}

void AudioSource::Stop() {
    // Must come before the clear below, as the one-shots hold the voice ids to free.
    if (system_) system_->StopAll(*this);
    playing_ = false;
    paused_ = false;
    time_ = 0.0;
    playingClip_.reset();
    oneShots_.clear();
}

void AudioSource::Pause() {
    if (paused_) return;
    paused_ = true;
    if (system_) system_->SetPaused(*this, true);
}

void AudioSource::UnPause() {
    if (!paused_) return;
    paused_ = false;
    if (system_) system_->SetPaused(*this, false);
}

void AudioSource::PlayOneShot(const std::shared_ptr<AudioClip>& oneShot, float volumeScale) {
    if (!oneShot) {
        Log::Warning("AudioSource on \"" + name() + "\": PlayOneShot without a clip");
        return;
    }
    if (!isActiveAndEnabled()) return;
    // Voice 0 means no voice yet; StartOneShot fills it in, and holds it at once if the source is
    // paused.
    oneShots_.push_back({oneShot, volumeScale, 0.0, 0});
    if (system_) system_->StartOneShot(*this, oneShots_.size() - 1);
}

bool AudioSource::isPlaying() const {
    return !paused_ && (playing_ || !oneShots_.empty());
}

void AudioSource::SetTime(float seconds) {
    const auto& c = playing_ ? playingClip_ : clip;
    float length = c ? c->length() : 0.0f;
    // With a 3 s clip, 5 becomes 3 and -1 becomes 0; without a clip the result is 0.
    time_ = std::clamp(seconds, 0.0f, length);
    // A voice cannot be moved through the backend interface, so it is started again at time_.
    if (playing_ && system_) system_->StartMain(*this);
}

void AudioSource::Register() {
    Reflect<AudioSource>("AudioSource")
        .Field("clip", &AudioSource::clip)
        .Field("volume", &AudioSource::volume)
        .Field("pitch", &AudioSource::pitch)
        .Field("loop", &AudioSource::loop)
        .Field("playOnAwake", &AudioSource::playOnAwake)
        .Field("mute", &AudioSource::mute)
        .Field("spatialBlend", &AudioSource::spatialBlend)
        .Field("minDistance", &AudioSource::minDistance)
        .Field("maxDistance", &AudioSource::maxDistance)
        .Method("Play", &AudioSource::Play)
        .Method("Stop", &AudioSource::Stop)
        .Method("Pause", &AudioSource::Pause)
        .Method("UnPause", &AudioSource::UnPause);
}

}  // namespace eng
