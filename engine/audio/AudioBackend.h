// The mixer behind the audio system: plays clips on voices. Sources, timing and spatial maths live
// in the audio system; a backend only starts, updates and stops voices, so every backend
// behaves the same to the game.
#pragma once
#include <cstdint>
#include <memory>
#include <string>

#include "engine/audio/AudioClip.h"
#include "engine/math/Math.h"

namespace eng {

using VoiceId = uint32_t;

/// What a voice sounds like right now, already mixed down by the audio system.
struct VoiceParams {
    float gain = 1.0f;   // volume after mute, distance attenuation and the master volume
    float pitch = 1.0f;  // playback rate, > 0
    bool loop = false;
    /// Direction of the sound in the listener's frame (x right, y up, z forward); zero is centred.
    Vec3 direction{0.0f};
};

/// Who asked for a voice and how, for backends that record what plays.
struct PlayInfo {
    float volume = 1.0f;  // the source's volume (times the one-shot scale), before attenuation
    bool oneShot = false;
    int64_t sourceObjectId = 0;
    std::string sourceObjectName;
};

class AudioBackend {
  public:
    virtual ~AudioBackend() = default;
    /// A short name for logs and tests ("openal", "null").
    virtual const char* name() const = 0;
    /// Starts a clip at `offsetSeconds`; returns a voice, or 0 when none is free.
    virtual VoiceId Play(const std::shared_ptr<AudioClip>& clip, const VoiceParams& params,
                         float offsetSeconds, const PlayInfo& info) = 0;
    /// Changes gain, pitch, looping and direction of a playing voice.
    virtual void Update(VoiceId voice, const VoiceParams& params) = 0;
    /// Holds or resumes a voice where it is.
    virtual void SetPaused(VoiceId voice, bool paused) = 0;
    /// Stops a voice and frees it; unknown voices are ignored.
    virtual void Stop(VoiceId voice) = 0;
    /// True while the mixer still plays the voice (it may end a little before the system's clock).
    virtual bool IsPlaying(VoiceId voice) const = 0;
    /// Called once per frame after every update, to let the backend release finished work.
    virtual void EndUpdate() {}
};

}  // namespace eng
