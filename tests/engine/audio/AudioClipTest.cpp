// Clips, wave files and the synthesis helpers.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cmath>
#include <cstring>
#include <filesystem>
#include <fstream>

#include "engine/audio/AudioClip.h"
#include "engine/audio/Synth.h"
#include "engine/audio/WavFile.h"
#include "engine/core/Log.h"

using namespace eng;

namespace {

// A hand-made WAVE header followed by the given sample bytes.
std::vector<uint8_t> Wave(uint16_t format, uint16_t channels, uint32_t rate, uint16_t bits,
                          const std::vector<uint8_t>& data) {
    std::vector<uint8_t> b;
    auto tag = [&](const char* t) {
        for (int i = 0; i < 4; ++i)
            b.push_back(static_cast<uint8_t>(t[i]));  // see PutTag in WavFile.cpp
    };
    // WAVE numbers are little-endian, so the low byte goes first: 8000, which is 0x1F40, becomes
    // 40 1F 00 00.
    auto u32 = [&](uint32_t v) {
        for (int i = 0; i < 4; ++i) b.push_back(static_cast<uint8_t>(v >> (8 * i)));
    };
    auto u16 = [&](uint16_t v) {
        b.push_back(static_cast<uint8_t>(v));
        b.push_back(static_cast<uint8_t>(v >> 8));
    };
    tag("RIFF");
    u32(36 + static_cast<uint32_t>(data.size()));
    tag("WAVE");
    tag("LIST");  // a chunk the reader must skip
    u32(2);
    u16(0);
    tag("fmt ");
    u32(16);
    u16(format);
    u16(channels);
    u32(rate);
    // Bytes per second, followed by bytes per frame. For two channels of 24 bits at 48000 Hz these
    // are 288000 and 6.
    u32(rate * channels * (bits / 8u));
    u16(static_cast<uint16_t>(channels * (bits / 8)));
    u16(bits);
    tag("data");
    u32(static_cast<uint32_t>(data.size()));
    b.insert(b.end(), data.begin(), data.end());
    return b;
}

}  // namespace

TEST(AudioClip, KnowsItsFramesAndLengthAndConvertsBetweenFormats) {
    // Six samples in two channels are three frames, and 3 / 3000 Hz gives 0.001 s. Conversion to
    // float divides by 32768, so 16384 becomes 0.5 and -32768 exactly -1.
    auto stereo = AudioClip::FromPcm16("s", {0, 0, 16384, -16384, 32767, -32768}, 2, 3000);
    ASSERT_TRUE(stereo);
    EXPECT_EQ(stereo->frames(), 3);
    EXPECT_FLOAT_EQ(stereo->length(), 0.001f);
    std::vector<float> f = stereo->ToFloat();
    ASSERT_EQ(f.size(), 6u);
    EXPECT_FLOAT_EQ(f[2], 0.5f);
    EXPECT_FLOAT_EQ(f[5], -1.0f);

    // The way back scales by 32767 instead: -1 gives -32767, and 0.5 gives 16383.5, rounded to
    // 16384. Values outside -1 to 1 are clamped, so 2.0 ends at 32767 and does not wrap around.
    auto mono = AudioClip::FromFloat("m", {0.0f, 0.5f, -1.0f, 2.0f}, 1, 8000);
    ASSERT_TRUE(mono);
    EXPECT_EQ(mono->frames(), 4);
    std::vector<int16_t> p = mono->ToPcm16();
    EXPECT_EQ(p[1], 16384);
    EXPECT_EQ(p[2], -32767);
    EXPECT_EQ(p[3], 32767);  // clamped
}

TEST(AudioClip, RefusesImpossibleShapesWithOneErrorLine) {
    struct Case {
        size_t samples;
        int channels;
        int frequency;
        const char* fragment;
    };
    // Four samples in three channels break two rules, since 4 does not divide by 3 either. The
    // single expected error means the channel check comes first and ends the call.
    for (const Case& c : {Case{4, 3, 44100, "channels"}, Case{4, 1, 10, "frequency"},
                          Case{5, 2, 44100, "whole frames"}}) {
        ScopedLogCapture log;
        EXPECT_FALSE(
            AudioClip::FromFloat("bad", std::vector<float>(c.samples), c.channels, c.frequency));
        EXPECT_EQ(log.Count(LogLevel::Error), 1) << c.fragment;
        EXPECT_TRUE(log.Contains(c.fragment)) << c.fragment;
        EXPECT_TRUE(log.Contains("\"bad\""));
    }
}

