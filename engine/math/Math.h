#pragma once

// The engine's vector types and the conventions every system shares:
// - Y is up, Z is forward, X is right (a left-handed world).
// - Angles are in degrees wherever they cross this API.
// - A positive rotation about an axis turns clockwise when seen from the axis' positive end,
//   looking back at the origin (the left-hand rule): about +Y it turns forward (+Z) towards
//   right (+X), about +X it pitches forward down towards -Y, about +Z it rolls right (+X) up
//   towards +Y.
// - Euler angles (x, y, z) are applied Z first, then X, then Y.
// Game code includes this header, never glm itself.

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

namespace engine {

using Vec2 = glm::vec2;
using Vec3 = glm::vec3;
using Vec4 = glm::vec4;
using Quat = glm::quat;
using Mat4 = glm::mat4;
/// Red, green, blue, alpha in [0, 1] (x, y, z, w).
using Color = glm::vec4;

inline constexpr Vec3 kRight{1.0f, 0.0f, 0.0f};
inline constexpr Vec3 kUp{0.0f, 1.0f, 0.0f};
inline constexpr Vec3 kForward{0.0f, 0.0f, 1.0f};
/// No rotation. (glm's constructor order is w, x, y, z.)
inline constexpr Quat kQuatIdentity{1.0f, 0.0f, 0.0f, 0.0f};

// ---- Vectors ----

inline float Dot(const Vec3& a, const Vec3& b) {
    return glm::dot(a, b);
}
inline Vec3 Cross(const Vec3& a, const Vec3& b) {
    return glm::cross(a, b);
}
inline float Length(const Vec3& v) {
    return glm::length(v);
}
inline float Distance(const Vec3& a, const Vec3& b) {
    return glm::distance(a, b);
}
/// Unit vector along `v`; a zero (or nearly zero) vector gives the zero vector, never NaN.
Vec3 Normalize(const Vec3& v);
/// Removes from `v` its component along `normal` (any length); a zero normal returns `v`.
Vec3 ProjectOnPlane(const Vec3& v, const Vec3& normal);
/// Unsigned angle between two directions in degrees, in [0, 180]; 0 when either is zero.
float Angle(const Vec3& a, const Vec3& b);
/// Angle from `from` to `to` in degrees, in [-180, 180]. Positive when the turn is a positive
/// rotation about `axis` (see above), so SignedAngle(kForward, kRight, kUp) is +90.
float SignedAngle(const Vec3& from, const Vec3& to, const Vec3& axis);

// ---- Rotations ----

/// Rotation of `degrees` about `axis` (any length); a zero axis gives the identity.
Quat AngleAxis(float degrees, const Vec3& axis);
/// Rotation from Euler angles in degrees: Z applied first, then X, then Y, i.e.
/// AngleAxis(y, kUp) * AngleAxis(x, kRight) * AngleAxis(z, kForward).
Quat Euler(const Vec3& degrees);
/// The Euler angles of `q` in degrees, each in [0, 360), such that Euler(EulerAngles(q))
/// rotates like q. When X is +-90 (looking straight down or up) Z is reported as 0.
Vec3 EulerAngles(const Quat& q);
inline Quat Inverse(const Quat& q) {
    return glm::inverse(q);
}
inline Quat Normalize(const Quat& q) {
    return glm::normalize(q);
}
/// Rotation whose +Z points along `forward` and whose +Y is as close to `up` as possible.
/// A zero forward gives the identity. When forward is parallel to up (or up is zero) the
/// shortest rotation from +Z to forward is used.
Quat LookRotation(const Vec3& forward, const Vec3& up = kUp);
/// Shortest rotation turning direction `from` onto direction `to` (any lengths). Opposite
/// directions give a half turn about some perpendicular axis; a zero vector gives the identity.
Quat FromToRotation(const Vec3& from, const Vec3& to);
/// Angle in degrees, in [0, 180], of the rotation that takes `a` to `b`.
float Angle(const Quat& a, const Quat& b);
/// Turns `from` towards `to` by at most `maxDegrees` (negative counts as 0), never past `to`.
Quat RotateTowards(const Quat& from, const Quat& to, float maxDegrees);

// ---- Scalars ----

inline float Clamp(float value, float min, float max) {
    return glm::clamp(value, min, max);
}
inline float Clamp01(float value) {
    return glm::clamp(value, 0.0f, 1.0f);
}
/// Where `value` lies between a and b: 0 at a, 1 at b, clamped to [0, 1]; 0 when a == b.
float InverseLerp(float a, float b, float value);
/// Wraps `t` into [0, length) for a positive length; Repeat(-1, 360) is 359.
float Repeat(float t, float length);
/// Shortest difference from angle a to angle b in degrees, in (-180, 180].
float DeltaAngle(float a, float b);

// ---- Interpolation ----
// Lerp and Slerp clamp t to [0, 1]; the Unclamped forms extrapolate.

float Lerp(float a, float b, float t);
Vec3 Lerp(const Vec3& a, const Vec3& b, float t);
Color Lerp(const Color& a, const Color& b, float t);
/// Normalised linear blend along the shorter way round; cheaper than Slerp, uneven speed.
Quat Lerp(const Quat& a, const Quat& b, float t);
float LerpUnclamped(float a, float b, float t);
Vec3 LerpUnclamped(const Vec3& a, const Vec3& b, float t);
/// Spherical blend along the shorter way round, at constant angular speed.
Quat Slerp(const Quat& a, const Quat& b, float t);

// ---- Approach ----
// These move by at most a step and stop exactly on the target; a negative step does not move.
// MoveTowards is the linear approach; MoveTowardsAngle is the one for angles in degrees.

float MoveTowards(float current, float target, float maxDelta);
/// Moves along the straight line by at most `maxDelta` units of distance.
Vec3 MoveTowards(const Vec3& current, const Vec3& target, float maxDelta);
/// Like MoveTowards, but goes the shorter way round the circle. Returns current plus the
/// step, so the result is not wrapped into [0, 360); it equals `target` (as given) on arrival.
float MoveTowardsAngle(float currentDegrees, float targetDegrees, float maxDeltaDegrees);

/// Exponential approach used to smooth animator parameters:
///   current + (target - current) * (1 - exp(-dt / dampTime))
/// dampTime is the time constant in seconds (after dampTime, 63% of the gap is closed; after
/// 3 * dampTime, 95%). The result never passes the target, and the outcome depends only on the
/// total time, not on how it is split into frames. dampTime <= 0 snaps to the target;
/// dt <= 0 leaves current as it is.
float DampTowards(float current, float target, float dampTime, float dt);

// ---- Matrices ----

/// Translation * rotation * scale: scales first, then rotates, then moves to `position`.
Mat4 TRS(const Vec3& position, const Quat& rotation, const Vec3& scale);
/// Applies an affine matrix (such as a TRS) to a point, translation included.
Vec3 TransformPoint(const Mat4& m, const Vec3& point);
/// Applies the rotation and scale of `m` to a direction, without translation. The length is
/// kept only when the matrix has no scale.
Vec3 TransformDirection(const Mat4& m, const Vec3& direction);

}  // namespace engine
