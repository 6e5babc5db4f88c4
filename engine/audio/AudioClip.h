// A sound made of PCM frames (mono or stereo, 16-bit or float), kept on the CPU; the audio backend
// uploads it when it is first played. Clips are immutable once made, so backends may cache them.
#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Asset.h"

namespace eng {

enum class SampleFormat { Pcm16, Float32 };

class AudioClip : public Asset {
  public:
    /// Interleaved float samples in -1..1 (`channels` of them per frame).
    static std::shared_ptr<AudioClip> FromFloat(std::string name, std::vector<float> samples,
                                                int channels, int frequency);
    /// Interleaved signed 16-bit samples.
    static std::shared_ptr<AudioClip> FromPcm16(std::string name, std::vector<int16_t> samples,
                                                int channels, int frequency);

    int channels() const { return channels_; }
    int frequency() const { return frequency_; }
    SampleFormat format() const { return format_; }
    /// Frames (one sample per channel each).
    int64_t frames() const { return frames_; }
    /// Length in seconds.
    float length() const {
        return frequency_ > 0 ? static_cast<float>(static_cast<double>(frames_) / frequency_)
                              : 0.0f;
    }
    const std::vector<float>& floatSamples() const { return float_; }
    const std::vector<int16_t>& pcm16Samples() const { return pcm16_; }
    /// The samples as 16-bit, converting float clips (clamped to -1..1).
    std::vector<int16_t> ToPcm16() const;
    /// The samples as float in -1..1, converting 16-bit clips.
    std::vector<float> ToFloat() const;

  private:
    AudioClip() = default;
    static bool Check(const std::string& name, size_t samples, int channels, int frequency);
    /// A checked clip with its header set and no samples yet; null (one error line) if bad.
    static std::shared_ptr<AudioClip> Make(std::string name, size_t samples, int channels,
                                           int frequency, SampleFormat format);

    int channels_ = 1;
    int frequency_ = 44100;
    SampleFormat format_ = SampleFormat::Float32;
    int64_t frames_ = 0;
    std::vector<float> float_;
    std::vector<int16_t> pcm16_;
};

}  // namespace eng
