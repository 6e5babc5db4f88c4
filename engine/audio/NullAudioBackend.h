// The silent backend, used when no sound device opens (headless runs, CI) or when a test asks for
// it: it plays nothing but records every play and keeps the live voices, so tests can assert on
// what the game would have heard.
#pragma once
#include <map>
#include <string>
#include <vector>

#include "engine/audio/AudioBackend.h"

namespace eng {

class NullAudioBackend : public AudioBackend {
  public:
    struct PlayRecord {
        std::string clip;
        float volume = 1.0f;
        float pitch = 1.0f;
        bool loop = false;
        bool oneShot = false;
        int64_t sourceObjectId = 0;
        std::string sourceObjectName;
        float offset = 0.0f;
    };
    struct Voice {
        std::shared_ptr<AudioClip> clip;
        VoiceParams params;
        PlayInfo info;
        bool paused = false;
    };

    const char* name() const override { return "null"; }
    VoiceId Play(const std::shared_ptr<AudioClip>& clip, const VoiceParams& params,
                 float offsetSeconds, const PlayInfo& info) override;
    void Update(VoiceId voice, const VoiceParams& params) override;
    void SetPaused(VoiceId voice, bool paused) override;
    void Stop(VoiceId voice) override;
    bool IsPlaying(VoiceId voice) const override { return voices_.count(voice) != 0; }

    /// Every play since the start (or the last ClearRecords), in order.
    const std::vector<PlayRecord>& plays() const { return plays_; }
    void ClearRecords() { plays_.clear(); }
    /// The voices playing now, by id.
    const std::map<VoiceId, Voice>& voices() const { return voices_; }
    /// The live voice of a clip name, or null.
    const Voice* FindVoice(const std::string& clipName) const;
    int CountPlays(const std::string& clipName) const;

  private:
    std::vector<PlayRecord> plays_;
    std::map<VoiceId, Voice> voices_;
    VoiceId next_ = 1;
};

}  // namespace eng
