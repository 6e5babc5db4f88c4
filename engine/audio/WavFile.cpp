// RIFF/WAVE decoding and encoding. Chunks other than "fmt " and "data" are skipped.
#include "engine/audio/WavFile.h"

#include <cstring>
#include <fstream>

#include "engine/core/Log.h"
#include "engine/core/OutsideFile.h"

namespace eng {
namespace {

// Converts between WAVE bytes and AudioClip. Loading reads the whole file into memory, then
// DecodeWav walks its chunks, checks the format and converts the samples; saving runs EncodeWav
// and writes the result in one go. The small helpers assemble and split little-endian numbers byte
// by byte, so neither host byte order nor alignment matters: 44 AC 00 00 reads as 44100. Decoding
// failures go through Fail, which logs one line and returns the null clip that the caller passes
// on.
uint32_t U32(const uint8_t* p) {
    return p[0] | (p[1] << 8) | (p[2] << 16) | (static_cast<uint32_t>(p[3]) << 24);
}
uint16_t U16(const uint8_t* p) {
    return static_cast<uint16_t>(p[0] | (p[1] << 8));
}

void Put32(std::vector<uint8_t>& out, uint32_t v) {
    for (int i = 0; i < 4; ++i) out.push_back(static_cast<uint8_t>(v >> (8 * i)));
}
void Put16(std::vector<uint8_t>& out, uint16_t v) {
    out.push_back(static_cast<uint8_t>(v));
    out.push_back(static_cast<uint8_t>(v >> 8));
}
// Writes exactly four characters and no terminator, so the tag must have at least four, as in "fmt
// " with its trailing space.
void PutTag(std::vector<uint8_t>& out, const char* tag) {
    // Byte by byte: GCC 12 at -O2 misreads a range insert here as an overflow.
    for (int i = 0; i < 4; ++i) out.push_back(static_cast<uint8_t>(tag[i]));
}

constexpr uint16_t kFormatPcm = 1, kFormatFloat = 3, kFormatExtensible = 0xFFFE;

std::shared_ptr<AudioClip> Fail(const std::string& source, const std::string& what) {
    Log::Error("wave file \"" + source + "\": " + what);
    return nullptr;
}

}  // namespace

// Works in three stages: find the format and data chunks, reject what the converters below cannot
// handle, then convert. The checks must stay ahead of the conversion, which relies on a nonzero
// sample size and on one or two channels.
std::shared_ptr<AudioClip> DecodeWav(const std::vector<uint8_t>& bytes, const std::string& clipName,
                                     const std::string& source) {
    // The header is a tag, a 32-bit size and a second tag, 12 bytes in all; the size is not
    // compared with the real length.
    if (bytes.size() < 12 || std::memcmp(bytes.data(), "RIFF", 4) != 0 ||
        std::memcmp(bytes.data() + 8, "WAVE", 4) != 0)
        return Fail(source, "not a RIFF/WAVE file");
    uint16_t format = 0, channels = 0, bits = 0, blockAlign = 0;
    uint32_t rate = 0;
    bool haveFmt = false;
    const uint8_t* data = nullptr;
    size_t dataSize = 0;
    size_t pos = 12;
    while (pos + 8 <= bytes.size()) {
        const uint8_t* chunk = bytes.data() + pos;
        uint32_t size = U32(chunk + 4);
        size_t body = pos + 8;
        size_t available = bytes.size() - body;
        if (std::memcmp(chunk, "fmt ", 4) == 0) {
            // The fields read below fill the first 16 bytes of the body, so this check keeps those
            // reads inside the buffer.
            if (size < 16 || size > available) return Fail(source, "the format chunk is cut short");
            format = U16(chunk + 8);
            channels = U16(chunk + 10);
            rate = U32(chunk + 12);
            blockAlign = U16(chunk + 20);
            bits = U16(chunk + 22);
            if (format == kFormatExtensible) {
                // The sub-format starts 24 bytes into the body. The size was already found to fit
                // in the buffer, so 40 declared bytes are really there.
                if (size < 40) return Fail(source, "the extensible format chunk is cut short");
                format = U16(chunk + 8 + 24);  // the first two bytes of the sub-format GUID
            }
            haveFmt = true;
        } else if (std::memcmp(chunk, "data", 4) == 0) {
            data = chunk + 8;
            dataSize =
                size <= available ? size : available;  // a truncated last chunk keeps what is there
            // If the data came before the format, the walk goes on to look for it; data and
            // dataSize keep pointing at the samples.
            if (haveFmt) break;
        }
        // Chunks are padded to an even length, so one of size 5 advances 8 + 5 + 1 = 14 bytes. A
        // size running past the end puts pos beyond the buffer and ends the loop.
        pos = body + size + (size & 1u);
    }
    if (!haveFmt) return Fail(source, "no format chunk");
    if (!data) return Fail(source, "no data chunk");
    if (channels != 1 && channels != 2)
        return Fail(source, std::to_string(channels) + " channels (only mono or stereo)");
    if (rate == 0) return Fail(source, "sample rate 0");
    bool isFloat = format == kFormatFloat;
    if (format != kFormatPcm && !isFloat)
        return Fail(source, "format " + std::to_string(format) + " is not PCM or float");
    if ((isFloat && bits != 32 && bits != 64) ||
        (!isFloat && bits != 8 && bits != 16 && bits != 24 && bits != 32))
        return Fail(source, std::to_string(bits) + "-bit " + (isFloat ? "float" : "PCM") +
                                " samples are not supported");
    size_t bytesPerSample = bits / 8u;
    // Requires tightly packed samples, since the loops below step by bytesPerSample alone; 16-bit
    // stereo must give 4. For instance, 24-bit samples stored in 4-byte slots are refused.
    if (blockAlign != bytesPerSample * channels)
        return Fail(source, "block alignment does not match the format");
    size_t count = dataSize / bytesPerSample;
    // Drops an incomplete last frame: 11 bytes of 16-bit stereo hold 5 whole samples, of which 4
    // are kept as 2 frames.
    count -= count % channels;

    if (!isFloat && bits == 16) {
        std::vector<int16_t> s(count);
        for (size_t i = 0; i < count; ++i) s[i] = static_cast<int16_t>(U16(data + 2 * i));
        return AudioClip::FromPcm16(clipName, std::move(s), channels, static_cast<int>(rate));
    }
    std::vector<float> s(count);
    for (size_t i = 0; i < count; ++i) {
        const uint8_t* p = data + i * bytesPerSample;
        if (isFloat && bits == 32) {
            uint32_t u = U32(p);
            std::memcpy(&s[i], &u, 4);
        } else if (isFloat) {
            uint64_t u = U32(p) | (static_cast<uint64_t>(U32(p + 4)) << 32);
            double d;
            std::memcpy(&d, &u, 8);
            s[i] = static_cast<float>(d);
        } else if (bits == 8) {
            // 8-bit samples are unsigned with silence at 128, so 0 becomes -1 and 255 becomes
            // about 0.992.
            s[i] = (static_cast<float>(p[0]) - 128.0f) / 128.0f;
        } else if (bits == 24) {
            // The three bytes go into the top of the word so that shifting back down by 8 copies
            // the sign bit: FF FF FF becomes -1, not 16777215.
            int32_t v = static_cast<int32_t>((p[0] << 8) | (p[1] << 16) |
                                             (static_cast<uint32_t>(p[2]) << 24)) >>
                        8;
            s[i] = static_cast<float>(v) / 8388608.0f;
        } else {
            // Divides in double because a float cannot hold all 32 bits; rounding to float then
            // happens at the end.
            s[i] = static_cast<float>(static_cast<double>(static_cast<int32_t>(U32(p))) /
                                      2147483648.0);
        }
    }
    return AudioClip::FromFloat(clipName, std::move(s), channels, static_cast<int>(rate));
}

std::shared_ptr<AudioClip> LoadWav(const std::string& path) {
    std::string text, why;
    if (!OutsideFile::Read(path, kMaxWavFileBytes, text, why)) {
        Log::Error("wave file \"" + path + "\": " + why);
        return nullptr;
    }
    std::vector<uint8_t> bytes(text.begin(), text.end());
    std::string name = path;
    // The folder goes first, so a dot in a folder name is not taken for the extension.
    // "sfx/door.open.wav" becomes "door.open", and a name whose only dot is its first character
    // stays whole.
    if (auto slash = name.find_last_of('/'); slash != std::string::npos)
        name = name.substr(slash + 1);
    if (auto dot = name.find_last_of('.'); dot != std::string::npos && dot > 0)
        name = name.substr(0, dot);
    return DecodeWav(bytes, name, path);
}

std::vector<uint8_t> EncodeWav(const AudioClip& clip) {
    bool isFloat = clip.format() == SampleFormat::Float32;
    uint16_t bits = isFloat ? 32 : 16;
    uint16_t channels = static_cast<uint16_t>(clip.channels());
    uint32_t dataSize = static_cast<uint32_t>(clip.frames() * channels * (bits / 8));
    std::vector<uint8_t> out;
    out.reserve(44 + dataSize);
    PutTag(out, "RIFF");
    // Counts everything after this field: 36 remaining header bytes plus the samples. One second
    // of 16-bit mono at 44100 has 88200 data bytes, so 88236 goes here and the file is 88244 long.
    // Samples take 2 or 4 bytes, so no padding byte is needed.
    Put32(out, 36 + dataSize);
    PutTag(out, "WAVE");
    PutTag(out, "fmt ");
    Put32(out, 16);
    Put16(out, isFloat ? kFormatFloat : kFormatPcm);
    Put16(out, channels);
    Put32(out, static_cast<uint32_t>(clip.frequency()));
    Put32(out, static_cast<uint32_t>(clip.frequency()) * channels * (bits / 8u));
    Put16(out, static_cast<uint16_t>(channels * (bits / 8)));
    Put16(out, bits);
    PutTag(out, "data");
    Put32(out, dataSize);
    if (isFloat) {
        for (float f : clip.floatSamples()) {
            uint32_t u;
            std::memcpy(&u, &f, 4);
            Put32(out, u);
        }
    } else {
        for (int16_t v : clip.pcm16Samples()) Put16(out, static_cast<uint16_t>(v));
    }
    return out;
}

bool SaveWav(const AudioClip& clip, const std::string& path) {
    std::vector<uint8_t> bytes = EncodeWav(clip);
    // Binary mode stops platforms such as Windows from expanding newline bytes inside the samples.
    // An existing file is replaced, but a missing folder is not created.
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    if (!out || !out.write(reinterpret_cast<const char*>(bytes.data()),
                           static_cast<std::streamsize>(bytes.size()))) {
        Log::Error("wave file \"" + path + "\": cannot be written");
        return false;
    }
    return true;
}

}  // namespace eng
