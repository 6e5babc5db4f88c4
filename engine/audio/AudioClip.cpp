// Clip construction with its checks, and the conversions between the two sample formats.
#include "engine/audio/AudioClip.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Log.h"

namespace eng {

// Builds clips from interleaved samples and converts them between 16-bit and float. FromFloat and
// FromPcm16 go through Make, which runs Check before it allocates, so bad input gives null and one
// error line. The samples are moved in last, into the vector that matches the format; the other
// vector stays empty. Zero samples pass the checks and give a clip of 0 frames.
bool AudioClip::Check(const std::string& name, size_t samples, int channels, int frequency) {
    if (channels != 1 && channels != 2) {
        Log::Error("audio clip \"" + name + "\": " + std::to_string(channels) +
                   " channels (only mono or stereo)");
        return false;
    }
    if (frequency < 1000 || frequency > 192000) {
        Log::Error("audio clip \"" + name + "\": frequency " + std::to_string(frequency) +
                   " Hz is out of range");
        return false;
    }
    if (samples % static_cast<size_t>(channels) != 0) {
        Log::Error("audio clip \"" + name + "\": " + std::to_string(samples) +
                   " samples do not make whole frames of " + std::to_string(channels) +
                   " channels");
        return false;
    }
    return true;
}

std::shared_ptr<AudioClip> AudioClip::Make(std::string name, size_t samples, int channels,
                                           int frequency, SampleFormat format) {
    if (!Check(name, samples, channels, frequency)) return nullptr;
    // The constructor is private, so std::make_shared cannot be used here.
    std::shared_ptr<AudioClip> c(new AudioClip());
    c->SetName(std::move(name));
    c->channels_ = channels;
    c->frequency_ = frequency;
    c->format_ = format;
    // Check has made sure this divides evenly: 88200 stereo samples are 44100 frames.
    c->frames_ = static_cast<int64_t>(samples / static_cast<size_t>(channels));
    return c;
}

std::shared_ptr<AudioClip> AudioClip::FromFloat(std::string name, std::vector<float> samples,
                                                int channels, int frequency) {
    auto c = Make(std::move(name), samples.size(), channels, frequency, SampleFormat::Float32);
    // Make has read only the size, so the samples are still whole here.
    if (c) c->float_ = std::move(samples);
    return c;
}

std::shared_ptr<AudioClip> AudioClip::FromPcm16(std::string name, std::vector<int16_t> samples,
                                                int channels, int frequency) {
    auto c = Make(std::move(name), samples.size(), channels, frequency, SampleFormat::Pcm16);
    if (c) c->pcm16_ = std::move(samples);
    return c;
}

std::vector<int16_t> AudioClip::ToPcm16() const {
    if (format_ == SampleFormat::Pcm16) return pcm16_;
    std::vector<int16_t> out(float_.size());
    for (size_t i = 0; i < float_.size(); ++i) {
        // Without the clamp, a sample of 1.5 would scale to 49150, which does not fit in 16 bits.
        float v = std::clamp(float_[i], -1.0f, 1.0f);
        // Rounds to the nearest step: 1.0 gives 32767 and -1.0 gives -32767.
        out[i] = static_cast<int16_t>(std::lrint(v * 32767.0f));
    }
    return out;
}

std::vector<float> AudioClip::ToFloat() const {
    if (format_ == SampleFormat::Float32) return float_;
    std::vector<float> out(pcm16_.size());
    // Dividing by 32768 maps -32768 to exactly -1.0 and keeps 32767 just under 1.0.
    for (size_t i = 0; i < pcm16_.size(); ++i) out[i] = static_cast<float>(pcm16_[i]) / 32768.0f;
    return out;
}

}  // namespace eng
