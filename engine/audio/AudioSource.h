// A component that plays clips: one main clip (Play/Stop/Pause, looping or not) plus any number of
// fire-and-forget one-shots. Its playing state and time are kept here and advanced by the audio
// system by frame time, so a clip ends at the same moment with every backend.
#pragma once
#include <memory>
#include <vector>

#include "engine/audio/AudioBackend.h"
#include "engine/audio/AudioClip.h"
#include "engine/core/Component.h"

namespace eng {

class AudioSystem;

class AudioSource : public Component {
  public:
    ~AudioSource() override;

    std::shared_ptr<AudioClip> clip;
    float volume = 1.0f;  // 0..1
    float pitch = 1.0f;   // playback rate; the clip's time runs this much faster
    bool loop = false;
    bool playOnAwake = true;  // plays each time the source becomes enabled
    bool mute = false;
    float spatialBlend = 0.0f;   // 0: heard flat (2D), 1: placed in the world (3D)
    float minDistance = 1.0f;    // full volume within this distance
    float maxDistance = 500.0f;  // attenuation stops here

    /// Plays `clip` from the start (restarts it when it is already playing).
    void Play();
    /// Stops the clip and every one-shot; the time goes back to 0.
    void Stop();
    /// Holds the clip and the one-shots where they are.
    void Pause();
    void UnPause();
    /// Plays another clip once on top of the main one at volume × `volumeScale`.
    void PlayOneShot(const std::shared_ptr<AudioClip>& oneShot, float volumeScale = 1.0f);

    /// The main clip or a one-shot is playing (false while paused).
    bool isPlaying() const;
    bool isPaused() const { return paused_; }
    /// Position in the main clip, in seconds.
    float time() const { return static_cast<float>(time_); }
    /// Moves the main clip to `seconds` (clamped to its length).
    void SetTime(float seconds);
    /// One-shots still sounding.
    int oneShotCount() const { return static_cast<int>(oneShots_.size()); }

    void OnEnable() override;
    void OnDisable() override;

    static void Register();

  private:
    friend class AudioSystem;
    struct OneShot {
        std::shared_ptr<AudioClip> clip;
        float volumeScale = 1.0f;
        double time = 0.0;
        VoiceId voice = 0;
    };
    bool playing_ = false;
    bool paused_ = false;
    double time_ = 0.0;
    std::shared_ptr<AudioClip>
        playingClip_;  // what the main voice plays; differs from `clip` after a swap
    VoiceId voice_ = 0;
    std::vector<OneShot> oneShots_;
    AudioSystem* system_ = nullptr;
};

}  // namespace eng
