// OpenAL-soft behind the backend interface. Sources play relative to the listener with distance
// attenuation off: the audio system has already worked out gain and direction.
#include "engine/audio/OpenAlBackend.h"

#include <AL/al.h>
#include <AL/alc.h>

#include <unordered_map>
#include <vector>

#include "engine/core/Log.h"

namespace eng {

// Plays clips through OpenAL with one cached buffer per clip and a pool of reusable sources. Play
// finds or uploads the buffer, takes a source, sets it up and files it under a new voice id; the
// other calls look that id up and ignore unknown ones. Stop detaches the buffer and returns the
// source to the pool. The cache holds clips weakly while voices hold them strongly, so EndUpdate
// deletes a buffer only once no voice uses its clip.
struct OpenAlBackend::Impl {
    ALCdevice* device = nullptr;
    ALCcontext* context = nullptr;
    std::string deviceName;
    ALenum monoFloat = 0, stereoFloat = 0;  // 0 when the float extension is missing

    struct Buffer {
        std::weak_ptr<AudioClip> clip;
        ALuint id = 0;
    };
    // Keyed by address, so repeated plays of a clip share one upload; the weak pointer tells
    // whether the address still means the same clip.
    std::unordered_map<const AudioClip*, Buffer> buffers;
    struct Voice {
        ALuint source = 0;
        // Keeps the clip alive, and with it the buffer that the source is reading.
        std::shared_ptr<AudioClip> clip;
    };
    std::unordered_map<VoiceId, Voice> voices;
    std::vector<ALuint> freeSources;
    int sourcesMade = 0;
    VoiceId next = 1;
    bool warnedNoSource = false;

    // OpenAL calls act on whichever context is current, so this must run before the first al call
    // of a public method.
    void MakeCurrent() const {
        if (alcGetCurrentContext() != context) alcMakeContextCurrent(context);
    }

    ALuint BufferFor(const std::shared_ptr<AudioClip>& clip) {
        auto it = buffers.find(clip.get());
        if (it != buffers.end()) {
            if (!it->second.clip.expired()) return it->second.id;
            // A new clip at the address of a freed one: replace the stale buffer.
            alDeleteBuffers(1, &it->second.id);
            buffers.erase(it);
        }
        ALuint id = 0;
        // Reads away any older error, so that the checks below report only on the calls made here.
        alGetError();
        alGenBuffers(1, &id);
        if (alGetError() != AL_NO_ERROR) return 0;
        bool stereo = clip->channels() == 2;
        ALsizei rate = clip->frequency();
        // Open sets both float formats or neither, so testing the mono one is enough.
        if (clip->format() == SampleFormat::Float32 && monoFloat != 0) {
            const auto& s = clip->floatSamples();
            alBufferData(id, stereo ? stereoFloat : monoFloat, s.data(),
                         static_cast<ALsizei>(s.size() * sizeof(float)), rate);
        } else {
            std::vector<int16_t> converted;
            // Points at the clip's own samples when they are 16-bit, which saves a copy. The
            // converted vector only has to last until alBufferData returns, as OpenAL copies the
            // data.
            const std::vector<int16_t>* s = &clip->pcm16Samples();
            if (clip->format() != SampleFormat::Pcm16) {
                converted = clip->ToPcm16();
                s = &converted;
            }
            alBufferData(id, stereo ? AL_FORMAT_STEREO16 : AL_FORMAT_MONO16, s->data(),
                         static_cast<ALsizei>(s->size() * sizeof(int16_t)), rate);
        }
        if (alGetError() != AL_NO_ERROR) {
            Log::Error("audio: OpenAL refused the samples of clip \"" + clip->name() + "\"");
            // A refused buffer is not cached, so the next play of this clip tries again.
            alDeleteBuffers(1, &id);
            return 0;
        }
        buffers[clip.get()] = {clip, id};
        return id;
    }

    // Reuses a stopped source before making a new one. Returns 0 when OpenAL will make no more,
    // which Play passes on as no voice.
    ALuint TakeSource() {
        if (!freeSources.empty()) {
            ALuint s = freeSources.back();
            freeSources.pop_back();
            return s;
        }
        ALuint s = 0;
        alGetError();
        alGenSources(1, &s);
        if (alGetError() != AL_NO_ERROR) return 0;
        ++sourcesMade;
        return s;
    }

