// Implementations of the math conventions; see Math.h for the contracts.
#include "engine/math/Math.h"

#include <algorithm>
#include <cmath>
#include <glm/gtc/matrix_transform.hpp>

namespace eng::math {

// Scalar, vector and quaternion helpers in degrees, free of shared state; the smooth-damp
// functions keep their state in the caller's velocity. The angle functions build on Repeat and
// DeltaAngle, which handle the jump at 360, and the vector and rotation functions build on
// NormalizedOrZero, which turns degenerate input into zero so that callers can fall back to
// identity.
bool Approximately(float a, float b) {
    return std::fabs(b - a) <
           std::max(1e-6f * std::max(std::fabs(a), std::fabs(b)), kEpsilon * 8.0f);
}
float Clamp(float v, float lo, float hi) {
    return v < lo ? lo : (v > hi ? hi : v);
}
int Clamp(int v, int lo, int hi) {
    return v < lo ? lo : (v > hi ? hi : v);
}
float Clamp01(float v) {
    return Clamp(v, 0.0f, 1.0f);
}
float Lerp(float a, float b, float t) {
    return a + (b - a) * Clamp01(t);
}
float LerpUnclamped(float a, float b, float t) {
    return a + (b - a) * t;
}
float InverseLerp(float a, float b, float v) {
    // Equal ends would divide by zero. Reversed ends work: a = 10, b = 0, v = 2.5 gives 0.75.
    return a != b ? Clamp01((v - a) / (b - a)) : 0.0f;
}
// A negative maxDelta moves away from the target.
float MoveTowards(float current, float target, float maxDelta) {
    if (std::fabs(target - current) <= maxDelta) return target;
    return current + Sign(target - current) * maxDelta;
}
float MoveTowardsAngle(float current, float target, float maxDelta) {
    float delta = DeltaAngle(current, target);
    if (-maxDelta < delta && delta < maxDelta) return target;
    // Aims at current + delta, not target, to go the short way: 350 towards 10 by 5 gives 355. The
    // result is not wrapped, so 358 gives 363.
    return MoveTowards(current, current + delta, maxDelta);
}
float Repeat(float t, float length) {
    // floor makes negative input wrap upwards: -30 with length 360 gives 330. The clamp catches
    // rounding just outside the range; length must not be zero.
    return Clamp(t - std::floor(t / length) * length, 0.0f, length);
}
float PingPong(float t, float length) {
    t = Repeat(t, length * 2.0f);
    // For t = 5 and length 3, Repeat over 6 leaves 5, and 3 - |5 - 3| gives 1.
    return length - std::fabs(t - length);
}
float DeltaAngle(float current, float target) {
    // From 350 to 10 the raw -340 repeats to 20; from 10 to 350 it is 340, which becomes -20.
    // Opposite angles give +180.
    float delta = Repeat(target - current, 360.0f);
    if (delta > 180.0f) delta -= 360.0f;
    return delta;
}
float LerpAngle(float a, float b, float t) {
    return a + DeltaAngle(a, b) * Clamp01(t);
}
float SmoothStep(float from, float to, float t) {
    t = Clamp01(t);
    t = -2.0f * t * t * t + 3.0f * t * t;
    return to * t + from * (1.0f - t);
}
float SmoothDamp(float current, float target, float& velocity, float smoothTime, float deltaTime,
                 float maxSpeed) {
    // Critically damped spring (Game Programming Gems 4, 1.10).
    smoothTime = std::max(0.0001f, smoothTime);
    float omega = 2.0f / smoothTime;
    float x = omega * deltaTime;
    float exp = 1.0f / (1.0f + x + 0.48f * x * x + 0.235f * x * x * x);
    float change = current - target;
    float original = target;
    float maxChange = maxSpeed * smoothTime;
    // Limiting the remaining gap limits the speed; target is then moved to match the shortened
    // gap, and original keeps the real goal for the overshoot test.
    change = Clamp(change, -maxChange, maxChange);
    target = current - change;
    float temp = (velocity + omega * change) * deltaTime;
    velocity = (velocity - omega * temp) * exp;
    float out = target + (change + temp) * exp;
    // True when the step reached or passed the goal from either side. out then snaps to it and
    // velocity becomes zero.
    if ((original - current > 0.0f) == (out > original)) {
        out = original;
        velocity = deltaTime > 0 ? (out - original) / deltaTime : 0.0f;
    }
    return out;
}
float Round(float v) {
    return std::nearbyint(v);
}  // default rounding mode: halves to even
int RoundToInt(float v) {
    return static_cast<int>(std::nearbyint(v));
}
int FloorToInt(float v) {
    // Unlike a plain cast, which truncates towards zero, this takes -0.5 to -1.
    return static_cast<int>(std::floor(v));
}
int CeilToInt(float v) {
    return static_cast<int>(std::ceil(v));
}
float Sign(float v) {
    return v >= 0.0f ? 1.0f : -1.0f;
}

Vec3 Flat(const Vec3& v) {
    return Vec3(v.x, 0.0f, v.z);
}

bool IsFinite(const Vec3& v) {
    return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z);
}

