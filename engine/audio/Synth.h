// Small synthesis helpers for sounds made by code: tones, noise, envelopes and mixing, on mono
// float buffers in -1..1, plus the step that turns a buffer into a clip.
#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/audio/AudioClip.h"

namespace eng::synth {

inline constexpr int kDefaultRate = 44100;

/// A sine tone of `hz` for `seconds`.
std::vector<float> Sine(float hz, float seconds, float amplitude = 1.0f, int rate = kDefaultRate);
/// A rising sawtooth (-1 to 1 each period).
std::vector<float> Saw(float hz, float seconds, float amplitude = 1.0f, int rate = kDefaultRate);
/// A square wave with the given duty cycle (fraction of each period at +amplitude).
std::vector<float> Square(float hz, float seconds, float amplitude = 1.0f, float duty = 0.5f,
                          int rate = kDefaultRate);
/// A tone whose frequency slides linearly from `fromHz` to `toHz` (sine).
std::vector<float> Sweep(float fromHz, float toHz, float seconds, float amplitude = 1.0f,
                         int rate = kDefaultRate);
/// White noise from a seeded generator, so a sound is the same on every run.
std::vector<float> Noise(float seconds, float amplitude = 1.0f, uint32_t seed = 1,
                         int rate = kDefaultRate);

/// Attack, decay, sustain level and release, in seconds; the sustain fills what is left.
struct Envelope {
    float attack = 0.01f;
    float decay = 0.0f;
    float sustain = 1.0f;
    float release = 0.05f;
};
/// Multiplies the buffer by the envelope, in place.
void ApplyEnvelope(std::vector<float>& samples, const Envelope& env, int rate = kDefaultRate);
/// Fades the first and last `seconds` linearly (removes clicks at loop points and ends).
void FadeEnds(std::vector<float>& samples, float seconds, int rate = kDefaultRate);
/// Multiplies every sample.
void Gain(std::vector<float>& samples, float gain);
/// Adds `other` (scaled) into `into` from `offsetSeconds`, growing `into` when needed.
void MixInto(std::vector<float>& into, const std::vector<float>& other, float gain = 1.0f,
             float offsetSeconds = 0.0f, int rate = kDefaultRate);
/// One-pole low-pass filter at `cutoffHz`, in place.
void LowPass(std::vector<float>& samples, float cutoffHz, int rate = kDefaultRate);
/// Scales the buffer so its loudest sample is `peak`.
void Normalize(std::vector<float>& samples, float peak = 0.9f);
/// Limits every sample to -1..1.
void Clip(std::vector<float>& samples);

/// A mono float clip from the buffer.
std::shared_ptr<AudioClip> MakeClip(std::string name, std::vector<float> samples,
                                    int rate = kDefaultRate);

}  // namespace eng::synth
