/*
 * Implements the vector, rotation, scalar, interpolation, approach and matrix helpers on top of
 * glm, taking and returning degrees while glm works in radians. Normalize handles degenerate
 * directions: it returns an exact zero vector, which AngleAxis, LookRotation and FromToRotation
 * test for before they choose a fallback. The approach functions return the target itself once it
 * is within a step. Nothing here keeps state, so calls may come in any order.
 */
#include "engine/math/Math.h"

#include <algorithm>
#include <cmath>

#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtx/quaternion.hpp>

namespace engine {
namespace {

// Below this squared length a vector has no usable direction.
constexpr float kTinySquared = 1e-12f;

}  // namespace

// ---- Vectors ----

Vec3 Normalize(const Vec3& v) {
    const float lengthSquared = glm::dot(v, v);
    // The limit is on the squared length, so vectors shorter than 1e-6 count as zero. Callers can
    // compare the result with the zero vector by ==.
    if (lengthSquared < kTinySquared) {
        return Vec3{0.0f};
    }
    return v / std::sqrt(lengthSquared);
}

Vec3 ProjectOnPlane(const Vec3& v, const Vec3& normal) {
    const float normalSquared = glm::dot(normal, normal);
    if (normalSquared < kTinySquared) {
        return v;
    }
    // Dividing by the squared length lets the normal have any length: v = (3, 4, 0) and normal =
    // (0, 2, 0) give a factor of 8 / 4 = 2, leaving (3, 0, 0).
    return v - normal * (glm::dot(v, normal) / normalSquared);
}

float Angle(const Vec3& a, const Vec3& b) {
    if (glm::dot(a, a) < kTinySquared || glm::dot(b, b) < kTinySquared) {
        return 0.0f;
    }
    // atan2 of |a x b| and a . b stays accurate near 0 and 180, where acos of the dot does not.
    return glm::degrees(std::atan2(glm::length(glm::cross(a, b)), glm::dot(a, b)));
}

float SignedAngle(const Vec3& from, const Vec3& to, const Vec3& axis) {
    const float angle = Angle(from, to);
    // The axis decides only the sign; the size is the full angle between the vectors, not the
    // angle seen along the axis. When the dot product is 0, as for parallel vectors, the result is
    // not negated.
    return glm::dot(axis, glm::cross(from, to)) < 0.0f ? -angle : angle;
}

// ---- Rotations ----

Quat AngleAxis(float degrees, const Vec3& axis) {
    // glm::angleAxis expects a unit axis; any other length would give a quaternion that is not a
    // pure rotation.
    const Vec3 unit = Normalize(axis);
    if (unit == Vec3{0.0f}) {
        return kQuatIdentity;
    }
    return glm::angleAxis(glm::radians(degrees), unit);
}

Quat Euler(const Vec3& degrees) {
    return AngleAxis(degrees.y, kUp) * AngleAxis(degrees.x, kRight) *
           AngleAxis(degrees.z, kForward);
}

Vec3 EulerAngles(const Quat& q) {
    // For R = Ry * Rx * Rz (m[column][row]):
    //   m[2][1] = -sin x,
    //   m[2][0] = sin y cos x,  m[2][2] = cos y cos x,
    //   m[0][1] = cos x sin z,  m[1][1] = cos x cos z.
    const glm::mat3 m = glm::mat3_cast(glm::normalize(q));
    // The root is never negative, so x lands between -90 and 90 before wrapping. Euler angles
    // (120, 0, 0) therefore come back as the equivalent (60, 180, 180).
    const float cosX = std::sqrt(m[2][0] * m[2][0] + m[2][2] * m[2][2]);
    const float x = std::atan2(-m[2][1], cosX);
    float y = 0.0f;
    float z = 0.0f;
    // Near a cosine of 0 both arguments of each atan2 below vanish, and the angles would be
    // rounding noise.
    if (cosX > 1e-6f) {
        y = std::atan2(m[2][0], m[2][2]);
        z = std::atan2(m[0][1], m[1][1]);
    } else {
        // Looking straight up or down, Y and Z turn about the same axis; put it all in Y.
        // With z = 0: m[0][0] = cos y, m[0][2] = -sin y.
        y = std::atan2(-m[0][2], m[0][0]);
    }
    return {Repeat(glm::degrees(x), 360.0f), Repeat(glm::degrees(y), 360.0f),
            Repeat(glm::degrees(z), 360.0f)};
}

Quat LookRotation(const Vec3& forward, const Vec3& up) {
    const Vec3 f = Normalize(forward);
    if (f == Vec3{0.0f}) {
        return kQuatIdentity;
    }
    // The order of the cross product matters: up x forward gives +X in these axes, and swapping
    // them would mirror the basis.
    const Vec3 right = Normalize(glm::cross(up, f));
    if (right == Vec3{0.0f}) {
        return FromToRotation(kForward, f);
    }
    // Both inputs are unit length and perpendicular, so the result needs no normalising. It
    // replaces the given up, which may lean towards forward.
    const Vec3 trueUp = glm::cross(f, right);
    return glm::normalize(glm::quat_cast(glm::mat3{right, trueUp, f}));
}

Quat FromToRotation(const Vec3& from, const Vec3& to) {
    const Vec3 a = Normalize(from);
    const Vec3 b = Normalize(to);
    if (a == Vec3{0.0f} || b == Vec3{0.0f}) {
        return kQuatIdentity;
    }
    // glm::rotation expects unit vectors, hence the normalised copies; the outer normalize removes
    // rounding drift.
    return glm::normalize(glm::rotation(a, b));
}

float Angle(const Quat& a, const Quat& b) {
    const Quat delta = glm::inverse(a) * b;
    const float sinHalf = glm::length(Vec3{delta.x, delta.y, delta.z});
    // q and -q are the same rotation, so the sign of w is dropped; otherwise a delta of w = -1
    // would read as 360 degrees instead of 0.
    return glm::degrees(2.0f * std::atan2(sinHalf, std::abs(delta.w)));
}

Quat RotateTowards(const Quat& from, const Quat& to, float maxDegrees) {
    const float angle = Angle(from, to);
    // This also catches an angle of 0, which keeps the division below defined. For an angle of 90
    // and a limit of 30, Slerp gets t = 1/3.
    if (angle <= std::max(maxDegrees, 0.0f)) {
        return to;
    }
    return Slerp(from, to, std::max(maxDegrees, 0.0f) / angle);
}

// ---- Scalars ----

float InverseLerp(float a, float b, float value) {
    if (a == b) {
        return 0.0f;
    }
    // A descending range works too: a = 10, b = 0, value = 2.5 gives -7.5 / -10 = 0.75.
    return Clamp01((value - a) / (b - a));
}

float Repeat(float t, float length) {
    // floor rounds downwards for negative values too, so t = -30 with length 360 gives -30 + 360 =
    // 330.
    const float wrapped = t - std::floor(t / length) * length;
    // A tiny negative t rounds to exactly `length`, which is outside the range.
    return wrapped >= length ? 0.0f : wrapped;
}

float DeltaAngle(float a, float b) {
    const float delta = Repeat(b - a, 360.0f);
    // From 10 to 350 the wrapped difference is 340, which becomes -20; exactly 180 stays positive.
    return delta > 180.0f ? delta - 360.0f : delta;
}

// ---- Interpolation ----

float Lerp(float a, float b, float t) {
    return LerpUnclamped(a, b, Clamp01(t));
}

Vec3 Lerp(const Vec3& a, const Vec3& b, float t) {
    return LerpUnclamped(a, b, Clamp01(t));
}

Color Lerp(const Color& a, const Color& b, float t) {
    return glm::mix(a, b, Clamp01(t));
}

Quat Lerp(const Quat& a, const Quat& b, float t) {
    const float s = Clamp01(t);
    // Negating b keeps its rotation but puts it on a's side. Without this the blend could take the
    // long way round or cancel to nearly zero length before normalising.
    const Quat target = glm::dot(a, b) < 0.0f ? -b : b;
    return glm::normalize(a * (1.0f - s) + target * s);
}

float LerpUnclamped(float a, float b, float t) {
    return a + (b - a) * t;
}

Vec3 LerpUnclamped(const Vec3& a, const Vec3& b, float t) {
    return a + (b - a) * t;
}

Quat Slerp(const Quat& a, const Quat& b, float t) {
    return glm::normalize(glm::slerp(a, b, Clamp01(t)));
}

// ---- Approach ----

float MoveTowards(float current, float target, float maxDelta) {
    // A negative step would otherwise move the value away from the target.
    const float step = std::max(maxDelta, 0.0f);
    if (std::abs(target - current) <= step) {
        return target;
    }
    return target > current ? current + step : current - step;
}

Vec3 MoveTowards(const Vec3& current, const Vec3& target, float maxDelta) {
    const Vec3 gap = target - current;
    const float distance = glm::length(gap);
    const float step = std::max(maxDelta, 0.0f);
    // A distance of 0 always ends here, so the division below never has a zero divisor.
    if (distance <= step) {
        return target;
    }
    return current + gap * (step / distance);
}

float MoveTowardsAngle(float currentDegrees, float targetDegrees, float maxDeltaDegrees) {
    const float delta = DeltaAngle(currentDegrees, targetDegrees);
    if (std::abs(delta) <= std::max(maxDeltaDegrees, 0.0f)) {
        return targetDegrees;
    }
    // The unwrapped end point makes MoveTowards go the short way: from 350 to 10 in steps of 5,
    // the values are 355, 360, 365 and then 10.
    return MoveTowards(currentDegrees, currentDegrees + delta, maxDeltaDegrees);
}

float DampTowards(float current, float target, float dampTime, float dt) {
    // Tested before dt, so a dampTime of 0 snaps even in a frame of no length. With dampTime 0.1,
    // going from 0 to 10 reaches about 6.32 after 0.1 seconds, whether in one step or in two of
    // 0.05.
    if (dampTime <= 0.0f) {
        return target;
    }
    if (dt <= 0.0f) {
        return current;
    }
    // -expm1(-x) is 1 - exp(-x) without the cancellation that small frame times would suffer.
    return current + (target - current) * -std::expm1(-dt / dampTime);
}

// ---- Matrices ----

Mat4 TRS(const Vec3& position, const Quat& rotation, const Vec3& scale) {
    return glm::translate(Mat4{1.0f}, position) * glm::mat4_cast(rotation) *
           glm::scale(Mat4{1.0f}, scale);
}

Vec3 TransformPoint(const Mat4& m, const Vec3& point) {
    // The w of 1 brings in the translation column. The resulting w is dropped without a divide, so
    // a perspective matrix would give wrong points.
    return Vec3{m * Vec4{point, 1.0f}};
}

Vec3 TransformDirection(const Mat4& m, const Vec3& direction) {
    return Vec3{m * Vec4{direction, 0.0f}};
}

}  // namespace engine
