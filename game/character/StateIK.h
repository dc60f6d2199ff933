#pragma once

#include "engine/core/Behaviour.h"
#include "engine/core/Transform.h"
#include "engine/ik/FullBodyBipedIK.h"
#include "engine/ik/HandPoser.h"

namespace game {

/// Switches a humanoid's hand IK on and off for one action: points the hand effectors at the
/// action's hand targets, drives their weights, switches the finger posers and the prop follower
/// on the same object.
class StateIK final : public engine::Behaviour {
public:
    /// When false, IK follows the component's enabled state.
    bool Manual = true;
    /// Take Body from the player when it is empty.
    bool IsPlayer = false;
    engine::Ref<engine::FullBodyBipedIK> Body;
    bool EffectPostion = true;
    bool EffectRotation = false;
    /// Hand targets; an empty one leaves that hand alone.
    engine::Ref<engine::Transform> RightHand;
    engine::Ref<engine::Transform> LeftHand;
    engine::Ref<engine::HandPoser> RightHandPoser;
    engine::Ref<engine::HandPoser> LeftHandPoser;
    engine::Ref<engine::Transform> RightHandPoseTransfrom;
    engine::Ref<engine::Transform> LeftHandPoseTransForm;

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;

    /// IK of the action on (weights 1) or off (weights 0; the targets stay set).
    void SetIk(bool status);
    /// IK off, and the object back where it was made.
    void Reset();

private:
    static void Effect(engine::IKEffector& effector, engine::Transform& target, float w,
                       bool position, bool rotation);
    static void Pose(engine::HandPoser* poser, engine::Transform* source, bool status);
    /// Starts or stops the prop follower of this object, when it has one.
    void StartLerp(bool status);

    engine::Ref<engine::Component> m_lerp;
    engine::Vec3 DefaultPos{0.0f};
    engine::Quat DefaultRot = engine::kQuatIdentity;
};

}  // namespace game
