#pragma once

#include "engine/core/Behaviour.h"
#include "engine/ik/FullBodyBipedIK.h"
#include "engine/ik/GroundProbe.h"
#include "engine/physics/LayerMask.h"

namespace engine {

/// Foot grounding for a FullBodyBipedIK: puts each foot onto the ground below it.
///
/// Each frame it casts a ray straight down past each animated foot, from `maxStep` above the
/// character's root (the ground level of the animation) to `maxStep` below it. Where the ground
/// is found the foot goal is the animated foot raised or lowered by the ground's height relative
/// to the root (at most `maxStep` either way), turned to the slope; where nothing is found it is
/// the animated foot. The foot effectors get that goal, and `weight` as their position and
/// rotation weights. A foot effector with a target follows its target instead.
///
/// When it runs: once per frame in FramePhase::AfterLateUpdate, after the IK has put back the
/// animated pose and before it solves (see IKSystem). While enabled it owns the foot effectors'
/// goals and weights; disabling it sets those weights to 0.
class GrounderFBBIK final : public Behaviour {
public:
    GrounderFBBIK();

    /// The IK whose foot effectors are driven; empty: the FullBodyBipedIK on this object.
    Ref<FullBodyBipedIK> ik;
    /// Master weight, 0 to 1: how far the feet are moved onto the ground.
    float weight = 1.0f;
    /// The highest step up or down that a foot follows, in units.
    float maxStep = 0.5f;
    /// Layers whose colliders count as ground for the default probe.
    LayerMask groundLayers = LayerMask::All();
    /// The ray cast used to find the ground. Empty: a physics ray cast against groundLayers
    /// (trigger volumes ignored).
    GroundProbe groundProbe;

    void OnEnable() override;
    void OnDisable() override;

private:
    friend class IKSystem;

    FullBodyBipedIK* Body() const;
    GroundProbe physicsProbe_;
    void Solve();
    void Ground(FullBodyBipedIK& body, HumanBodyBones foot, IKEffector& effector);
};

}  // namespace engine
