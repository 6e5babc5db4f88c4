// The audio system's bookkeeping, clocks and listener-relative mixing.
#include "engine/audio/AudioSystem.h"

#include <algorithm>
#include <cmath>

#include "engine/audio/AudioListener.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/NullAudioBackend.h"
#include "engine/audio/OpenAlBackend.h"
#include "engine/core/Log.h"
#include "engine/render/Camera.h"
#include "engine/render/RenderSystem.h"

namespace eng {

// Runs the clocks of the registered sources and turns their state into backend voices. Each frame
// AdvanceSources moves every unpaused source on, ends or wraps its clips, and sends new gain and
// direction from ParamsFor to the voices. The clocks, not the backend, decide when a clip ends, so
// a source whose voice is 0 still finishes on time. Sources and listeners are held as plain
// pointers, so they must remove themselves before they go away, and the destructor clears their
// link back.
AudioSystem::AudioSystem(Engine& engine, std::unique_ptr<AudioBackend> backend)
    : engine_(engine),
      backend_(backend ? std::move(backend) : std::make_unique<NullAudioBackend>()) {
    // Components enabled before the system existed register now; playing ones start sounding.
    for (AudioListener* l : engine_.FindObjectsOfType<AudioListener>())
        if (l->enabledRuntime() && !l->system_) {
            // AddListener and AddSource only fill the lists; the link is otherwise set in
            // OnEnable.
            l->system_ = this;
            AddListener(l);
        }
    for (AudioSource* s : engine_.FindObjectsOfType<AudioSource>())
        if (s->enabledRuntime() && !s->system_) {
            s->system_ = this;
            AddSource(s);
            if (s->playing_) StartMain(*s);
            for (size_t i = 0; i < s->oneShots_.size(); ++i) StartOneShot(*s, i);
        }
}

// Clears each component's link so that its later calls do not reach a destroyed system. The
// playing state and times are left alone, so a system made afterwards can start the voices again
// from there.
AudioSystem::~AudioSystem() {
    for (AudioSource* s : sources_) {
        if (s->voice_) backend_->Stop(s->voice_);
        s->voice_ = 0;
        for (auto& o : s->oneShots_) backend_->Stop(o.voice), o.voice = 0;
        s->system_ = nullptr;
    }
    for (AudioListener* l : listeners_) l->system_ = nullptr;
}

std::unique_ptr<AudioSystem> AudioSystem::Create(Engine& engine, bool useDevice) {
    std::unique_ptr<AudioBackend> backend;
    if (useDevice) {
        std::string why;
        backend = OpenAlBackend::Open(&why);
        if (!backend) Log::Info("audio: " + why + "; sounds are silent");
    }
    if (!backend) backend = std::make_unique<NullAudioBackend>();
    return std::make_unique<AudioSystem>(engine, std::move(backend));
}

NullAudioBackend* AudioSystem::nullBackend() {
    return dynamic_cast<NullAudioBackend*>(backend_.get());
}

// Only stores the value: a voice gets it with its next ParamsFor, and a paused source therefore
// not before it resumes.
void AudioSystem::SetMasterVolume(float v) {
    masterVolume_ = std::clamp(v, 0.0f, 1.0f);
}

void AudioSystem::AddSource(AudioSource* s) {
    if (std::find(sources_.begin(), sources_.end(), s) == sources_.end()) sources_.push_back(s);
}
void AudioSystem::RemoveSource(AudioSource* s) {
    std::erase(sources_, s);
}

void AudioSystem::AddListener(AudioListener* l) {
    // Erasing first moves a listener that is added again to the back, where listenerObject looks.
    std::erase(listeners_, l);
    listeners_.push_back(l);
    // Tests for exactly two, so a third listener adds no further warning.
    if (listeners_.size() == 2)
        Log::Warning("audio: two audio listeners are enabled (\"" + listeners_[0]->name() +
                     "\" and \"" + l->name() + "\"); the one enabled last is heard");
}
void AudioSystem::RemoveListener(AudioListener* l) {
    std::erase(listeners_, l);
}

// Tries the listener enabled last, then the fallback, whose answer stands even when null. After
// that the first active camera tagged MainCamera wins, else the first active one that does not
// draw to a texture.
GameObject* AudioSystem::listenerObject() const {
    if (!listeners_.empty()) return &listeners_.back()->gameObject();
    if (listenerFallback_) return listenerFallback_();
    RenderSystem* render = engine_.GetSystem<RenderSystem>();
    if (!render) return nullptr;
    Camera* screen = nullptr;
    for (Camera* c : render->cameras()) {
        if (!c->isActiveAndEnabled()) continue;
        if (c->CompareTag("MainCamera")) return &c->gameObject();
        if (!screen && !c->targetTexture) screen = c;
    }
    return screen ? &screen->gameObject() : nullptr;
}

VoiceParams AudioSystem::ParamsFor(const AudioSource& s, float volumeScale) const {
    VoiceParams p;
    p.pitch = s.pitch;
    // One-shots do not loop; StartMain and Advance set this themselves for the main voice.
    p.loop = false;
    float gain = s.mute ? 0.0f : std::max(0.0f, s.volume * volumeScale);
    float blend = std::clamp(s.spatialBlend, 0.0f, 1.0f);
    if (blend > 0.0f) {
        Vec3 ears{0.0f};
        Quat facing{1, 0, 0, 0};
        if (GameObject* l = listenerObject()) {
            ears = l->transform().position();
            facing = l->transform().rotation();
        }
        // The inverse rotation takes the world offset into the listener's frame, so a sound to the
        // right has positive x whichever way the listener faces.
        Vec3 offset = glm::inverse(facing) * (s.transform().position() - ears);
        float d = glm::length(offset);
        // A minDistance of 0 would make the roll-off silent at every distance. Keeping maxD at or
        // above minD holds the attenuation at 1 or below.
        float minD = std::max(s.minDistance, 1e-3f);
        float maxD = std::max(s.maxDistance, minD);
        // Inverse-distance roll-off, as loud as at minDistance inside it and no quieter past
        // maxDistance.
        float attenuation = d <= minD ? 1.0f : minD / std::min(d, maxD);
        // Blends between flat and attenuated: with minDistance 1 at distance 4 the attenuation is
        // 0.25, and a blend of 0.5 gives a factor of 0.625.
        gain *= 1.0f + (attenuation - 1.0f) * blend;
        // At the ears themselves there is no direction to normalise, so the sound is put straight
        // ahead.
        Vec3 dir = d > 1e-5f ? offset / d : Vec3(0, 0, 1);
        p.direction = blend * dir + (1.0f - blend) * Vec3(0, 0, 1);
    }
    p.gain = gain * masterVolume_;
    return p;
}

namespace {
PlayInfo InfoFor(const AudioSource& s, float volumeScale, bool oneShot) {
    return {s.volume * volumeScale, oneShot, s.gameObject().GetInstanceID(), s.gameObject().name()};
}
}  // namespace

void AudioSystem::StartMain(AudioSource& s) {
    // A restart or a seek comes through here too, and the old voice would otherwise sound
    // alongside the new one.
    if (s.voice_) backend_->Stop(s.voice_);
    s.voice_ = 0;
    if (!s.playingClip_) return;
    VoiceParams p = ParamsFor(s, 1.0f);
    p.loop = s.loop;
    s.voice_ =
        backend_->Play(s.playingClip_, p, static_cast<float>(s.time_), InfoFor(s, 1.0f, false));
    // Play starts the voice sounding, so a paused source that is started again must be held at
    // once.
    if (s.paused_ && s.voice_) backend_->SetPaused(s.voice_, true);
}

void AudioSystem::StopMain(AudioSource& s) {
    if (s.voice_) backend_->Stop(s.voice_);
    s.voice_ = 0;
    s.playing_ = false;
    s.time_ = 0.0;
    s.playingClip_.reset();
}

void AudioSystem::StartOneShot(AudioSource& s, size_t index) {
    auto& o = s.oneShots_[index];
    if (o.voice) backend_->Stop(o.voice);
    o.voice = backend_->Play(o.clip, ParamsFor(s, o.volumeScale), static_cast<float>(o.time),
                             InfoFor(s, o.volumeScale, true));
    if (s.paused_ && o.voice) backend_->SetPaused(o.voice, true);
}

void AudioSystem::StopAll(AudioSource& s) {
    if (s.voice_) backend_->Stop(s.voice_);
    s.voice_ = 0;
    for (auto& o : s.oneShots_)
        if (o.voice) backend_->Stop(o.voice), o.voice = 0;
}

// Touches only the voices; the clocks stand still because Advance returns early for a paused
// source.
void AudioSystem::SetPaused(AudioSource& s, bool paused) {
    if (s.voice_) backend_->SetPaused(s.voice_, paused);
    for (auto& o : s.oneShots_)
        if (o.voice) backend_->SetPaused(o.voice, paused);
}

void AudioSystem::Advance(AudioSource& s, double dt) {
    if (s.paused_) return;
    // A negative pitch stops the clock rather than running it backwards; at pitch 2 a 0.016 s
    // frame counts as 0.032 s.
    const double rate = std::max(0.0f, s.pitch);
    if (s.playing_) {
        if (s.playingClip_ != s.clip) {
            // Swapping the clip of a playing source stops it; the owner plays the new one.
            StopMain(s);
        } else {
            double length = s.playingClip_->length();
            s.time_ += dt * rate;
            if (s.time_ >= length) {
                if (s.loop && length > 0.0) {
                    // Keeps the overshoot so the loop stays in step: 2.03 s in a 2 s clip becomes
                    // 0.03 s, and a frame longer than the clip wraps as well.
                    s.time_ = std::fmod(s.time_, length);
                } else {
                    StopMain(s);
                }
            }
            // StopMain has set voice_ to 0 if the clip just ended, so this skips it.
            if (s.voice_) {
                VoiceParams p = ParamsFor(s, 1.0f);
                p.loop = s.loop;
                backend_->Update(s.voice_, p);
            }
        }
    }
    for (size_t i = 0; i < s.oneShots_.size();) {
        auto& o = s.oneShots_[i];
        o.time += dt * rate;
        if (o.time >= o.clip->length()) {
            if (o.voice) backend_->Stop(o.voice);
            // The next one-shot moves into slot i, so i must not be increased.
            s.oneShots_.erase(s.oneShots_.begin() + static_cast<long>(i));
            continue;
        }
        if (o.voice) backend_->Update(o.voice, ParamsFor(s, o.volumeScale));
        ++i;
    }
}

void AudioSystem::AdvanceSources() {
    // Unscaled time keeps the clocks level with the sound itself, which does not follow the game's
    // time scale.
    const double dt = engine_.time().unscaledDeltaTime;
    std::vector<AudioSource*> list = sources_;  // a clip's end must not disturb the walk
    // The copy may name a source removed during the walk; the lookup compares only pointers, so
    // such a source is not touched.
    for (AudioSource* s : list)
        if (std::find(sources_.begin(), sources_.end(), s) != sources_.end()) Advance(*s, dt);
    // Comes last, so clips let go by the sources in this pass can be released in the same frame.
    backend_->EndUpdate();
}

}  // namespace eng
