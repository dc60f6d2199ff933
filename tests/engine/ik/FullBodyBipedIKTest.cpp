/*
 * Checks that the full body solver moves and turns a hand and a foot as their effectors ask,
 * without spoiling the rest of the pose. A test writes goals and weights into the effectors, runs
 * frames with Step(), and reads the bones back through the fixture's At(), Bone() and Pose().
 * Where a test needs the animated pose it captures it before an effector pulls, because afterwards
 * the bones hold solver output. The later tests cover what surrounds a solve: repeated frames, an
 * animator writing the same bones, disabling, and finding the bones under a root.
 */
#include "engine/ik/FullBodyBipedIK.h"

#include <gtest/gtest.h>

#include "engine/core/Log.h"
#include "tests/engine/ik/IKFixture.h"

namespace {

using engine::FullBodyBipedIK;
using engine::IKEffector;
using engine::Quat;
using engine::Vec3;
using ik_testing::IsFinite;
using ik_testing::Near;
using HB = engine::HumanBodyBones;

// Tolerance for solved positions. Bones the solver must leave alone are held to the much tighter
// 1e-6 instead.
constexpr float kMillimetre = 0.001f;

class IKFullBodyBiped : public ik_testing::IKTest {
protected:
    // The base fixture has already built the character and its rig when this initializer runs, so
    // the solver is added to a complete skeleton.
    FullBodyBipedIK& ik = character.AddComponent<FullBodyBipedIK>();
};

// One limb as data, so that an arm and a leg go through the same checks. The effector is a pointer
// to member, applied to the fixture's solver with .*, and upper, mid and end run from the limb's
// root joint to the bone that must reach the goal.
struct LimbCase {
    const char* name;
    IKEffector FullBodyBipedIK::*effector;
    HB upper, mid, end;
    Vec3 bendSide;  // the side the elbow or knee must come out on
};

// The elbow must come out down and back, the character facing +Z. Just the sign of a dot product
// with bendSide is tested, so it need not have unit length.
const LimbCase kLeftHand{"left hand",      &FullBodyBipedIK::leftHandEffector,
                         HB::LeftUpperArm, HB::LeftLowerArm,
                         HB::LeftHand,     {0.0f, -1.0f, -1.0f}};
const LimbCase kRightFoot{"right foot",      &FullBodyBipedIK::rightFootEffector,
                          HB::RightUpperLeg, HB::RightLowerLeg,
                          HB::RightFoot,     {0.0f, 0.0f, 1.0f}};

TEST_F(IKFullBodyBiped, MovesTheEndBoneTowardsAReachableGoalByThePositionWeight) {
    struct Case {
        LimbCase limb;
        Vec3 goal;
        float weight;
        bool useTarget;
    };
    const Vec3 hand(-0.45f, 1.2f, 0.3f);
    const Vec3 foot(0.15f, 0.3f, 0.2f);
    // Weights -1 and 2 must act like 0 and 1. The rows with a set position check the path that has
    // no target transform.
    const Case cases[] = {
        {kLeftHand, hand, 1.0f, true},  {kLeftHand, hand, 0.5f, true},
        {kLeftHand, hand, 0.0f, true},  {kLeftHand, hand, -1.0f, true},
        {kLeftHand, hand, 2.0f, true},  {kLeftHand, hand, 1.0f, false},
        {kRightFoot, foot, 1.0f, true}, {kRightFoot, foot, 0.25f, false},
    };
    // Taken before the first step, while the bones still hold the rest pose; it is indexed by the
    // numeric value of HumanBodyBones.
    const std::vector<Vec3> rest = Pose();
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.limb.name) + " weight " + std::to_string(c.weight) +
                     (c.useTarget ? " with a target" : " with a set position"));
        IKEffector& effector = ik.*c.limb.effector;
        engine::Transform& target = MakeTarget(c.goal);
        effector.target = c.useTarget ? &target : nullptr;
        // With a target set, the position field is put at the origin, far from the goal, so a
        // solver that read the wrong one of the two would miss.
        effector.position = c.useTarget ? Vec3(0.0f) : c.goal;
        effector.positionWeight = c.weight;
        Step();

        const Vec3 animated = rest[static_cast<size_t>(c.limb.end)];
        const float w = engine::Clamp01(c.weight);
        // The weight scales the distance covered in a straight line from the animated position: at
        // 0.25 the foot must stand a quarter of the way to the goal, at 0.5 the hand halfway.
        EXPECT_TRUE(Near(At(c.limb.end), animated + (c.goal - animated) * w, kMillimetre));
        // Bones keep their lengths, and the other limbs keep the animated pose.
        EXPECT_NEAR(engine::Distance(At(c.limb.upper), At(c.limb.mid)),
                    engine::Distance(rest[static_cast<size_t>(c.limb.upper)],
                                     rest[static_cast<size_t>(c.limb.mid)]),
                    1e-5f);
        EXPECT_TRUE(Near(At(HB::RightHand), rest[static_cast<size_t>(HB::RightHand)], 1e-6f));
        // Without any pull the limb keeps its animated pose, which need not bend to either side,
        // so the side is tested just for positive weights.
        if (w > 0.0f) {
            const Vec3 line = engine::Normalize(At(c.limb.end) - At(c.limb.upper));
            // Removing the part along the line from root joint to end bone leaves the offset of
            // the elbow or knee from that line, which is the direction of the bend.
            const Vec3 bend = engine::ProjectOnPlane(At(c.limb.mid) - At(c.limb.upper), line);
            EXPECT_GT(engine::Dot(bend, c.limb.bendSide), 0.0f) << "bends the wrong way";
        }
        // A default effector drops target and weight together, and the extra step lets the limb
        // return to the animated pose. Otherwise the left hand would still be pulled while the
        // right foot's rows run.
        effector = IKEffector{};
        Step();
    }
}