Vec3 Lerp(const Vec3& a, const Vec3& b, float t) {
    return a + (b - a) * Clamp01(t);
}
Vec3 MoveTowards(const Vec3& current, const Vec3& target, float maxDelta) {
    Vec3 d = target - current;
    float len = glm::length(d);
    if (len <= maxDelta || len == 0.0f) return target;
    return current + d / len * maxDelta;
}
// Each axis is damped and limited alone, so a diagonal move can reach about 1.73 times maxSpeed.
Vec3 SmoothDamp(const Vec3& current, const Vec3& target, Vec3& velocity, float smoothTime,
                float deltaTime, float maxSpeed) {
    Vec3 out;
    float perAxis = maxSpeed;  // per-axis clamp keeps the spring simple and stable
    for (int i = 0; i < 3; ++i)
        out[i] = SmoothDamp(current[i], target[i], velocity[i], smoothTime, deltaTime, perAxis);
    return out;
}
Vec3 ClampMagnitude(const Vec3& v, float maxLength) {
    float len = glm::length(v);
    return len > maxLength && len > 0.0f ? v / len * maxLength : v;
}
Vec3 Project(const Vec3& v, const Vec3& onNormal) {
    float sq = glm::dot(onNormal, onNormal);
    // Dividing by the squared length lets onNormal have any length. A near-zero normal gives zero,
    // so ProjectOnPlane then returns v unchanged.
    return sq < 1e-12f ? Vec3(0) : onNormal * glm::dot(v, onNormal) / sq;
}
Vec3 ProjectOnPlane(const Vec3& v, const Vec3& planeNormal) {
    return v - Project(v, planeNormal);
}
Vec3 NormalizedOrZero(const Vec3& v) {
    float len = glm::length(v);
    return len > 1e-5f ? v / len : Vec3(0);
}
float Distance(const Vec3& a, const Vec3& b) {
    return glm::length(a - b);
}
float Angle(const Vec3& from, const Vec3& to) {
    float denom = std::sqrt(glm::dot(from, from) * glm::dot(to, to));
    if (denom < 1e-15f) return 0.0f;
    // Rounding can push the cosine just past 1, where acos returns NaN.
    float dot = Clamp(glm::dot(from, to) / denom, -1.0f, 1.0f);
    return std::acos(dot) * kRad2Deg;
}
float SignedAngle(const Vec3& from, const Vec3& to, const Vec3& axis) {
    float unsignedAngle = Angle(from, to);
    Vec3 c = glm::cross(from, to);
    // With axis up, forward to right gives +90. Parallel and opposite vectors have a zero cross
    // product, and Sign(0) makes them positive.
    float sign = Sign(axis.x * c.x + axis.y * c.y + axis.z * c.z);
    return unsignedAngle * sign;
}

