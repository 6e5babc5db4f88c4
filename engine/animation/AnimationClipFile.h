// Clip files: the JSON form of an AnimationClip, written by the content builders and read at load.
//
//   {"name": "sit", "length": 1.2, "loop": false,
//    "tracks": [{"path": "Body/Arm", "interpolation": "linear" | "step",
//                "position": [[t, x, y, z], ...], "rotation": [[t, x, y, z, w], ...],
//                "euler": [[t, x, y, z], ...], "scale": [[t, x, y, z], ...]}],
//    "events": [{"time": 0.5, "method": "PlaySound", "arg": "optional int, float or string"}]}
//
// "length" may be left out (the last key or event time is used). "euler" keys are degrees and
// join the rotation keys. Every key is optional except "name".
#pragma once
#include <memory>
#include <nlohmann/json.hpp>
#include <string>

#include "engine/animation/AnimationClip.h"

namespace eng {

/// The largest clip file read; the longest clip the builders write is a few kilobytes.
inline constexpr size_t kMaxClipFileBytes = size_t{16} << 20;

/// Reads a clip; on any error logs one line naming `source` and the bad entry and returns null.
std::shared_ptr<AnimationClip> ReadAnimationClip(const nlohmann::json& j,
                                                 const std::string& source);
/// Reads and parses a clip file (same error handling).
std::shared_ptr<AnimationClip> ReadAnimationClipFile(const std::string& path);
/// The JSON form that ReadAnimationClip reads back to an equal clip.
nlohmann::json WriteAnimationClip(const AnimationClip& clip);
/// Adds every *.json clip of a folder to the library; returns how many loaded. A bad file is
/// reported and skipped; the others still load.
int LoadAnimationClipFolder(const std::string& folder, AssetLibrary& library);

}  // namespace eng
