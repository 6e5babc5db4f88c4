// Reading and writing clip files; a bad file is one error line and no clip.
#include "engine/animation/AnimationClipFile.h"

#include <algorithm>
#include <filesystem>

#include "engine/core/Log.h"
#include "engine/core/OutsideFile.h"

namespace eng {

namespace {

using nlohmann::json;

// Converts animation clips between JSON and memory, and loads whole folders of them into an asset
// library. Reading goes from file text through size, nesting and syntax checks to a JSON tree,
// which ClipReader walks from clip to track to key, checking types before it converts values. The
// first fault ends the walk and travels up as false or null, and the outer functions log it.
// Unknown keys are faults too, so a misspelt name is reported instead of ignored. Writing uses the
// same key layout, with all rotations as quaternions.
class ClipReader {
  public:
    explicit ClipReader(std::string source) : source_(std::move(source)) {}

    // Keeps only the first message, so the innermost and most exact place is the one reported. It
    // returns false so that the bool readers can fail in one statement; Read calls it and then
    // returns null itself.
    bool Fail(const std::string& where, const std::string& what) {
        if (error_.empty()) error_ = "clip " + source_ + ": " + where + ": " + what;
        return false;
    }
    const std::string& error() const { return error_; }

    // One key: [t, a, b, c] or [t, a, b, c, d]; `n` is the count of values after the time.
    bool ReadKey(const json& j, int n, float& time, float* values, const std::string& where) {
        std::string shape = n == 3 ? "[time, x, y, z]" : "[time, x, y, z, w]";
        if (!j.is_array() || static_cast<int>(j.size()) != n + 1)
            return Fail(where, "expected " + shape);
        // Checked before any conversion, because get<float>() throws on a value that is not a
        // number.
        for (const auto& v : j)
            if (!v.is_number()) return Fail(where, "expected " + shape);
        time = j[0].get<float>();
        if (time < 0.0f) return Fail(where, "negative key time");
        // `values` must have room for n floats; ReadTrack passes an array of four, enough for
        // either shape.
        for (int i = 0; i < n; ++i) values[i] = j[i + 1].get<float>();
        return true;
    }

    // Fills `track` as it goes, so after a failure it may be half filled and the caller must drop
    // it. Without a "path" the path stays empty, which means the animated object itself. The keys
    // of a channel may stand in any order in the file, since the Add functions sort them in.
    bool ReadTrack(const json& j, TransformTrack& track, const std::string& where) {
        if (!j.is_object()) return Fail(where, "expected an object");
        for (auto it = j.begin(); it != j.end(); ++it) {
            const std::string& key = it.key();
            const json& v = it.value();
            std::string at = where + "." + key;
            if (key == "path") {
                if (!v.is_string()) return Fail(at, "expected a string");
                track.path = v.get<std::string>();
            } else if (key == "interpolation") {
                // A value that is not a string becomes empty text here and so ends in the same
                // error as an unknown mode.
                std::string mode = v.is_string() ? v.get<std::string>() : "";
                if (mode == "linear")
                    track.interpolation = Interpolation::Linear;
                else if (mode == "step")
                    track.interpolation = Interpolation::Step;
                else
                    return Fail(at, "expected \"linear\" or \"step\"");
            } else if (key == "position" || key == "scale" || key == "euler" || key == "rotation") {
                if (!v.is_array()) return Fail(at, "expected an array of keys");
                int n = key == "rotation" ? 4 : 3;
                for (size_t i = 0; i < v.size(); ++i) {
                    float t = 0.0f, c[4] = {0, 0, 0, 0};
                    if (!ReadKey(v[i], n, t, c, at + "[" + std::to_string(i) + "]")) return false;
                    if (key == "position")
                        track.AddPosition(t, Vec3(c[0], c[1], c[2]));
                    else if (key == "scale")
                        track.AddScale(t, Vec3(c[0], c[1], c[2]));
                    else if (key == "euler")
                        track.AddEuler(t, Vec3(c[0], c[1], c[2]));
                    else {
                        // The file stores x, y, z, w but the constructor takes w first. A key [0,
                        // 0, 0, 0, 1] gives c = {0, 0, 0, 1} and so Quat(1, 0, 0, 0), no rotation.
                        Quat q(c[3], c[0], c[1], c[2]);
                        // A quaternion of nearly no length has no direction to normalise. The
                        // limit is on the squared length, so it refuses lengths below about 1e-6.
                        if (glm::dot(q, q) < 1e-12f) return Fail(at, "zero quaternion");
                        track.AddRotation(t, q);
                    }
                }
            } else {
                return Fail(at, "unknown key");
            }
        }
        return true;
    }

