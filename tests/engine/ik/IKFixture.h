/*
 * Gives the solver tests a world with one humanoid, short ways to read its bones, and comparison
 * helpers with readable failures. A derived fixture adds its components to character, and its
 * tests step the world and read the result through rig.
 */
#pragma once

#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "engine/animation/HumanoidRig.h"
#include "engine/core/World.h"
#include "engine/math/Math.h"
#include "tests/support/TestWorld.h"

namespace ik_testing {

using engine::HumanBodyBones;
using engine::Quat;
using engine::Vec3;

/// A world with one procedural humanoid standing at the origin, facing +Z, in its rest pose.
class IKTest : public testing_support::WorldTest {
protected:
    IKTest()
        : character(world().CreateObject("Character")), rig(engine::BuildHumanoidRig(character)) {}

    // Dereferences the rig's entry directly, so the bone asked for has to exist in the rig.
    engine::Transform& Bone(HumanBodyBones bone) const { return *rig[bone]; }
    Vec3 At(HumanBodyBones bone) const { return rig[bone]->position(); }

    // Every call creates another object in the world, which owns it; the reference stays usable
    // after the helper returns.
    engine::Transform& MakeTarget(Vec3 position, Quat rotation = engine::kQuatIdentity) {
        engine::GameObject& target = world().CreateObject("Target");
        target.transform().SetPositionAndRotation(position, rotation);
        return target.transform();
    }

    /// Every bone's world position, to compare whole poses.
    std::vector<Vec3> Pose() const {
        std::vector<Vec3> pose;
        // Keeps the order of rig.bones, which lets callers index the result by a bone's enum
        // value.
        for (const auto& bone : rig.bones) {
            pose.push_back(bone->position());
        }
        return pose;
    }

    // Must be declared before rig, whose initializer builds the skeleton under this object.
    engine::GameObject& character;
    engine::HumanoidRig rig;
};

inline bool IsFinite(const Vec3& v) {
    return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z);
}

// Returns an AssertionResult so that EXPECT_TRUE prints both points and their distance. A NaN
// coordinate makes the comparison false and therefore fails.
inline ::testing::AssertionResult Near(const Vec3& actual, const Vec3& expected, float tolerance) {
    if (engine::Distance(actual, expected) <= tolerance) {
        return ::testing::AssertionSuccess();
    }
    return ::testing::AssertionFailure()
           << "(" << actual.x << ", " << actual.y << ", " << actual.z << ") is "
           << engine::Distance(actual, expected) << " from (" << expected.x << ", " << expected.y
           << ", " << expected.z << ")";
}

}  // namespace ik_testing