TEST(WavFile, RoundTripsSixteenBitAndFloatClips) {
    auto pcm = AudioClip::FromPcm16("pcm", {1, -2, 300, -400, 32767, -32768}, 2, 22050);
    auto back = DecodeWav(EncodeWav(*pcm), "pcm", "memory");
    ASSERT_TRUE(back);
    EXPECT_EQ(back->format(), SampleFormat::Pcm16);
    EXPECT_EQ(back->channels(), 2);
    EXPECT_EQ(back->frequency(), 22050);
    EXPECT_EQ(back->pcm16Samples(), pcm->pcm16Samples());

    auto flt = synth::MakeClip("tone", synth::Sine(440, 0.01f, 0.5f, 8000), 8000);
    auto path = (std::filesystem::temp_directory_path() / "trayek_audio_roundtrip.wav").string();
    ASSERT_TRUE(SaveWav(*flt, path));
    auto loaded = LoadWav(path);
    // Removed before the assertions, so a failing one does not leave the file behind. The clip's
    // name is expected to be the file name without folder and extension, not the original "tone".
    std::filesystem::remove(path);
    ASSERT_TRUE(loaded);
    EXPECT_EQ(loaded->name(), "trayek_audio_roundtrip");
    EXPECT_EQ(loaded->format(), SampleFormat::Float32);
    EXPECT_EQ(loaded->floatSamples(), flt->floatSamples());
}

TEST(WavFile, DecodesEightAndTwentyFourBitPcm) {
    // Eight-bit WAVE samples are unsigned with silence at 128. The value is (byte - 128) / 128, so
    // 255 gives 127/128 and 0 gives -1.
    auto eight = DecodeWav(Wave(1, 1, 8000, 8, {128, 255, 0}), "e", "e.wav");
    ASSERT_TRUE(eight);
    EXPECT_EQ(eight->format(), SampleFormat::Float32);
    EXPECT_FLOAT_EQ(eight->floatSamples()[0], 0.0f);
    EXPECT_FLOAT_EQ(eight->floatSamples()[1], 127.0f / 128.0f);
    EXPECT_FLOAT_EQ(eight->floatSamples()[2], -1.0f);

    // 0x400000 is half scale; 0xC00000 is minus half scale.
    auto deep =
        DecodeWav(Wave(1, 2, 48000, 24, {0x00, 0x00, 0x40, 0x00, 0x00, 0xC0}), "d", "d.wav");
    // Six bytes are one stereo frame of three-byte samples, low byte first. The second sample has
    // its top bit set and must be sign-extended; read as unsigned it would come out as 1.5.
    ASSERT_TRUE(deep);
    EXPECT_EQ(deep->frames(), 1);
    EXPECT_FLOAT_EQ(deep->floatSamples()[0], 0.5f);
    EXPECT_FLOAT_EQ(deep->floatSamples()[1], -0.5f);
}

TEST(WavFile, BrokenFilesGiveOneErrorNamingTheFileAndNoClip) {
    std::vector<uint8_t> good = Wave(1, 1, 8000, 16, {0, 0, 1, 0});
    // The last 12 bytes are the whole data chunk: a 4-byte tag, a 4-byte size and 4 bytes of
    // samples. What remains has a valid format chunk but no samples.
    std::vector<uint8_t> noData(good.begin(), good.begin() + static_cast<long>(good.size()) - 12);
    std::vector<uint8_t> notRiff = good;
    std::memcpy(notRiff.data(), "RIFX", 4);
    struct Case {
        std::vector<uint8_t> bytes;
        const char* fragment;
    };
    const std::vector<Case> cases = {
        {{}, "not a RIFF/WAVE file"},
        {notRiff, "not a RIFF/WAVE file"},
        {noData, "no data chunk"},
        {Wave(1, 3, 8000, 16, {0, 0, 0, 0, 0, 0}), "3 channels"},
        {Wave(2, 1, 8000, 16, {0, 0}), "not PCM or float"},
        {Wave(1, 1, 8000, 12, {0, 0}), "12-bit PCM"},
        {Wave(3, 1, 8000, 16, {0, 0}), "16-bit float"},
        {Wave(1, 1, 0, 16, {0, 0}), "sample rate 0"},
    };
    for (const Case& c : cases) {
        ScopedLogCapture log;
        // The log must name the path and not just the clip name "x", and each broken input must
        // stop at its first error. The empty input checks that the header is not read beyond the
        // end of the bytes.
        EXPECT_FALSE(DecodeWav(c.bytes, "x", "sounds/x.wav")) << c.fragment;
        EXPECT_EQ(log.Count(LogLevel::Error), 1) << c.fragment;
        EXPECT_TRUE(log.Contains("sounds/x.wav")) << c.fragment;
        EXPECT_TRUE(log.Contains(c.fragment)) << c.fragment;
    }
    ScopedLogCapture log;
    EXPECT_FALSE(LoadWav("/nonexistent/folder/horn.wav"));
    EXPECT_TRUE(log.Contains("/nonexistent/folder/horn.wav\": cannot open the file"));

    // An oversized file is refused before it is read (a sparse file: nothing is written).
    auto big = (std::filesystem::temp_directory_path() /
                ("trayek_audio_big_" + std::to_string(::getpid()) + ".wav"))
                   .string();
    // A valid wave goes in front, so the refusal can only come from the size. The process id in
    // the name keeps test runs at the same time apart, and the temporary stream closes the file
    // before it is resized.
    std::ofstream(big, std::ios::binary)
        .write(reinterpret_cast<const char*>(good.data()),
               static_cast<std::streamsize>(good.size()));
    std::filesystem::resize_file(big, kMaxWavFileBytes + 1);
    log.sink().Clear();
    EXPECT_FALSE(LoadWav(big));
    EXPECT_EQ(log.Count(LogLevel::Error), 1);
    EXPECT_TRUE(log.Contains("more than the limit of " + std::to_string(kMaxWavFileBytes)));
    std::filesystem::remove(big);
}

