#include "engine/animation/LimbIK.h"

#include <algorithm>
#include <cmath>

namespace engine {

void SolveLimbIK(Transform& upper, Transform& middle, const Transform& end, Vec3 target,
                 float weight, Vec3 bendHint) {
    weight = Clamp01(weight);
    if (weight <= 0.0f) {
        return;
    }
    const Vec3 a = upper.position();
    const Vec3 b = middle.position();
    const Vec3 c = end.position();
    const float upperLength = Distance(a, b);
    const float lowerLength = Distance(b, c);
    const Vec3 goal = Lerp(c, target, weight);
    const Vec3 toGoal = goal - a;
    const float goalDistance = Length(toGoal);
    constexpr float kTiny = 1e-5f;
    if (upperLength < kTiny || lowerLength < kTiny || goalDistance < kTiny) {
        return;
    }
    const Vec3 axis = toGoal / goalDistance;
    // A goal out of reach is approached along the same line; a fully straight or fully folded
    // limb would leave the bend plane undefined, so the reach stays a hair inside both.
    const float reach = std::clamp(goalDistance, std::abs(upperLength - lowerLength) + 1e-4f,
                                   upperLength + lowerLength - 1e-4f);
    Vec3 bend = ProjectOnPlane(b - a, axis);
    if (Length(bend) < 1e-3f * upperLength) {
        bend = ProjectOnPlane(bendHint, axis);
    }
    bend = Normalize(bend);
    if (Length(bend) < 0.5f) {
        bend = Normalize(ProjectOnPlane(std::abs(axis.y) < 0.9f ? kUp : kForward, axis));
    }
    // The middle joint lies where circles of the two lengths around the root and the goal meet.
    const float along =
        (upperLength * upperLength - lowerLength * lowerLength + reach * reach) / (2.0f * reach);
    const float out = std::sqrt(std::max(upperLength * upperLength - along * along, 0.0f));
    const Vec3 middleGoal = a + axis * along + bend * out;
    upper.SetRotation(FromToRotation(b - a, middleGoal - a) * upper.rotation());
    const Vec3 movedMiddle = middle.position();
    middle.SetRotation(
        FromToRotation(end.position() - movedMiddle, a + axis * reach - movedMiddle) *
        middle.rotation());
}

}  // namespace engine
