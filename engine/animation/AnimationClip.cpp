// AnimationClip: key insertion, sampling of tracks and the blend of two sampled poses.
#include "engine/animation/AnimationClip.h"

#include <algorithm>
#include <cmath>

namespace eng {

namespace {

// Keeps keyframes in time order and turns a play time into a pose. The Add functions place each
// key by binary search, and sampling depends on that order when it searches for the pair of keys
// around a time. A caller maps its time with LocalTime, samples each track with the result, and
// may mix two such poses with BlendPoses. Every pose carries a mask of the channels it sets, so a
// channel without keys stays distinct from one keyed at its default value.
template <class Key>
void InsertKey(std::vector<Key>& keys, Key key) {
    auto at = std::upper_bound(keys.begin(), keys.end(), key.time,
                               [](float t, const Key& k) { return t < k.time; });
    keys.insert(at, key);
}

// Index of the first key later than `time` (so keys[i - 1] is at or before it).
template <class Key>
size_t KeyAfter(const std::vector<Key>& keys, float time) {
    auto it = std::upper_bound(keys.begin(), keys.end(), time,
                               [](float t, const Key& k) { return t < k.time; });
    return static_cast<size_t>(it - keys.begin());
}

// Needs at least one key, which Sample checks first. Before the first key the first value holds,
// and from the last key on the last value holds.
Vec3 SampleVec3(const std::vector<Vec3Key>& keys, float time, Interpolation interp) {
    size_t i = KeyAfter(keys, time);
    if (i == 0) return keys.front().value;
    if (i == keys.size() || interp == Interpolation::Step) return keys[i - 1].value;
    const Vec3Key& a = keys[i - 1];
    const Vec3Key& b = keys[i];
    // The search gives a.time <= time < b.time, so t starts at 0 and grows towards 1. With keys at
    // 1 and 3, time 1.5 gives t = 0.25.
    float span = b.time - a.time;
    float t = span > 0.0f ? (time - a.time) / span : 1.0f;
    return a.value + (b.value - a.value) * t;
}

Quat SampleQuat(const std::vector<QuatKey>& keys, float time, Interpolation interp) {
    size_t i = KeyAfter(keys, time);
    if (i == 0) return keys.front().value;
    if (i == keys.size() || interp == Interpolation::Step) return keys[i - 1].value;
    const QuatKey& a = keys[i - 1];
    const QuatKey& b = keys[i];
    float span = b.time - a.time;
    float t = span > 0.0f ? (time - a.time) / span : 1.0f;
    return math::Slerp(a.value, b.value, t);
}

}  // namespace

TransformTrack& TransformTrack::AddPosition(float time, const Vec3& value) {
    InsertKey(position, Vec3Key{time, value});
    return *this;
}

TransformTrack& TransformTrack::AddRotation(float time, const Quat& value) {
    // Only normalise what needs it, so that writing and reading a clip back keeps its keys bit
    // for bit.
    float len2 = glm::dot(value, value);
    InsertKey(rotation,
              QuatKey{time, std::fabs(len2 - 1.0f) > 1e-6f ? glm::normalize(value) : value});
    return *this;
}

TransformTrack& TransformTrack::AddEuler(float time, const Vec3& degrees) {
    return AddRotation(time, math::Euler(degrees));
}

TransformTrack& TransformTrack::AddScale(float time, const Vec3& value) {
    InsertKey(scale, Vec3Key{time, value});
    return *this;
}

// Looks only at the back of each channel, which is the latest key only while the keys are in time
// order.
float TransformTrack::LastKeyTime() const {
    float last = 0.0f;
    if (!position.empty()) last = std::max(last, position.back().time);
    if (!rotation.empty()) last = std::max(last, rotation.back().time);
    if (!scale.empty()) last = std::max(last, scale.back().time);
    return last;
}

PartialPose TransformTrack::Sample(float time) const {
    PartialPose pose;
    if (!position.empty()) {
        pose.position = SampleVec3(position, time, interpolation);
        pose.mask |= PartialPose::kPosition;
    }
    if (!rotation.empty()) {
        pose.rotation = SampleQuat(rotation, time, interpolation);
        pose.mask |= PartialPose::kRotation;
    }
    if (!scale.empty()) {
        pose.scale = SampleVec3(scale, time, interpolation);
        pose.mask |= PartialPose::kScale;
    }
    return pose;
}

AnimationClip::AnimationClip(std::string name, float length, bool loop) : loop_(loop) {
    SetName(std::move(name));
    SetLength(length);
}

// Replaces any length set before. Keys or events added afterwards do not stretch it, so call this
// last.
void AnimationClip::FitLengthToKeys() {
    float last = 0.0f;
    for (const auto& t : tracks_) last = std::max(last, t.LastKeyTime());
    if (!events_.empty()) last = std::max(last, events_.back().time);
    length_ = last;
}

TransformTrack& AnimationClip::AddTrack(std::string path, Interpolation interpolation) {
    tracks_.push_back(TransformTrack{std::move(path), interpolation, {}, {}, {}});
    return tracks_.back();
}

// Compares whole paths and returns the first match; AddTrack does not refuse a path that is
// already there.
const TransformTrack* AnimationClip::FindTrack(std::string_view path) const {
    for (const auto& t : tracks_)
        if (t.path == path) return &t;
    return nullptr;
}

void AnimationClip::AddEvent(float time, std::string method, MethodArg arg) {
    AnimationEvent e{time, std::move(method), std::move(arg)};
    auto at = std::upper_bound(events_.begin(), events_.end(), time,
                               [](float t, const AnimationEvent& k) { return t < k.time; });
    events_.insert(at, std::move(e));
}

float AnimationClip::LocalTime(float playTime) const {
    // A clip without length has only the pose at time 0, and Repeat never gets a zero period.
    if (length_ <= 0.0f) return 0.0f;
    if (loop_) return math::Repeat(playTime, length_);
    return std::clamp(playTime, 0.0f, length_);
}

// Weight 0 gives `from` and 1 gives `to`; the weight is not clamped here. If only `from` sets a
// position, with x = 2, and rest has x = 0, weight 0.25 gives 1.5. The mask of `rest` is not read,
// so it must hold usable values in every channel.
PartialPose BlendPoses(const PartialPose& from, const PartialPose& to, float weight,
                       const PartialPose& rest) {
    PartialPose out;
    out.mask = from.mask | to.mask;
    auto pick = [&](const PartialPose& side, uint8_t bit) -> const PartialPose& {
        return (side.mask & bit) ? side : rest;
    };
    if (out.mask & PartialPose::kPosition) {
        const Vec3& a = pick(from, PartialPose::kPosition).position;
        const Vec3& b = pick(to, PartialPose::kPosition).position;
        out.position = a + (b - a) * weight;
    }
    if (out.mask & PartialPose::kRotation) {
        out.rotation = math::Slerp(pick(from, PartialPose::kRotation).rotation,
                                   pick(to, PartialPose::kRotation).rotation, weight);
    }
    if (out.mask & PartialPose::kScale) {
        const Vec3& a = pick(from, PartialPose::kScale).scale;
        const Vec3& b = pick(to, PartialPose::kScale).scale;
        out.scale = a + (b - a) * weight;
    }
    return out;
}

}  // namespace eng