Quat AngleAxis(float degrees, const Vec3& axis) {
    Vec3 n = NormalizedOrZero(axis);
    if (n == Vec3(0)) return kIdentity;
    return glm::angleAxis(degrees * kDeg2Rad, n);
}
Quat Euler(const Vec3& d) {
    return Euler(d.x, d.y, d.z);
}
Quat Euler(float x, float y, float z) {
    // Quaternion products apply from right to left: z first, y last.
    return AngleAxis(y, kUp) * AngleAxis(x, kRight) * AngleAxis(z, kForward);
}
float WrapAngle360(float degrees) {
    float a = std::fmod(degrees, 360.0f);
    if (a < 0.0f) a += 360.0f;
    // A tiny negative angle plus 360 can round to exactly 360, which must read as 0.
    if (a >= 360.0f) a -= 360.0f;
    return a;
}
Vec3 ToEuler(const Quat& qIn) {
    Quat q = glm::normalize(qIn);
    float x = q.x, y = q.y, z = q.z, w = q.w;
    // Rotation matrix elements R[row][col] of R = Ry * Rx * Rz.
    float r02 = 2 * (x * z + w * y), r22 = 1 - 2 * (x * x + y * y);
    float r12 = 2 * (y * z - w * x);
    float r10 = 2 * (x * y + w * z), r11 = 1 - 2 * (x * x + z * z);
    float r00 = 1 - 2 * (y * y + z * z), r20 = 2 * (x * z - w * y);
    // In this order r12 is -sin(x), so asin limits x to -90..90. Euler(100, 0, 0) therefore reads
    // back as (80, 180, 180), the same rotation.
    float sx = Clamp(-r12, -1.0f, 1.0f);
    float ex, ey, ez;
    if (std::fabs(sx) > 0.99999f) {  // gimbal lock: put everything into y
        ex = sx > 0 ? 90.0f : -90.0f;
        ez = 0.0f;
        ey = std::atan2(-r20, r00) * kRad2Deg;
    } else {
        ex = std::asin(sx) * kRad2Deg;
        ey = std::atan2(r02, r22) * kRad2Deg;
        ez = std::atan2(r10, r11) * kRad2Deg;
    }
    return {WrapAngle360(ex), WrapAngle360(ey), WrapAngle360(ez)};
}
Quat LookRotation(const Vec3& forward, const Vec3& up) {
    Vec3 f = NormalizedOrZero(forward);
    if (f == Vec3(0)) return kIdentity;
    Vec3 r = glm::cross(up, f);
    // up is zero or parallel to f, so another axis is needed; kRight serves when f itself is
    // nearly vertical.
    if (glm::dot(r, r) < 1e-12f) r = glm::cross(std::fabs(f.y) < 0.99f ? kUp : kRight, f);
    r = glm::normalize(r);
    Vec3 u = glm::cross(f, r);
    return glm::normalize(glm::quat_cast(Mat3(r, u, f)));
}
Quat FromToRotation(const Vec3& from, const Vec3& to) {
    Vec3 a = NormalizedOrZero(from), b = NormalizedOrZero(to);
    if (a == Vec3(0) || b == Vec3(0)) return kIdentity;
    float d = glm::dot(a, b);
    if (d > 0.999999f) return kIdentity;
    if (d < -0.999999f) {
        // Opposite vectors have no unique rotation axis; any perpendicular one will do, and kUp
        // steps in when a lies along x.
        Vec3 axis = glm::cross(kRight, a);
        if (glm::dot(axis, axis) < 1e-6f) axis = glm::cross(kUp, a);
        return AngleAxis(180.0f, axis);
    }
    // 1 + cos and the cross product are the half-angle quaternion times a common factor, which
    // normalizing removes.
    return glm::normalize(Quat(1.0f + d, glm::cross(a, b)));
}
Quat Slerp(const Quat& a, const Quat& b, float t) {
    return glm::slerp(a, b, Clamp01(t));
}
Quat Lerp(const Quat& a, const Quat& b, float t) {
    t = Clamp01(t);
    // q and -q are the same rotation; flipping b takes the shorter way.
    Quat bb = glm::dot(a, b) < 0 ? -b : b;
    return glm::normalize(a * (1 - t) + bb * t);
}
float Angle(const Quat& a, const Quat& b) {
    float d = std::min(std::fabs(glm::dot(glm::normalize(a), glm::normalize(b))), 1.0f);
    // Rotations less than about 0.16 degrees apart count as equal, which makes RotateTowards
    // finish on its target.
    return d > 1.0f - 1e-6f ? 0.0f : std::acos(d) * 2.0f * kRad2Deg;
}
Quat RotateTowards(const Quat& from, const Quat& to, float maxDegrees) {
    float angle = Angle(from, to);
    if (angle == 0.0f) return to;
    return glm::slerp(from, to, std::min(1.0f, maxDegrees / angle));
}
Quat Inverse(const Quat& q) {
    return glm::inverse(q);
}
Vec3 Rotate(const Quat& q, const Vec3& v) {
    return q * v;
}
Mat4 TRS(const Vec3& p, const Quat& r, const Vec3& s) {
    // Scaling the rotation's columns means scale acts first, then rotation, then translation.
    Mat4 m = glm::mat4_cast(r);
    m[0] *= s.x;
    m[1] *= s.y;
    m[2] *= s.z;
    m[3] = Vec4(p, 1.0f);
    return m;
}

}  // namespace eng::math