TEST_F(IKFullBodyBiped, StretchesStraightTowardsAGoalOutOfReach) {
    const Vec3 shoulder = At(HB::LeftUpperArm);
    const float upper = engine::Distance(shoulder, At(HB::LeftLowerArm));
    const float lower = engine::Distance(At(HB::LeftLowerArm), At(HB::LeftHand));
    struct Case {
        const char* name;
        Vec3 goal;
        float expectedReach;
    };
    // Far goals must leave the limb fully extended, at upper + lower from the shoulder. A goal on
    // the shoulder itself calls for the tightest fold, where the hand cannot come nearer than
    // upper - lower.
    const Case cases[] = {
        {"out to the side", shoulder + Vec3(-3.0f, 0.0f, 0.0f), upper + lower},
        {"straight up", shoulder + Vec3(0.0f, 4.0f, 0.0f), upper + lower},
        {"behind and below", shoulder + Vec3(0.5f, -2.0f, -3.0f), upper + lower},
        {"across the body", Vec3(3.0f, 1.0f, 0.5f), upper + lower},
        {"on the shoulder", shoulder, upper - lower},
    };
    ik.leftHandEffector.positionWeight = 1.0f;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ik.leftHandEffector.position = c.goal;
        Step();
        // A goal on the shoulder has no direction from it, and dividing by that zero distance
        // would put NaN into the bones. The whole pose is checked, since a bad rotation spreads to
        // child bones.
        for (const Vec3& p : Pose()) {
            ASSERT_TRUE(IsFinite(p));
        }
        EXPECT_NEAR(engine::Distance(shoulder, At(HB::LeftHand)), c.expectedReach, kMillimetre);
        // The table stores this same sum, so equality picks out the stretched rows. The row on the
        // shoulder is left out because its direction would be the normalised zero vector.
        if (c.expectedReach == upper + lower) {
            const Vec3 dir = engine::Normalize(c.goal - shoulder);
            EXPECT_TRUE(Near(At(HB::LeftHand), shoulder + dir * (upper + lower), kMillimetre));
            // On a straight arm the elbow lies on the same ray as the hand, one upper arm length
            // from the shoulder.
            EXPECT_TRUE(Near(At(HB::LeftLowerArm), shoulder + dir * upper, kMillimetre));
        }
    }
}

