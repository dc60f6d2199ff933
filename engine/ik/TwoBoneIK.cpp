#include "engine/ik/TwoBoneIK.h"

#include <algorithm>
#include <cmath>

namespace engine {
namespace {

constexpr float kTiny = 1e-6f;

Vec3 AnyPerpendicular(const Vec3& dir) {
    return Normalize(Cross(dir, std::abs(dir.y) < 0.99f ? kUp : kRight));
}

}  // namespace

TwoBonePose SolveTwoBone(const Vec3& root, const Vec3& mid, const Vec3& end, const Vec3& goal,
                         const Vec3& bendHint) {
    const float upper = Distance(root, mid);
    const float lower = Distance(mid, end);
    if (upper < kTiny || lower < kTiny) {
        return {mid, end};
    }

    Vec3 dir = Normalize(goal - root);
    if (dir == Vec3(0.0f)) {
        dir = Normalize(end - root);
    }
    if (dir == Vec3(0.0f)) {
        dir = Normalize(mid - root);
    }

    Vec3 side = Normalize(ProjectOnPlane(bendHint, dir));
    if (side == Vec3(0.0f)) {
        side = Normalize(ProjectOnPlane(mid - root, dir));
    }
    if (side == Vec3(0.0f)) {
        side = AnyPerpendicular(dir);
    }

    const float reach = Clamp(Distance(root, goal), std::abs(upper - lower), upper + lower);
    // Law of cosines for the angle at the root between the goal line and the upper bone. A reach
    // of zero (equal bones folded flat) leaves the angle at 90 degrees.
    const float cosAngle =
        reach > kTiny
            ? Clamp((upper * upper + reach * reach - lower * lower) / (2.0f * upper * reach), -1.0f,
                    1.0f)
            : 0.0f;
    const float sinAngle = std::sqrt(std::max(0.0f, 1.0f - cosAngle * cosAngle));
    return {root + dir * (upper * cosAngle) + side * (upper * sinAngle), root + dir * reach};
}

}  // namespace engine
