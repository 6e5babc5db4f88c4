// Reading and writing RIFF/WAVE files: 8, 16, 24 or 32-bit integer PCM and 32 or 64-bit float,
// mono or stereo. 16-bit files become 16-bit clips; every other depth becomes a float clip.
#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/audio/AudioClip.h"

namespace eng {

/// The largest wave file read: six minutes of 48 kHz stereo 32-bit samples.
inline constexpr size_t kMaxWavFileBytes = size_t{128} << 20;

/// Parses a WAVE file held in memory; null (and one error line naming `source`) when it is broken.
std::shared_ptr<AudioClip> DecodeWav(const std::vector<uint8_t>& bytes, const std::string& clipName,
                                     const std::string& source);
/// Loads a WAVE file; the clip is named after the file without its folder and extension.
std::shared_ptr<AudioClip> LoadWav(const std::string& path);
/// The clip as a WAVE file in memory (16-bit PCM or 32-bit float, as the clip holds it).
std::vector<uint8_t> EncodeWav(const AudioClip& clip);
/// Writes the clip to a file; false (and an error line) when the file cannot be written.
bool SaveWav(const AudioClip& clip, const std::string& path);

}  // namespace eng
