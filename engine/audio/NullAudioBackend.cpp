// The recording silent backend.
#include "engine/audio/NullAudioBackend.h"

namespace eng {

// Stands in for a mixer by keeping a log of plays and a map of live voices. Play adds to both,
// Update and SetPaused change the live voice, and Stop removes it but leaves the log. Voices do
// not end by themselves; they last until the caller stops them.
VoiceId NullAudioBackend::Play(const std::shared_ptr<AudioClip>& clip, const VoiceParams& params,
                               float offsetSeconds, const PlayInfo& info) {
    if (!clip) return 0;
    plays_.push_back({clip->name(), info.volume, params.pitch, params.loop, info.oneShot,
                      info.sourceObjectId, info.sourceObjectName, offsetSeconds});
    // Ids start at 1, as 0 means no voice.
    VoiceId id = next_++;
    voices_[id] = {clip, params, info, false};
    return id;
}

void NullAudioBackend::Update(VoiceId voice, const VoiceParams& params) {
    if (auto it = voices_.find(voice); it != voices_.end()) it->second.params = params;
}

void NullAudioBackend::SetPaused(VoiceId voice, bool paused) {
    if (auto it = voices_.find(voice); it != voices_.end()) it->second.paused = paused;
}

void NullAudioBackend::Stop(VoiceId voice) {
    voices_.erase(voice);
}

const NullAudioBackend::Voice* NullAudioBackend::FindVoice(const std::string& clipName) const {
    // The map is ordered by id, so of several voices with this clip the one with the lowest id is
    // found.
    for (const auto& [id, v] : voices_)
        if (v.clip->name() == clipName) return &v;
    return nullptr;
}

int NullAudioBackend::CountPlays(const std::string& clipName) const {
    int n = 0;
    for (const auto& p : plays_)
        if (p.clip == clipName) ++n;
    return n;
}

}  // namespace eng
