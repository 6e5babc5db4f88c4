// The OpenAL mixer: one device and context per backend, one AL source per voice, one AL buffer
// per clip (uploaded on first play, freed when the clip is gone). OpenAL stays inside the .cpp.
#pragma once
#include <memory>
#include <string>

#include "engine/audio/AudioBackend.h"

namespace eng {

class OpenAlBackend : public AudioBackend {
  public:
    /// Opens the default device; null (with the reason in `why`) when there is none.
    static std::unique_ptr<OpenAlBackend> Open(std::string* why = nullptr);
    ~OpenAlBackend() override;

    const char* name() const override { return "openal"; }
    VoiceId Play(const std::shared_ptr<AudioClip>& clip, const VoiceParams& params,
                 float offsetSeconds, const PlayInfo& info) override;
    void Update(VoiceId voice, const VoiceParams& params) override;
    void SetPaused(VoiceId voice, bool paused) override;
    void Stop(VoiceId voice) override;
    bool IsPlaying(VoiceId voice) const override;
    void EndUpdate() override;

    /// The device's name as OpenAL reports it.
    const std::string& deviceName() const;
    /// Clips uploaded and still held by the mixer.
    int bufferCount() const;
    /// AL sources created so far (voices reuse them).
    int sourceCount() const;

  private:
    struct Impl;
    explicit OpenAlBackend(std::unique_ptr<Impl> impl);
    std::unique_ptr<Impl> impl_;
};

}  // namespace eng
