// The audio system: keeps the enabled sources and listeners, advances every source's clock by
// frame time (so non-looping clips end on time, silently or not), works out gain and direction
// relative to the listener, and drives the backend: OpenAL when a device opens, else the
// recording null backend.
#pragma once
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/audio/AudioBackend.h"
#include "engine/core/Engine.h"

namespace eng {

class AudioSource;
class AudioListener;
class NullAudioBackend;

class AudioSystem : public System {
  public:
    /// Uses the given backend; picks up the sources and listeners already enabled.
    AudioSystem(Engine& engine, std::unique_ptr<AudioBackend> backend);
    ~AudioSystem() override;
    /// OpenAL when `useDevice` and a device opens; otherwise the null backend (logged once).
    static std::unique_ptr<AudioSystem> Create(Engine& engine, bool useDevice = true);

    FrameStages stages() const override { return {FrameStage::Audio}; }
    void RunStage(FrameStage) override { AdvanceSources(); }
    /// Advances every source by the frame's real time and updates the backend's voices.
    void AdvanceSources();

    AudioBackend& backend() { return *backend_; }
    const char* backendName() const { return backend_->name(); }
    /// The recording backend when it is the one in use, else null.
    NullAudioBackend* nullBackend();

    float masterVolume() const { return masterVolume_; }
    void SetMasterVolume(float v);
    /// Where the ears are when no AudioListener is enabled (for example the active camera's
    /// object).
    void SetListenerFallback(std::function<GameObject*()> fallback) {
        listenerFallback_ = std::move(fallback);
    }
    /// The object heard through this frame, or null (then sounds are heard from the origin).
    GameObject* listenerObject() const;

    /// Gain and direction of a source for the listener's current pose.
    VoiceParams ParamsFor(const AudioSource& source, float volumeScale) const;

    // ---- used by AudioSource and AudioListener ----
    void AddSource(AudioSource* s);
    void RemoveSource(AudioSource* s);
    void AddListener(AudioListener* l);
    void RemoveListener(AudioListener* l);
    void StartMain(AudioSource& s);
    void StopMain(AudioSource& s);
    void StartOneShot(AudioSource& s, size_t index);
    void StopAll(AudioSource& s);
    void SetPaused(AudioSource& s, bool paused);

  private:
    void Advance(AudioSource& s, double dt);

    Engine& engine_;
    std::unique_ptr<AudioBackend> backend_;
    std::vector<AudioSource*> sources_;
    std::vector<AudioListener*> listeners_;
    std::function<GameObject*()> listenerFallback_;
    float masterVolume_ = 1.0f;
    Vec3 listenerPos_{0.0f};
    Quat listenerRot_{1, 0, 0, 0};
};

}  // namespace eng
