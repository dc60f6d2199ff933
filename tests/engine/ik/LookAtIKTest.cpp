/*
 * Checks that the look-at solver turns the head towards a target or a fixed point, limited by a
 * clamp and shared with the spine. Each test sets the goal and weights, steps the world and
 * measures the facing of the bones as angles from the character's +Z. The target and the fixed
 * point are separate inputs, and each test uses one of them.
 */
#include "engine/ik/LookAtIK.h"

#include <gtest/gtest.h>

#include "tests/engine/ik/IKFixture.h"

namespace {

using engine::LookAtIK;
using engine::Vec3;
using HB = engine::HumanBodyBones;

class IKLookAt : public ik_testing::IKTest {
protected:
    LookAtIK& look = character.AddComponent<LookAtIK>();

    Vec3 HeadFacing() const { return Bone(HB::Head).rotation() * engine::kForward; }
    /// Degrees the bone's facing has turned about the vertical, positive to the right.
    float Yaw(HB bone) const {
        return engine::SignedAngle(engine::kForward, Bone(bone).rotation() * engine::kForward,
                                   engine::kUp);
    }
};

TEST_F(IKLookAt, TurnsTheHeadTowardsTheTargetByTheWeightWithinTheClamp) {
    struct Case {
        float targetYaw;  // degrees to the right of the character's facing
        float weight;
        float clampWeight;
        float expectedYaw;
    };
    // At clamp 0.5 targets up to 90 degrees are faced in full, and beyond that the turn shrinks
    // again: 135 gives 180 - 135 = 45, -150 gives -30 and 180 gives 0. Clamp 0 lifts the limit,
    // clamp 1 stops the turn, and weight 3 acts like 1.
    const Case cases[] = {
        {60.0f, 1.0f, 0.5f, 60.0f},   {60.0f, 0.5f, 0.5f, 30.0f},   {60.0f, 0.0f, 0.5f, 0.0f},
        {-90.0f, 1.0f, 0.5f, -90.0f}, {135.0f, 1.0f, 0.5f, 45.0f},  {-150.0f, 1.0f, 0.5f, -30.0f},
        {180.0f, 1.0f, 0.5f, 0.0f},   {135.0f, 1.0f, 0.0f, 135.0f}, {60.0f, 1.0f, 1.0f, 0.0f},
        {60.0f, 3.0f, 0.5f, 60.0f},
    };
    engine::Transform& target = MakeTarget(Vec3(0.0f));
    look.target = &target;
    const Vec3 head = At(HB::Head);
    for (const Case& c : cases) {
        SCOPED_TRACE("target at " + std::to_string(c.targetYaw) + " weight " +
                     std::to_string(c.weight) + " clamp " + std::to_string(c.clampWeight));
        // The target circles the head at its own height, so a correct turn has no pitch. At 20
        // units, a head shifted by 0.1 changes the direction by about 0.3 degrees, inside the
        // tolerance.
        target.SetPosition(head +
                           engine::AngleAxis(c.targetYaw, engine::kUp) * engine::kForward * 20.0f);
        look.weight = c.weight;
        look.clampWeight = c.clampWeight;
        // Several frames: a solve that built on its own output would turn further each frame.
        Step(3);
        EXPECT_NEAR(Yaw(HB::Head), c.expectedYaw, 0.5f);
        EXPECT_NEAR(HeadFacing().y, 0.0f, 1e-3f) << "a level target tilts the head";
    }
}

TEST_F(IKLookAt, SharesTheTurnWithTheSpineAndFacesAPointExactly) {
    look.IKPosition = At(HB::Head) + Vec3(1.0f, 0.3f, 1.0f);
    look.SetLookAtWeight(1.0f);
    look.bodyWeight = 0.4f;
    Step();
    // Measured after the step, because a bending spine moves the head and with it the direction to
    // the point. For an offset of (1, 0.3, 1) the turn is about 46 degrees, so the chest should
    // show about 18.
    const float turn = engine::Angle(engine::kForward, look.IKPosition - At(HB::Head));
    EXPECT_LT(engine::Angle(HeadFacing(), look.IKPosition - At(HB::Head)), 0.1f);
    // Spine and chest take a fifth each; the chest's facing shows both.
    EXPECT_NEAR(engine::Angle(engine::kForward, Bone(HB::Chest).rotation() * engine::kForward),
                0.4f * turn, 1.0f);

    look.SetEnabled(false);
    // No step runs in between, so disabling alone must put back the exact rest rotations.
    for (HB bone : {HB::Spine, HB::Chest, HB::Neck, HB::Head}) {
        EXPECT_EQ(Bone(bone).localRotation(), engine::kQuatIdentity) << engine::BoneName(bone);
    }
}

}  // namespace