TEST(Synth, ToneHasItsFrequencyAndAmplitude) {
    const int rate = 8000;
    std::vector<float> s = synth::Sine(100.0f, 1.0f, 0.5f, rate);
    ASSERT_EQ(s.size(), 8000u);
    int upward = 0;
    float peak = 0.0f;
    for (size_t i = 1; i < s.size(); ++i) {
        // Counts rising zero crossings, one per period. The tone starts at 0 with no negative
        // sample before it, so its first rise is not counted; hence the tolerance of 1 around 100.
        if (s[i - 1] < 0.0f && s[i] >= 0.0f) ++upward;
        peak = std::max(peak, std::fabs(s[i]));
    }
    EXPECT_NEAR(upward, 100, 1);
    EXPECT_NEAR(peak, 0.5f, 1e-3f);

    std::vector<float> saw = synth::Saw(10.0f, 0.1f, 1.0f, 1000);  // one period is 100 samples
    // The ramp is 2 * i / 100 - 1: it starts at -1, passes 0 at sample 50 and ends at 0.98, one
    // step short of the jump back.
    EXPECT_FLOAT_EQ(saw[0], -1.0f);
    EXPECT_NEAR(saw[50], 0.0f, 1e-4f);
    EXPECT_NEAR(saw[99], 0.98f, 1e-4f);

    // The fourth argument is the high share of the period: a quarter of the 100 samples gives 25
    // at full level.
    std::vector<float> sq = synth::Square(10.0f, 0.1f, 1.0f, 0.25f, 1000);
    EXPECT_EQ(std::count(sq.begin(), sq.end(), 1.0f), 25);
}

TEST(Synth, NoiseRepeatsForASeedAndStaysInRange) {
    // The third argument is the seed: equal seeds must give identical samples, and a different one
    // must not.
    auto a = synth::Noise(0.1f, 0.8f, 7, 8000);
    auto b = synth::Noise(0.1f, 0.8f, 7, 8000);
    auto c = synth::Noise(0.1f, 0.8f, 8, 8000);
    EXPECT_EQ(a, b);
    EXPECT_NE(a, c);
    for (float v : a) ASSERT_LE(std::fabs(v), 0.8f);
}

TEST(Synth, EnvelopeRisesHoldsAndReleasesToSilence) {
    std::vector<float> s(1000, 1.0f);
    synth::ApplyEnvelope(s, {0.1f, 0.1f, 0.5f, 0.2f},
                         1000);  // 100 attack, 100 decay, 200 release samples
    // Attack climbs over samples 0 to 100 and decay falls from 1 to the sustain level 0.5 by 200,
    // so sample 150 is 0.75. Release takes the last 200 samples: sample 900 is halfway down at
    // 0.25, and 999 is near 0.0025.
    EXPECT_FLOAT_EQ(s[0], 0.0f);
    EXPECT_FLOAT_EQ(s[50], 0.5f);
    EXPECT_FLOAT_EQ(s[100], 1.0f);
    EXPECT_FLOAT_EQ(s[150], 0.75f);
    EXPECT_FLOAT_EQ(s[500], 0.5f);
    EXPECT_FLOAT_EQ(s[900], 0.25f);
    EXPECT_LT(s[999], 0.01f);

    std::vector<float> mix = {1.0f};
    // An offset of 0.002 s at 1000 Hz is two samples. The target grows from one sample to four,
    // the gap at index 1 is filled with silence, and the added samples are scaled by 0.5.
    synth::MixInto(mix, {1.0f, 1.0f}, 0.5f, 0.002f, 1000);
    EXPECT_EQ(mix, (std::vector<float>{1.0f, 0.0f, 0.5f, 0.5f}));
    // Scales by the largest absolute value: the peak is 1, so everything is halved and the first
    // sample becomes 0.5.
    synth::Normalize(mix, 0.5f);
    EXPECT_FLOAT_EQ(mix[0], 0.5f);
}