TEST_F(IKFullBodyBiped, TurnsTheEndBoneToTheGoalRotationByTheRotationWeight) {
    const Quat goal = engine::Euler(Vec3(30.0f, 60.0f, 10.0f));
    ik.leftHandEffector.target = &MakeTarget(Vec3(-0.45f, 1.2f, 0.3f), goal);
    ik.leftHandEffector.positionWeight = 1.0f;
    Step();
    // The hand's rotation as the arm solve alone leaves it, before the test gives a rotation
    // weight. It is the start of the blend.
    const Quat onLimb = Bone(HB::LeftHand).rotation();
    const float full = engine::Angle(onLimb, goal);
    // The two ends must lie well apart, or the 0.1 degree tolerances below could not tell the
    // weights from one another.
    ASSERT_GT(full, 20.0f);
    for (float weight : {1.0f, 0.5f, 0.0f}) {
        SCOPED_TRACE(weight);
        ik.leftHandEffector.rotationWeight = weight;
        Step();
        // Both distances are checked because one angle alone does not fix a rotation. At weight
        // 0.5 the hand must be half the full angle from the goal and half from the start, which
        // puts it on the shortest arc between them.
        EXPECT_NEAR(engine::Angle(Bone(HB::LeftHand).rotation(), goal), full * (1.0f - weight),
                    0.1f);
        EXPECT_NEAR(engine::Angle(Bone(HB::LeftHand).rotation(), onLimb), full * weight, 0.1f);
    }
}

TEST_F(IKFullBodyBiped, RepeatedSolvesDoNotDriftAndWeightZeroGivesBackTheAnimatedPose) {
    const std::vector<Vec3> rest = Pose();
    ik.leftHandEffector.target =
        &MakeTarget(Vec3(-0.45f, 1.2f, 0.3f), engine::Euler(Vec3(0, 90, 0)));
    // A partial weight exposes drift: if each solve began from the last result, 0.7 of the way
    // would become 0.91 after a second frame and creep on to the goal.
    ik.leftHandEffector.positionWeight = 0.7f;
    ik.leftHandEffector.rotationWeight = 0.7f;
    ik.rightFootEffector.position = Vec3(0.15f, 0.3f, 0.2f);
    ik.rightFootEffector.positionWeight = 1.0f;
    Step();
    const std::vector<Vec3> first = Pose();
    const Quat hand = Bone(HB::LeftHand).rotation();
    Step(200);
    for (size_t i = 0; i < first.size(); ++i) {
        EXPECT_TRUE(Near(Pose()[i], first[i], 1e-6f)) << engine::BoneName(static_cast<HB>(i));
    }
    EXPECT_LT(engine::Angle(Bone(HB::LeftHand).rotation(), hand), 0.01f);

    ik.leftHandEffector.positionWeight = 0.0f;
    ik.leftHandEffector.rotationWeight = 0.0f;
    ik.rightFootEffector.positionWeight = 0.0f;
    Step();
    for (const auto& bone : rig.bones) {
        // Exact equality is meant. The rest pose has identity local rotations, and giving it back
        // must leave no rounding residue behind.
        EXPECT_EQ(bone->localRotation(), engine::kQuatIdentity) << bone->gameObject().name();
    }
}