    // An event without "time" fires at 0, but "method" is required. The event joins the clip only
    // after all its entries have passed, and AddEvent puts it in time order whatever its place in
    // the file.
    bool ReadEvent(const json& j, AnimationClip& clip, const std::string& where) {
        if (!j.is_object()) return Fail(where, "expected an object");
        float time = 0.0f;
        std::string method;
        MethodArg arg;
        for (auto it = j.begin(); it != j.end(); ++it) {
            const json& v = it.value();
            std::string at = where + "." + it.key();
            if (it.key() == "time") {
                if (!v.is_number()) return Fail(at, "expected a number");
                time = v.get<float>();
                if (time < 0.0f) return Fail(at, "negative time");
            } else if (it.key() == "method") {
                if (!v.is_string() || v.get<std::string>().empty())
                    return Fail(at, "expected a method name");
                method = v.get<std::string>();
            } else if (it.key() == "arg") {
                // The integer test must come first, because is_number() is true for integers as
                // well. So 2 arrives as an int and 2.0 as a float. A null leaves the argument as
                // if it had been left out.
                if (v.is_number_integer())
                    arg = v.get<int>();
                else if (v.is_number())
                    arg = v.get<float>();
                else if (v.is_string())
                    arg = v.get<std::string>();
                else if (!v.is_null())
                    return Fail(at, "expected an int, a float or a string");
            } else {
                return Fail(at, "unknown key");
            }
        }
        if (method.empty()) return Fail(where, "missing \"method\"");
        clip.AddEvent(time, std::move(method), std::move(arg));
        return true;
    }

    // Returns null on the first fault, dropping the clip built so far, so callers never see a
    // partial one. Checks that depend on the whole object, the name and the length, wait until the
    // loop is done.
    std::shared_ptr<AnimationClip> Read(const json& j) {
        if (!j.is_object()) {
            Fail("top level", "expected an object");
            return nullptr;
        }
        auto clip = std::make_shared<AnimationClip>();
        // Tells a missing length from a written one: "length": 0 is valid and must not be replaced
        // by the last key time.
        bool hasLength = false;
        for (auto it = j.begin(); it != j.end(); ++it) {
            const std::string& key = it.key();
            const json& v = it.value();
            if (key == "name") {
                if (!v.is_string() || v.get<std::string>().empty()) {
                    Fail(key, "expected a non-empty string");
                    return nullptr;
                }
                clip->SetName(v.get<std::string>());
            } else if (key == "length") {
                if (!v.is_number() || v.get<float>() < 0.0f) {
                    Fail(key, "expected a number of seconds, 0 or more");
                    return nullptr;
                }
                clip->SetLength(v.get<float>());
                hasLength = true;
            } else if (key == "loop") {
                if (!v.is_boolean()) {
                    Fail(key, "expected true or false");
                    return nullptr;
                }
                clip->SetLoop(v.get<bool>());
            } else if (key == "tracks") {
                if (!v.is_array()) {
                    Fail(key, "expected an array");
                    return nullptr;
                }
                for (size_t i = 0; i < v.size(); ++i) {
                    TransformTrack track;
                    if (!ReadTrack(v[i], track, "tracks[" + std::to_string(i) + "]"))
                        return nullptr;
                    // FindTrack returns only the first track of a path, so a second one would
                    // never be found by it. Two tracks that both leave out "path" collide here
                    // too, as both have the empty path.
                    if (clip->FindTrack(track.path)) {
                        Fail("tracks[" + std::to_string(i) + "]",
                             "second track for path \"" + track.path + "\"");
                        return nullptr;
                    }
                    clip->tracks().push_back(std::move(track));
                }
            } else if (key == "events") {
                if (!v.is_array()) {
                    Fail(key, "expected an array");
                    return nullptr;
                }
                for (size_t i = 0; i < v.size(); ++i)
                    if (!ReadEvent(v[i], *clip, "events[" + std::to_string(i) + "]"))
                        return nullptr;
            } else {
                Fail(key, "unknown key");
                return nullptr;
            }
        }
        if (clip->name().empty()) {
            Fail("name", "missing");
            return nullptr;
        }
        // Must come after the loop, since the fit needs all tracks and events to be in place.
        if (!hasLength) clip->FitLengthToKeys();
        return clip;
    }

