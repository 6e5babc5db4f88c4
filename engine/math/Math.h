// The engine's math conventions on top of GLM: left-handed, y up, z forward, degrees.
// Euler angles apply z, then x, then y; angles read back lie in [0, 360).
#pragma once
#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

namespace eng {

using Vec2 = glm::vec2;
using Vec3 = glm::vec3;
using Vec4 = glm::vec4;
using Quat = glm::quat;
using Mat3 = glm::mat3;
using Mat4 = glm::mat4;
using Color = glm::vec4;  // red, green, blue, alpha in 0..1

namespace math {

inline constexpr float kPi = 3.14159265358979323846f;
inline constexpr float kDeg2Rad = kPi / 180.0f;
inline constexpr float kRad2Deg = 180.0f / kPi;
inline constexpr float kEpsilon = 1.401298464e-45f;  // the smallest positive (denormal) float

inline const Vec3 kForward{0, 0, 1};
inline const Vec3 kBack{0, 0, -1};
inline const Vec3 kUp{0, 1, 0};
inline const Vec3 kDown{0, -1, 0};
inline const Vec3 kRight{1, 0, 0};
inline const Vec3 kLeft{-1, 0, 0};
inline const Quat kIdentity{1, 0, 0, 0};  // glm order: w, x, y, z

/// |a − b| < max(1e-6 · max(|a|, |b|), 8 · ε).
bool Approximately(float a, float b);
float Clamp(float v, float lo, float hi);
int Clamp(int v, int lo, int hi);
float Clamp01(float v);
float Lerp(float a, float b, float t);  // t clamped to 0..1
float LerpUnclamped(float a, float b, float t);
float InverseLerp(float a, float b, float v);  // clamped to 0..1
float MoveTowards(float current, float target, float maxDelta);
float MoveTowardsAngle(float current, float target, float maxDelta);
float Repeat(float t, float length);
float PingPong(float t, float length);
float DeltaAngle(float current, float target);  // shortest difference, in [-180, 180]
float LerpAngle(float a, float b, float t);
float SmoothStep(float from, float to, float t);
float SmoothDamp(float current, float target, float& velocity, float smoothTime, float deltaTime,
                 float maxSpeed = 1e30f);
/// Rounds halves to the even neighbour (0.5 → 0, 1.5 → 2, 2.5 → 2).
float Round(float v);
int RoundToInt(float v);
int FloorToInt(float v);
int CeilToInt(float v);
float Sign(float v);  // 1 for v >= 0, else -1
/// `v` on the ground plane: its y set to 0.
Vec3 Flat(const Vec3& v);
/// No component is infinite or NaN.
bool IsFinite(const Vec3& v);

Vec3 Lerp(const Vec3& a, const Vec3& b, float t);
Vec3 MoveTowards(const Vec3& current, const Vec3& target, float maxDelta);
Vec3 SmoothDamp(const Vec3& current, const Vec3& target, Vec3& velocity, float smoothTime,
                float deltaTime, float maxSpeed = 1e30f);
Vec3 ClampMagnitude(const Vec3& v, float maxLength);
Vec3 ProjectOnPlane(const Vec3& v, const Vec3& planeNormal);
Vec3 Project(const Vec3& v, const Vec3& onNormal);
Vec3 NormalizedOrZero(const Vec3& v);
float Distance(const Vec3& a, const Vec3& b);
/// Unsigned angle between two vectors in degrees, 0..180.
float Angle(const Vec3& from, const Vec3& to);
/// Angle from `from` to `to` in degrees, signed by the side of `axis` (left-handed: clockwise
/// seen from above is positive for axis up).
float SignedAngle(const Vec3& from, const Vec3& to, const Vec3& axis);

/// Rotation applying z, then x, then y (degrees).
Quat Euler(const Vec3& degrees);
Quat Euler(float x, float y, float z);
/// The z-x-y Euler angles of a rotation, each in [0, 360).
Vec3 ToEuler(const Quat& q);
Quat AngleAxis(float degrees, const Vec3& axis);
/// Rotation whose forward (z) is `forward` and whose up is as close to `up` as possible.
Quat LookRotation(const Vec3& forward, const Vec3& up = Vec3(0, 1, 0));
Quat FromToRotation(const Vec3& from, const Vec3& to);
Quat Slerp(const Quat& a, const Quat& b, float t);  // t clamped
Quat Lerp(const Quat& a, const Quat& b, float t);
Quat RotateTowards(const Quat& from, const Quat& to, float maxDegrees);
float Angle(const Quat& a, const Quat& b);
Quat Inverse(const Quat& q);
Vec3 Rotate(const Quat& q, const Vec3& v);
Mat4 TRS(const Vec3& position, const Quat& rotation, const Vec3& scale);
/// Wraps any angle in degrees into [0, 360).
float WrapAngle360(float degrees);

}  // namespace math
}  // namespace eng