TEST_F(IKFullBodyBiped, SolvesFromThePoseTheAnimatorWroteThisFrameWhateverTheOrderOfSystems) {
    // The IK's system exists already (the component is enabled); this stand-in animator's
    // work is registered after it and poses the arm anew every frame, bent at the elbow.
    int frame = 0;
    world().AddPhaseHook(engine::FramePhase::Animation, engine::SystemOrder::Animation, [&] {
        // Counted before posing, so after Step() the variable names the frame just animated: the
        // upper arm stands at 10 degrees in the first frame and 20 in the second.
        ++frame;
        Bone(HB::LeftUpperArm).SetLocalRotation(engine::AngleAxis(10.0f * frame, engine::kUp));
        Bone(HB::LeftLowerArm).SetLocalRotation(engine::AngleAxis(-40.0f, engine::kUp));
    });
    const Vec3 goal(-0.4f, 1.1f, 0.25f);
    ik.leftHandEffector.position = goal;
    auto bendSide = [&] {
        const Vec3 line = At(HB::LeftHand) - At(HB::LeftUpperArm);
        return engine::ProjectOnPlane(At(HB::LeftLowerArm) - At(HB::LeftUpperArm), line);
    };
    for (int i = 0; i < 3; ++i) {
        // Each round runs one frame without pull to see the pure animation, then one with full
        // pull. The upper arm has turned 10 degrees more by then, so the sides are compared by the
        // sign of a dot product and not for equality.
        ik.leftHandEffector.positionWeight = 0.0f;
        Step();
        EXPECT_EQ(Bone(HB::LeftUpperArm).localRotation(),
                  engine::Normalize(engine::AngleAxis(10.0f * frame, engine::kUp)));
        const Vec3 animatedSide = bendSide();

        ik.leftHandEffector.positionWeight = 1.0f;
        Step();
        EXPECT_TRUE(Near(At(HB::LeftHand), goal, kMillimetre)) << "frame " << frame;
        // The elbow keeps the side the animation bends it to (forwards here), not the side a
        // straight arm would take (down and back).
        EXPECT_GT(engine::Dot(bendSide(), animatedSide), 0.0f) << "frame " << frame;
    }
}

TEST_F(IKFullBodyBiped, DisablingPutsBackTheAnimatedPose) {
    const std::vector<Vec3> rest = Pose();
    ik.leftHandEffector.position = Vec3(-0.45f, 1.2f, 0.3f);
    ik.leftHandEffector.positionWeight = 1.0f;
    Step();
    // Guards the rest of the test: had the arm not moved, finding it in the animated pose later
    // would prove nothing.
    ASSERT_FALSE(Near(At(HB::LeftHand), rest[static_cast<size_t>(HB::LeftHand)], 0.01f));
    ik.SetEnabled(false);
    // Checked before any step, so SetEnabled(false) itself has to restore the bones.
    EXPECT_TRUE(Near(At(HB::LeftHand), rest[static_cast<size_t>(HB::LeftHand)], 1e-6f));
    Step();
    EXPECT_TRUE(Near(At(HB::LeftHand), rest[static_cast<size_t>(HB::LeftHand)], 1e-6f));
    ik.SetEnabled(true);
    Step();
    // The effector keeps its settings while the component is disabled, so enabling it again is
    // enough to resume the pull.
    EXPECT_TRUE(Near(At(HB::LeftHand), Vec3(-0.45f, 1.2f, 0.3f), kMillimetre));
}

TEST_F(IKFullBodyBiped, FindsTheRigUnderAnExplicitRootAndWarnsOnceWhenThereIsNone) {
    engine::GameObject& holder = world().CreateObject("Holder");
    auto& other = holder.AddComponent<FullBodyBipedIK>();
    // Given a goal from the start, so that once a root is set the hand must move without further
    // setup.
    other.leftHandEffector.position = Vec3(-0.45f, 1.2f, 0.3f);
    other.leftHandEffector.positionWeight = 1.0f;
    // The character's own solver is switched off, which leaves the one on the holder as the sole
    // cause of a moving hand.
    ik.SetEnabled(false);
    // Three frames fail to find bones, yet the log may hold a single warning.
    Step(3);
    EXPECT_EQ(log->Texts(engine::LogLevel::Warning).size(), 1u);
    EXPECT_TRUE(
        log->Contains("FullBodyBipedIK on 'Holder' finds none of the limb bones under 'Holder'",
                      engine::LogLevel::Warning));
    EXPECT_EQ(other.Bone(HB::LeftHand), nullptr);

    // The earlier failure must not be final: setting a root later makes the component search again
    // and find this rig's bones.
    other.root = &character.transform();
    Step();
    EXPECT_EQ(other.Bone(HB::LeftHand), &Bone(HB::LeftHand));
    EXPECT_TRUE(Near(At(HB::LeftHand), Vec3(-0.45f, 1.2f, 0.3f), kMillimetre));
}

}  // namespace