  private:
    std::string source_;
    std::string error_;
};

// Writes each key as [time, x, y, z], the shape that ReadKey expects for three values.
json Vec3Keys(const std::vector<Vec3Key>& keys) {
    json out = json::array();
    for (const auto& k : keys) out.push_back({k.time, k.value.x, k.value.y, k.value.z});
    return out;
}

}  // namespace

std::shared_ptr<AnimationClip> ReadAnimationClip(const nlohmann::json& j,
                                                 const std::string& source) {
    ClipReader reader(source);
    auto clip = reader.Read(j);
    if (!clip) Log::Error(reader.error());
    return clip;
}

std::shared_ptr<AnimationClip> ReadAnimationClipFile(const std::string& path) {
    std::string text, why;
    // The size limit applies while reading, so an oversized file is turned down before any
    // parsing.
    if (!OutsideFile::Read(path, kMaxClipFileBytes, text, why)) {
        Log::Error("clip " + path + ": " + why);
        return nullptr;
    }
    // Deep nesting is refused before a tree is built: copying or printing one recurses.
    if (std::string nesting = OutsideFile::JsonNestingError(text); !nesting.empty()) {
        Log::Error("clip " + path + ": " + nesting);
        return nullptr;
    }
    // The last argument turns exceptions off; a syntax error then gives a discarded value, tested
    // next.
    json j = json::parse(text, nullptr, false);
    if (j.is_discarded()) {
        Log::Error("clip " + path + ": not valid JSON");
        return nullptr;
    }
    return ReadAnimationClip(j, path);
}

// The length is always written, so reading back does not fit it to the keys: a clip of 2 seconds
// whose last key is at 1.5 stays at 2. Channels without keys are left out. Keys added as Euler
// angles come out under "rotation", because the track holds only quaternions.
nlohmann::json WriteAnimationClip(const AnimationClip& clip) {
    json out = {{"name", clip.name()}, {"length", clip.length()}, {"loop", clip.loop()}};
    json tracks = json::array();
    for (const auto& t : clip.tracks()) {
        json jt = {{"path", t.path},
                   {"interpolation", t.interpolation == Interpolation::Step ? "step" : "linear"}};
        if (!t.position.empty()) jt["position"] = Vec3Keys(t.position);
        if (!t.rotation.empty()) {
            json keys = json::array();
            for (const auto& k : t.rotation)
                keys.push_back({k.time, k.value.x, k.value.y, k.value.z, k.value.w});
            jt["rotation"] = std::move(keys);
        }
        if (!t.scale.empty()) jt["scale"] = Vec3Keys(t.scale);
        tracks.push_back(std::move(jt));
    }
    out["tracks"] = std::move(tracks);
    json events = json::array();
    for (const auto& e : clip.events()) {
        json je = {{"time", e.time}, {"method", e.method}};
        // Each get_if gives null unless the argument holds that type. When none matches, "arg" is
        // left out, and the reader then keeps its default argument.
        if (auto* i = std::get_if<int>(&e.arg))
            je["arg"] = *i;
        else if (auto* f = std::get_if<float>(&e.arg))
            je["arg"] = *f;
        else if (auto* s = std::get_if<std::string>(&e.arg))
            je["arg"] = *s;
        events.push_back(std::move(je));
    }
    out["events"] = std::move(events);
    return out;
}

// Looks at the folder itself, not at folders below it, and the extension must be exactly ".json"
// in lower case. A missing folder is logged and counts as 0 loaded.
int LoadAnimationClipFolder(const std::string& folder, AssetLibrary& library) {
    namespace fs = std::filesystem;
    std::error_code ec;
    if (!fs::is_directory(folder, ec)) {
        Log::Error("clips: no folder " + folder);
        return 0;
    }
    std::vector<fs::path> files;
    for (const auto& entry : fs::directory_iterator(folder, ec))
        if (entry.is_regular_file() && entry.path().extension() == ".json")
            files.push_back(entry.path());
    std::sort(files.begin(), files.end());  // a stable load order whatever the file system says
    int loaded = 0;
    // A null clip needs no message here, as ReadAnimationClipFile has already logged the reason.
    for (const auto& f : files)
        if (auto clip = ReadAnimationClipFile(f.string())) {
            library.Add(clip);
            ++loaded;
        }
    return loaded;
}

}  // namespace eng
