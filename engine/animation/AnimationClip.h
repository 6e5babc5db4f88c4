// A keyframed animation asset: transform tracks addressed by child path, a length, a loop flag and
// timed events that call a method by name on the animated object.
#pragma once
#include <cstdint>
#include <deque>
#include <string>
#include <vector>

#include "engine/core/Asset.h"
#include "engine/core/TypeRegistry.h"
#include "engine/math/Math.h"

namespace eng {

enum class Interpolation { Linear, Step };

struct Vec3Key {
    float time = 0.0f;
    Vec3 value{0.0f};
};

struct QuatKey {
    float time = 0.0f;
    Quat value{1, 0, 0, 0};
};

/// The part of a local pose a clip sets: each of position, rotation and scale may be absent.
struct PartialPose {
    enum : uint8_t { kPosition = 1, kRotation = 2, kScale = 4 };
    Vec3 position{0.0f};
    Quat rotation{1, 0, 0, 0};
    Vec3 scale{1.0f};
    uint8_t mask = 0;
};

/// The keys of one animated transform. Keys are kept in time order; the Add functions insert
/// in place, so code that fills the vectors directly must push them in order.
struct TransformTrack {
    std::string path;  // child path below the animated object ("Door/Leaf"); empty = the object
    Interpolation interpolation = Interpolation::Linear;
    std::vector<Vec3Key> position;
    std::vector<QuatKey> rotation;
    std::vector<Vec3Key> scale;

    TransformTrack& AddPosition(float time, const Vec3& value);
    TransformTrack& AddRotation(float time, const Quat& value);
    /// A rotation key given as z-x-y Euler angles in degrees.
    TransformTrack& AddEuler(float time, const Vec3& degrees);
    TransformTrack& AddScale(float time, const Vec3& value);
    /// Latest key time of any channel, 0 without keys.
    float LastKeyTime() const;
    /// The track's pose at a time already mapped into the clip (see AnimationClip::LocalTime).
    PartialPose Sample(float time) const;
};

/// A call made when playback passes `time`: `method` is sent to the animated object.
struct AnimationEvent {
    float time = 0.0f;
    std::string method;
    MethodArg arg;
};

class AnimationClip : public Asset {
  public:
    AnimationClip() = default;
    explicit AnimationClip(std::string name, float length = 0.0f, bool loop = false);

    /// Seconds of one cycle. Zero until set or until FitLengthToKeys.
    float length() const { return length_; }
    void SetLength(float seconds) { length_ = seconds < 0.0f ? 0.0f : seconds; }
    /// Makes the length the last key or event time.
    void FitLengthToKeys();
    bool loop() const { return loop_; }
    void SetLoop(bool on) { loop_ = on; }

    /// The returned track stays where it is while more tracks are added, so builders may hold
    /// several at once and fill them in turn.
    TransformTrack& AddTrack(std::string path, Interpolation interpolation = Interpolation::Linear);
    /// The track of a path, or null.
    const TransformTrack* FindTrack(std::string_view path) const;
    const std::deque<TransformTrack>& tracks() const { return tracks_; }
    std::deque<TransformTrack>& tracks() { return tracks_; }

    /// Adds an event, keeping the list in time order (equal times keep their insertion order).
    void AddEvent(float time, std::string method, MethodArg arg = {});
    const std::vector<AnimationEvent>& events() const { return events_; }

    /// Maps a playing time to the clip: wrapped for looping clips, clamped otherwise.
    float LocalTime(float playTime) const;

  private:
    float length_ = 0.0f;
    bool loop_ = false;
    std::deque<TransformTrack> tracks_;  // a deque: adding a track moves none of the others
    std::vector<AnimationEvent> events_;
};

/// Blends two partial poses; where only one side sets a channel the other side's value comes from
/// `rest`. The result sets every channel that either side sets.
PartialPose BlendPoses(const PartialPose& from, const PartialPose& to, float weight,
                       const PartialPose& rest);

}  // namespace eng
