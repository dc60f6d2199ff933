/*
 * Pins down the conventions and edge cases of the engine's math functions: left-handed axes with Y
 * up, angles in degrees, and defined results for zero vectors, empty ranges and steps past the
 * target. Most tests run a table of inputs and expected results through one function or a small
 * family of them. Vectors are compared by component through Near, rotations through SameRotation,
 * which ignores the quaternion's sign. Where a function must land on its target, the test compares
 * with exact equality instead of a tolerance.
 */
#include "engine/math/Math.h"

#include <cmath>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "tests/support/VectorAssertions.h"

namespace {

using engine::Quat;
using engine::Vec3;

const Vec3 kRight = engine::kRight;
const Vec3 kUp = engine::kUp;
const Vec3 kForward = engine::kForward;

// The math itself is held to a tighter tolerance than the rest of the suite.
testing::AssertionResult Near(const Vec3& actual, const Vec3& expected, float tolerance = 1e-5f) {
    return testing_support::Near(actual, expected, tolerance);
}

// q and -q are the same rotation.
testing::AssertionResult SameRotation(const Quat& actual, const Quat& expected) {
    // For unit quaternions this is the cosine of half the angle between the rotations, so the
    // limit lets them differ by about 0.5 degrees. A NaN compares false and ends up as a failure.
    if (std::abs(glm::dot(actual, expected)) > 1.0f - 1e-5f) {
        return testing::AssertionSuccess();
    }
    return testing::AssertionFailure()
           << "(w " << actual.w << ", " << actual.x << ", " << actual.y << ", " << actual.z
           << ") is not (w " << expected.w << ", " << expected.x << ", " << expected.y << ", "
           << expected.z << ")";
}

TEST(Math, RotationsFollowTheLeftHandedYUpConventions) {
    struct Case {
        std::string what;
        Quat rotation;
        Vec3 input;
        Vec3 expected;
    };
    const Vec3 zero{0.0f};
    // The order rows work because one of the two turns leaves the vector alone. In "X before Y",
    // pitch sends forward to down, which yaw cannot move; yaw first would give right, which pitch
    // cannot move. The look and from-to rows cover directions along the default up, opposite
    // vectors, for which no single shortest turn exists, and zero vectors, which must leave
    // forward where it is.
    const std::vector<Case> cases = {
        {"yaw +90 turns forward to right", engine::Euler({0, 90, 0}), kForward, kRight},
        {"pitch +90 turns forward down", engine::Euler({90, 0, 0}), kForward, -kUp},
        {"roll +90 turns right up", engine::Euler({0, 0, 90}), kRight, kUp},
        // Each pair of axes in the wrong order would give a different answer.
        {"X before Y", engine::Euler({90, 90, 0}), kForward, -kUp},
        {"Z before X", engine::Euler({90, 0, 90}), kRight, kForward},
        {"Z before Y", engine::Euler({0, 90, 90}), kRight, kUp},
        {"look right", engine::LookRotation(kRight), kForward, kRight},
        {"look right keeps up", engine::LookRotation(kRight), kUp, kUp},
        {"look up-forward tilts up back", engine::LookRotation({0, 1, 1}), kUp,
         engine::Normalize({0, 1, -1})},
        {"look forward with right as up rolls", engine::LookRotation(kForward, kRight), kUp,
         kRight},
        {"look along up", engine::LookRotation(kUp), kForward, kUp},
        {"look along down", engine::LookRotation(-kUp), kForward, -kUp},
        {"look with zero up", engine::LookRotation(kRight, zero), kForward, kRight},
        {"look at nothing", engine::LookRotation(zero), kForward, kForward},
        {"from-to any lengths", engine::FromToRotation(2.0f * kUp, 3.0f * kRight), kUp, kRight},
        {"from-to opposite", engine::FromToRotation(kForward, -kForward), kForward, -kForward},
        {"from-to opposite sideways", engine::FromToRotation(kRight, -kRight), kRight, -kRight},
        {"from-to zero", engine::FromToRotation(zero, kRight), kForward, kForward},
        {"inverse undoes", engine::Inverse(engine::Euler({0, 90, 0})), kRight, kForward},
        {"angle-axis", engine::AngleAxis(90, {0, 5, 0}), kForward, kRight},
    };
    for (const Case& c : cases) {
        EXPECT_TRUE(Near(c.rotation * c.input, c.expected)) << c.what;
    }
    // Products of quaternions apply from right to left: roll 60 about Z first, then pitch 30 about
    // X, then yaw 45 about Y.
    EXPECT_TRUE(SameRotation(engine::Euler({30, 45, 60}), engine::AngleAxis(45, kUp) *
                                                              engine::AngleAxis(30, kRight) *
                                                              engine::AngleAxis(60, kForward)));
}

TEST(Math, EulerAnglesInvertsEulerIntoTheRangeZeroTo360) {
    struct Case {
        Vec3 degrees;
        Vec3 expected;
    };
    // Negative angles come back with 360 added: -30 as 330, -1 as 359. Facing straight down only Y
    // - Z matters, so 30 and 40 give -10, which is 350. Facing straight up it is Y + Z, which
    // gives 70.
    const std::vector<Case> cases = {
        {{30, 45, 60}, {30, 45, 60}},
        {{-30, -90, -1}, {330, 270, 359}},
        {{0, 360, 0}, {0, 0, 0}},
        // Straight down and straight up: Y and Z share an axis, so Z is folded into Y.
        {{90, 30, 0}, {90, 30, 0}},
        {{90, 30, 40}, {90, 350, 0}},
        {{-90, 30, 40}, {270, 70, 0}},
    };
    for (const Case& c : cases) {
        // Near compares plain numbers, not angles, so a result of 359.9999 where 0 is expected
        // would fail.
        EXPECT_TRUE(Near(engine::EulerAngles(engine::Euler(c.degrees)), c.expected, 1e-3f))
            << c.degrees.x << ", " << c.degrees.y << ", " << c.degrees.z;
    }

    // Covers 11 * 11 * 11 = 1331 rotations, including the poles at 90, -90 and -270 and values
    // just beside them and beside a full turn. Many triples describe the same rotation, so the
    // round trip is checked on the rotation and not on the angles.
    const std::vector<float> grid = {-270, -135, -90, -45, -0.01f, 0, 10, 89.99f, 90, 180, 300};
    for (float x : grid) {
        for (float y : grid) {
            for (float z : grid) {
                const Quat q = engine::Euler({x, y, z});
                const Vec3 angles = engine::EulerAngles(q);
                for (float a : {angles.x, angles.y, angles.z}) {
                    EXPECT_TRUE(a >= 0.0f && a < 360.0f) << a;
                }
                EXPECT_TRUE(SameRotation(engine::Euler(angles), q)) << x << ", " << y << ", " << z;
            }
        }
    }
}

TEST(Math, AnglesAreInDegreesWithTheirSignsAndRanges) {
    // The sign follows the engine's rotations: forward to right about up is a yaw of +90, and
    // forward to down about right is a pitch of +90.
    EXPECT_FLOAT_EQ(engine::SignedAngle(kForward, kRight, kUp), 90.0f);
    EXPECT_FLOAT_EQ(engine::SignedAngle(kRight, kForward, kUp), -90.0f);
    EXPECT_FLOAT_EQ(engine::SignedAngle(kForward, -kUp, kRight), 90.0f);
    EXPECT_FLOAT_EQ(engine::Angle(kForward, -3.0f * kForward), 180.0f);
    EXPECT_FLOAT_EQ(engine::Angle(Vec3{0.0f}, kForward), 0.0f);
    // acos of the dot product would lose this one entirely in float.
    EXPECT_NEAR(engine::Angle(kForward, {1e-4f, 0, 1}), 0.0057296f, 1e-6f);

    const Quat yaw90 = engine::Euler({0, 90, 0});
    EXPECT_NEAR(engine::Angle(engine::kQuatIdentity, yaw90), 90.0f, 1e-4f);
    // A yaw of 270 is the same turn as 90 the other way, and the angle between rotations is the
    // shorter one.
    EXPECT_NEAR(engine::Angle(engine::kQuatIdentity, engine::Euler({0, 270, 0})), 90.0f, 1e-4f);
    EXPECT_NEAR(engine::Angle(yaw90, -yaw90), 0.0f, 1e-4f);

    struct Delta {
        float a, b, expected;
    };
    // The result is the short way from a to b within (-180, 180]. From 10 to 350 is 340, which
    // becomes -20. Half a turn is +180 whichever way it was written, so 720 to 540 gives 180 and
    // not -180.
    for (const Delta& d : std::vector<Delta>{
             {10, 350, -20}, {350, 10, 20}, {0, 180, 180}, {0, -180, 180}, {720, 540, 180}}) {
        EXPECT_FLOAT_EQ(engine::DeltaAngle(d.a, d.b), d.expected) << d.a << " to " << d.b;
    }
    EXPECT_FLOAT_EQ(engine::Repeat(-1, 360), 359.0f);
    // Floats near 360 are about 3e-5 apart, so -1e-8 + 360 rounds to 360 itself. Repeat must still
    // keep its upper end excluded.
    EXPECT_LT(engine::Repeat(-1e-8f, 360), 360.0f);
}

TEST(Math, MoveTowardsStopsExactlyOnTheTarget) {
    struct Case {
        float current, target, maxDelta, expected;
    };
    // A step longer than the gap ends on the target, and a negative step leaves the value where it
    // is instead of moving it away.
    for (const Case& c : std::vector<Case>{
             {0, 10, 3, 3}, {0, 10, 30, 10}, {10, 0, 3, 7}, {0, 10, -5, 0}, {5, 5, 1, 5}}) {
        EXPECT_FLOAT_EQ(engine::MoveTowards(c.current, c.target, c.maxDelta), c.expected)
            << c.current << " to " << c.target << " by " << c.maxDelta;
    }
    // Angles take the short way across 0 and come back wrapped: 350 towards 10 by 30 ends at 10,
    // not at 370.
    for (const Case& c : std::vector<Case>{{350, 10, 5, 355}, {350, 10, 30, 10}, {10, 350, 5, 5}}) {
        EXPECT_FLOAT_EQ(engine::MoveTowardsAngle(c.current, c.target, c.maxDelta), c.expected)
            << c.current << " to " << c.target << " by " << c.maxDelta;
    }

    float value = 0.0f;
    Vec3 point{0.0f};
    const Vec3 goal{3, 4, 0};
    // The value needs 4 steps of 0.3 and the point, 5 units away, 8 steps of 0.7. The other frames
    // show that both rest on the target without jitter, which the exact comparisons below rely on.
    for (int frame = 0; frame < 20; ++frame) {
        value = engine::MoveTowards(value, 1.0f, 0.3f);
        point = engine::MoveTowards(point, goal, 0.7f);
        EXPECT_LE(value, 1.0f);
        EXPECT_LE(engine::Length(point), 5.0f);
    }
    EXPECT_EQ(value, 1.0f);
    EXPECT_EQ(point, goal);
    // 2 of the 5 units to the goal is a factor of 0.4: (3, 4) * 0.4 = (1.2, 1.6).
    EXPECT_TRUE(Near(engine::MoveTowards(Vec3{0.0f}, goal, 2.0f), {1.2f, 1.6f, 0}));

    const Quat target = engine::Euler({0, 90, 0});
    const Quat partway = engine::RotateTowards(engine::kQuatIdentity, target, 30.0f);
    EXPECT_NEAR(engine::Angle(engine::kQuatIdentity, partway), 30.0f, 1e-3f);
    EXPECT_NEAR(engine::Angle(partway, target), 60.0f, 1e-3f);
    EXPECT_TRUE(SameRotation(engine::RotateTowards(partway, target, 200.0f), target));
}

TEST(Math, LerpClampsItsFactorAndUnclampedExtrapolates) {
    EXPECT_FLOAT_EQ(engine::Lerp(0.0f, 10.0f, 1.5f), 10.0f);
    EXPECT_FLOAT_EQ(engine::Lerp(0.0f, 10.0f, -1.0f), 0.0f);
    EXPECT_FLOAT_EQ(engine::LerpUnclamped(0.0f, 10.0f, 1.5f), 15.0f);
    EXPECT_TRUE(Near(engine::Lerp(Vec3{0.0f}, kRight, 2.0f), kRight));
    EXPECT_TRUE(Near(engine::LerpUnclamped(Vec3{0.0f}, kRight, -1.0f), -kRight));
    EXPECT_EQ(engine::Lerp(engine::Color{0, 0, 0, 0}, engine::Color{1, 1, 1, 1}, 3.0f),
              (engine::Color{1, 1, 1, 1}));
    EXPECT_FLOAT_EQ(engine::InverseLerp(10, 20, 15), 0.5f);
    EXPECT_FLOAT_EQ(engine::InverseLerp(10, 20, 30), 1.0f);
    // An empty range gives 0, where the plain formula would divide 0 by 0.
    EXPECT_FLOAT_EQ(engine::InverseLerp(5, 5, 5), 0.0f);

    const Quat yaw90 = engine::Euler({0, 90, 0});
    EXPECT_TRUE(SameRotation(engine::Slerp(engine::kQuatIdentity, yaw90, 2.0f), yaw90));
    EXPECT_TRUE(
        SameRotation(engine::Slerp(engine::kQuatIdentity, yaw90, -1.0f), engine::kQuatIdentity));
    EXPECT_TRUE(SameRotation(engine::Lerp(engine::kQuatIdentity, yaw90, 2.0f), yaw90));
    // -yaw90 is the same rotation; both blends must take the short 45 degree way, not 135.
    for (const Quat& half : {engine::Slerp(engine::kQuatIdentity, -yaw90, 0.5f),
                             engine::Lerp(engine::kQuatIdentity, -yaw90, 0.5f)}) {
        EXPECT_TRUE(SameRotation(half, engine::Euler({0, 45, 0})));
        // Lerp has to normalize its result: the plain average of these two quaternions has a
        // length of only cos(22.5 degrees), about 0.92.
        EXPECT_NEAR(glm::length(half), 1.0f, 1e-6f);
    }
}

TEST(Math, DampTowardsApproachesSmoothlyWithoutOvershootAtAnyFrameRate) {
    for (const float target : {10.0f, -10.0f}) {
        float fine = 0.0f;
        // Ten steps of 0.01 s must equal one of 0.1 s. Each step leaves exp(-0.01 / 0.25) of the
        // gap, and ten of these factors multiply to exp(-0.1 / 0.25).
        for (int step = 0; step < 10; ++step) {
            fine = engine::DampTowards(fine, target, 0.25f, 0.01f);
        }
        EXPECT_NEAR(fine, engine::DampTowards(0.0f, target, 0.25f, 0.1f), 1e-5f);

        float value = 0.0f;
        float gap = std::abs(target);
        // 600 frames are 10 s, or 40 time constants. The gap may stay equal from one frame to the
        // next, because near the target a step can be too small to change a float.
        for (int frame = 0; frame < 600; ++frame) {
            value = engine::DampTowards(value, target, 0.25f, 1.0f / 60.0f);
            ASSERT_LE(std::abs(target - value), gap) << "frame " << frame;
            ASSERT_GE(value * target, 0.0f) << "moved away at frame " << frame;
            ASSERT_LE(std::abs(value), std::abs(target)) << "overshot at frame " << frame;
            gap = std::abs(target - value);
        }
        EXPECT_NEAR(value, target, 1e-3f);
        // One time constant closes 1 - 1/e of the gap.
        EXPECT_NEAR(engine::DampTowards(0.0f, target, 0.25f, 0.25f), target * (1 - std::exp(-1.0f)),
                    1e-5f);
        // After 4000 time constants the remaining factor underflows to 0, so the result is exactly
        // the target. A time constant of 0 jumps there at once, and a time step of 0 changes
        // nothing.
        EXPECT_EQ(engine::DampTowards(0.0f, target, 0.25f, 1000.0f), target);
        EXPECT_EQ(engine::DampTowards(0.0f, target, 0.0f, 0.01f), target);
        EXPECT_EQ(engine::DampTowards(3.0f, target, 0.25f, 0.0f), 3.0f);
    }
}

TEST(Math, TrsScalesThenRotatesThenTranslates) {
    const engine::Mat4 m = engine::TRS({1, 2, 3}, engine::Euler({0, 90, 0}), {2, 1, 1});
    // Right is scaled to (2, 0, 0), turned by the yaw to (0, 0, -2) and then moved. Rotating first
    // would put it on Z, where the scale is 1, and lose the factor 2. TransformDirection below
    // leaves out the move but keeps the scale.
    EXPECT_TRUE(Near(engine::TransformPoint(m, kRight), Vec3{1, 2, 3} + Vec3{0, 0, -2}));
    EXPECT_TRUE(Near(engine::TransformDirection(m, kRight), {0, 0, -2}));
    EXPECT_TRUE(Near(engine::TransformDirection(m, kForward), kRight));
    // The plane's normal need not have unit length, and a zero normal returns the vector
    // unchanged.
    EXPECT_TRUE(Near(engine::ProjectOnPlane({1, 2, 3}, {0, 2, 0}), {1, 0, 3}));
    EXPECT_TRUE(Near(engine::ProjectOnPlane({1, 2, 3}, Vec3{0.0f}), {1, 2, 3}));
    EXPECT_TRUE(Near(engine::Normalize(Vec3{0.0f}), Vec3{0.0f}));
}

}  // namespace
