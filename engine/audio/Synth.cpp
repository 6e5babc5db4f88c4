// Tone generators, envelopes and mixing for procedural sounds.
#include "engine/audio/Synth.h"

#include <algorithm>
#include <cmath>

#include "engine/math/Math.h"

namespace eng::synth {
namespace {

// Builds sounds as plain vectors of float samples that a caller generates, shapes, mixes and
// finally passes to MakeClip. Durations and offsets go through FrameCount, which rounds to the
// nearest frame (0.5 s at 44100 gives 22050) and returns 0 for negative time or a rate of zero or
// less, so a generator then returns an empty buffer. No state survives between calls, so the same
// rate must be passed at each step for times to agree.
size_t FrameCount(float seconds, int rate) {
    return seconds <= 0.0f || rate <= 0
               ? 0
               : static_cast<size_t>(std::lround(static_cast<double>(seconds) * rate));
}

// Phase-accumulating generator: `shape` maps a phase in [0, 1) to a sample.
template <class F>
std::vector<float> Tone(float hz, float seconds, float amplitude, int rate, F&& shape) {
    std::vector<float> out(FrameCount(seconds, rate));
    double phase = 0.0, step = static_cast<double>(hz) / rate;
    for (float& s : out) {
        s = amplitude * shape(phase);
        phase += step;
        // Keeping only the fraction holds the phase small, so a long tone loses no precision; 440
        // Hz at 44100 advances about 0.00998 of a period per sample.
        phase -= std::floor(phase);
    }
    return out;
}

}  // namespace

std::vector<float> Sine(float hz, float seconds, float amplitude, int rate) {
    return Tone(hz, seconds, amplitude, rate,
                [](double p) { return static_cast<float>(std::sin(2.0 * math::kPi * p)); });
}

std::vector<float> Saw(float hz, float seconds, float amplitude, int rate) {
    return Tone(hz, seconds, amplitude, rate,
                [](double p) { return static_cast<float>(2.0 * p - 1.0); });
}

std::vector<float> Square(float hz, float seconds, float amplitude, float duty, int rate) {
    return Tone(hz, seconds, amplitude, rate, [duty](double p) { return p < duty ? 1.0f : -1.0f; });
}

std::vector<float> Sweep(float fromHz, float toHz, float seconds, float amplitude, int rate) {
    std::vector<float> out(FrameCount(seconds, rate));
    double phase = 0.0;
    for (size_t i = 0; i < out.size(); ++i) {
        // Runs from 0 on the first sample to 1 on the last; a one-sample buffer takes 0 instead of
        // dividing by zero.
        double t =
            out.size() > 1 ? static_cast<double>(i) / static_cast<double>(out.size() - 1) : 0.0;
        double hz = fromHz + (toHz - fromHz) * t;
        out[i] = amplitude * static_cast<float>(std::sin(2.0 * math::kPi * phase));
        // The phase is summed step by step because the frequency changes; multiplying the current
        // hz by elapsed time would give the wrong pitch.
        phase += hz / rate;
        phase -= std::floor(phase);
    }
    return out;
}

std::vector<float> Noise(float seconds, float amplitude, uint32_t seed, int rate) {
    std::vector<float> out(FrameCount(seconds, rate));
    uint32_t x = seed ? seed : 0x9E3779B9u;  // xorshift32 must not start at zero
    for (float& s : out) {
        x ^= x << 13;
        x ^= x >> 17;
        x ^= x << 5;
        s = amplitude * (static_cast<float>(x) / 2147483648.0f - 1.0f);
    }
    return out;
}

void ApplyEnvelope(std::vector<float>& samples, const Envelope& env, int rate) {
    const double n = static_cast<double>(samples.size());
    // Attack, decay and release claim frames in that order, each capped by what is left. With 30
    // frames, an attack of 10 and a release of 50, the release shrinks to 20 and starts at frame
    // 10.
    const double a = std::min<double>(FrameCount(env.attack, rate), n);
    const double d = std::min<double>(FrameCount(env.decay, rate), n - a);
    const double r = std::min<double>(FrameCount(env.release, rate), n - a - d);
    const double releaseStart = n - r;
    for (size_t i = 0; i < samples.size(); ++i) {
        double t = static_cast<double>(i);
        double g;
        if (t < a)
            g = t / a;
        else if (t < a + d)
            g = 1.0 - (1.0 - env.sustain) * (t - a) / d;
        else
            g = env.sustain;
        // The factor falls from 1 to 1/r, so the last sample is quiet but not zero.
        if (t >= releaseStart && r > 0) g *= (n - t) / r;
        samples[i] *= static_cast<float>(g);
    }
}

void FadeEnds(std::vector<float>& samples, float seconds, int rate) {
    // Capping at half the buffer keeps the two ramps from overlapping; the outermost samples
    // become exactly 0.
    size_t n = std::min(FrameCount(seconds, rate), samples.size() / 2);
    for (size_t i = 0; i < n; ++i) {
        float g = static_cast<float>(i) / static_cast<float>(n);
        samples[i] *= g;
        samples[samples.size() - 1 - i] *= g;
    }
}

void Gain(std::vector<float>& samples, float gain) {
    for (float& s : samples) s *= gain;
}

void MixInto(std::vector<float>& into, const std::vector<float>& other, float gain,
             float offsetSeconds, int rate) {
    size_t offset = FrameCount(offsetSeconds, rate);
    if (into.size() < offset + other.size()) into.resize(offset + other.size(), 0.0f);
    for (size_t i = 0; i < other.size(); ++i) into[offset + i] += gain * other[i];
}

void LowPass(std::vector<float>& samples, float cutoffHz, int rate) {
    if (cutoffHz <= 0.0f || rate <= 0) return;
    const float rc = 1.0f / (2.0f * math::kPi * cutoffHz);
    const float dt = 1.0f / static_cast<float>(rate);
    // Lies between 0 and 1, and a higher cutoff follows the input faster: 1000 Hz at 44100 gives
    // about 0.125.
    const float alpha = dt / (rc + dt);
    float y = 0.0f;
    for (float& s : samples) {
        y += alpha * (s - y);
        s = y;
    }
}

void Normalize(std::vector<float>& samples, float peak) {
    float m = 0.0f;
    for (float s : samples) m = std::max(m, std::fabs(s));
    // A silent or empty buffer is left alone, which avoids dividing by zero.
    if (m > 0.0f) Gain(samples, peak / m);
}

void Clip(std::vector<float>& samples) {
    for (float& s : samples) s = std::clamp(s, -1.0f, 1.0f);
}

std::shared_ptr<AudioClip> MakeClip(std::string name, std::vector<float> samples, int rate) {
    return AudioClip::FromFloat(std::move(name), std::move(samples), 1, rate);
}

}  // namespace eng::synth
