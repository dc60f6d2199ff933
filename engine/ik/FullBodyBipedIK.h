#pragma once

#include <array>
#include <string>

#include "engine/animation/HumanoidRig.h"
#include "engine/core/Behaviour.h"
#include "engine/ik/AnimatedPose.h"

namespace engine {

/// One goal of a limb of a FullBodyBipedIK: where its end bone (hand, foot) should be and how it
/// should be turned, and how strongly. Set from code at any time before the IK runs.
struct IKEffector {
    /// The goal transform. While it lives, each solve copies its world position and rotation
    /// into `position` and `rotation`; empty (never set, or destroyed) leaves them as they are.
    Ref<Transform> target;
    /// How far the end bone moves from its animated position towards the goal: 0 leaves the
    /// animated pose, 1 reaches the goal. Values outside [0, 1] act as the nearest end.
    float positionWeight = 0.0f;
    /// How far the end bone turns from its rotation on the solved limb to the goal rotation,
    /// read like positionWeight.
    float rotationWeight = 0.0f;
    /// The goal in world space, when there is no target.
    Vec3 position{0.0f};
    Quat rotation = kQuatIdentity;
};

/// Full-body IK of a humanoid: moves the hands and feet onto goals by bending the arms and legs.
///
/// Put it on the character root. The bones are those of the humanoid avatar under `root` (or
/// under this object when `root` is empty). Each limb is a two-bone chain (upper arm, lower arm,
/// hand; upper leg, lower leg, foot) solved analytically; the elbows and knees keep the side the
/// animation bends them to, and a straight limb bends elbows down and back, knees forward. A goal
/// out of reach stretches the limb straight towards it.
///
/// When it runs: once per frame in FramePhase::AfterLateUpdate (see IKSystem), so after the
/// animator has posed the bones and after LateUpdate code has moved the targets. Every solve
/// starts from the animated pose (see AnimatedPose), so solving does not accumulate across
/// frames; between solves the bones keep the solved pose. Disabling the component puts the
/// animated pose back.
class FullBodyBipedIK final : public Behaviour {
public:
    /// The object whose avatar paths lead to the bones; empty: this object.
    Ref<Transform> root;

    IKEffector leftHandEffector;
    IKEffector rightHandEffector;
    IKEffector leftFootEffector;
    IKEffector rightFootEffector;

    /// The transform the bones are found under: `root`, or this object's.
    Transform& Root() const;
    /// A bone of a limb (upper arms or legs, lower arms or legs, hands, feet) as last found, or
    /// nullptr when it is missing or the IK has not run yet.
    Transform* Bone(HumanBodyBones bone) const;

    void OnEnable() override;
    void OnDisable() override;

private:
    friend class IKSystem;

    struct Limb {
        HumanBodyBones upper;
        HumanBodyBones mid;
        HumanBodyBones end;
        IKEffector FullBodyBipedIK::*effector;
        Vec3 bendDirection;  // in the root's frame, for a straight limb
        std::array<Ref<Transform>, 3> bones;
    };

    /// Finds the bones when needed and puts back the animated pose; called before any IK
    /// component of the frame reads or changes bones.
    void BeginFrame();
    /// Solves every limb whose bones were found.
    void Solve();

    void FindBones();
    void SolveLimb(Limb& limb);

    std::array<Limb, 4> limbs_{{
        {HumanBodyBones::LeftUpperArm,
         HumanBodyBones::LeftLowerArm,
         HumanBodyBones::LeftHand,
         &FullBodyBipedIK::leftHandEffector,
         {0.0f, -1.0f, -1.0f},
         {}},
        {HumanBodyBones::RightUpperArm,
         HumanBodyBones::RightLowerArm,
         HumanBodyBones::RightHand,
         &FullBodyBipedIK::rightHandEffector,
         {0.0f, -1.0f, -1.0f},
         {}},
        {HumanBodyBones::LeftUpperLeg,
         HumanBodyBones::LeftLowerLeg,
         HumanBodyBones::LeftFoot,
         &FullBodyBipedIK::leftFootEffector,
         {0.0f, 0.0f, 1.0f},
         {}},
        {HumanBodyBones::RightUpperLeg,
         HumanBodyBones::RightLowerLeg,
         HumanBodyBones::RightFoot,
         &FullBodyBipedIK::rightFootEffector,
         {0.0f, 0.0f, 1.0f},
         {}},
    }};
    Ref<Transform> boundRoot_;
    bool bound_ = false;
    bool reportedMissing_ = false;
    AnimatedPose pose_;
};

}  // namespace engine