    // OpenAL rejects a negative gain and a pitch of 0 or less, and would then keep the source's
    // old value, so both are raised to the nearest usable one.
    static void Apply(ALuint s, const VoiceParams& p) {
        alSourcef(s, AL_GAIN, p.gain < 0.0f ? 0.0f : p.gain);
        alSourcef(s, AL_PITCH, p.pitch > 0.001f ? p.pitch : 0.001f);
        alSourcei(s, AL_LOOPING, p.loop ? AL_TRUE : AL_FALSE);
        // OpenAL is right-handed with forward at -z; the engine's forward is +z.
        alSource3f(s, AL_POSITION, p.direction.x, p.direction.y, -p.direction.z);
    }
};

OpenAlBackend::OpenAlBackend(std::unique_ptr<Impl> impl) : impl_(std::move(impl)) {}

std::unique_ptr<OpenAlBackend> OpenAlBackend::Open(std::string* why) {
    auto impl = std::make_unique<Impl>();
    impl->device = alcOpenDevice(nullptr);
    if (!impl->device) {
        if (why) *why = "no OpenAL device opens";
        return nullptr;
    }
    impl->context = alcCreateContext(impl->device, nullptr);
    if (!impl->context || !alcMakeContextCurrent(impl->context)) {
        // The context has to go before the device it was made on.
        if (impl->context) alcDestroyContext(impl->context);
        alcCloseDevice(impl->device);
        if (why) *why = "the OpenAL device gives no context";
        return nullptr;
    }
    if (const ALCchar* n = alcGetString(impl->device, ALC_DEVICE_SPECIFIER)) impl->deviceName = n;
    // With no distance model the length of the position leaves the gain alone, so the position
    // serves purely as a direction.
    alDistanceModel(AL_NONE);
    alListener3f(AL_POSITION, 0, 0, 0);
    // This query and those below need a current context, which was set above.
    if (alIsExtensionPresent("AL_EXT_FLOAT32")) {
        impl->monoFloat = alGetEnumValue("AL_FORMAT_MONO_FLOAT32");
        impl->stereoFloat = alGetEnumValue("AL_FORMAT_STEREO_FLOAT32");
        // Both or neither: BufferFor looks only at monoFloat before it uses either format.
        if (impl->monoFloat == 0 || impl->stereoFloat == 0) impl->monoFloat = impl->stereoFloat = 0;
    }
    return std::unique_ptr<OpenAlBackend>(new OpenAlBackend(std::move(impl)));
}

// The order matters: sources are stopped and detached first, because OpenAL does not delete a
// buffer that a source still uses. The context is made not current before it is destroyed, and the
// device is closed last.
OpenAlBackend::~OpenAlBackend() {
    impl_->MakeCurrent();
    for (auto& [id, v] : impl_->voices) {
        alSourceStop(v.source);
        alSourcei(v.source, AL_BUFFER, 0);
        impl_->freeSources.push_back(v.source);
    }
    impl_->voices.clear();
    for (ALuint s : impl_->freeSources) alDeleteSources(1, &s);
    for (auto& [clip, b] : impl_->buffers) alDeleteBuffers(1, &b.id);
    alcMakeContextCurrent(nullptr);
    alcDestroyContext(impl_->context);
    alcCloseDevice(impl_->device);
}

VoiceId OpenAlBackend::Play(const std::shared_ptr<AudioClip>& clip, const VoiceParams& params,
                            float offsetSeconds, const PlayInfo&) {
    if (!clip || clip->frames() == 0) return 0;
    impl_->MakeCurrent();
    // The buffer comes before the source, so a failed upload leaves no source taken from the pool.
    ALuint buffer = impl_->BufferFor(clip);
    if (!buffer) return 0;
    ALuint s = impl_->TakeSource();
    if (!s) {
        if (!impl_->warnedNoSource)
            Log::Warning("audio: OpenAL has no free source; some sounds are dropped");
        // Set once and kept, so a busy scene does not fill the log.
        impl_->warnedNoSource = true;
        return 0;
    }
    // The position then counts from the listener, which matches the listener-frame direction in
    // VoiceParams.
    alSourcei(s, AL_SOURCE_RELATIVE, AL_TRUE);
    alSourcei(s, AL_BUFFER, static_cast<ALint>(buffer));
    Impl::Apply(s, params);
    // Needs the buffer attached already, since the offset is a place within it.
    if (offsetSeconds > 0.0f) alSourcef(s, AL_SEC_OFFSET, offsetSeconds);
    alSourcePlay(s);
    VoiceId id = impl_->next++;
    impl_->voices[id] = {s, clip};
    return id;
}

void OpenAlBackend::Update(VoiceId voice, const VoiceParams& params) {
    auto it = impl_->voices.find(voice);
    if (it == impl_->voices.end()) return;
    impl_->MakeCurrent();
    Impl::Apply(it->second.source, params);
}

void OpenAlBackend::SetPaused(VoiceId voice, bool paused) {
    auto it = impl_->voices.find(voice);
    if (it == impl_->voices.end()) return;
    impl_->MakeCurrent();
    if (paused)
        alSourcePause(it->second.source);
    else
        alSourcePlay(it->second.source);
}

void OpenAlBackend::Stop(VoiceId voice) {
    auto it = impl_->voices.find(voice);
    if (it == impl_->voices.end()) return;
    impl_->MakeCurrent();
    alSourceStop(it->second.source);
    // Detaching lets the buffer be deleted later even though the source lives on in the pool.
    alSourcei(it->second.source, AL_BUFFER, 0);
    impl_->freeSources.push_back(it->second.source);
    impl_->voices.erase(it);
}

// A paused voice counts as playing. One that has run out gives false, yet it keeps its source
// until Stop is called.
bool OpenAlBackend::IsPlaying(VoiceId voice) const {
    auto it = impl_->voices.find(voice);
    if (it == impl_->voices.end()) return false;
    impl_->MakeCurrent();
    ALint state = AL_STOPPED;
    alGetSourcei(it->second.source, AL_SOURCE_STATE, &state);
    return state == AL_PLAYING || state == AL_PAUSED;
}

void OpenAlBackend::EndUpdate() {
    // Free the buffers of clips nobody holds any more (no voice keeps them alive either).
    bool any = false;
    for (auto it = impl_->buffers.begin(); it != impl_->buffers.end();) {
        if (it->second.clip.expired()) {
            // Switches context at most once, and not at all when nothing has expired.
            if (!any) impl_->MakeCurrent();
            any = true;
            alDeleteBuffers(1, &it->second.id);
            it = impl_->buffers.erase(it);
        } else {
            ++it;
        }
    }
}

const std::string& OpenAlBackend::deviceName() const {
    return impl_->deviceName;
}
int OpenAlBackend::bufferCount() const {
    return static_cast<int>(impl_->buffers.size());
}
int OpenAlBackend::sourceCount() const {
    // Counts the sources ever made, pooled ones included, so it does not drop when voices stop.
    return impl_->sourcesMade;
}

}  // namespace eng
