#pragma once

#include "engine/animation/Animator.h"
#include "engine/animation/HumanoidRig.h"
#include "engine/core/Transform.h"
#include "game/core/HubMember.h"

namespace game {

/// Makes its object, typically a prop with the hand targets of an action, follow a bone of a
/// humanoid: once StartLerp(true) runs it is pulled onto the bone, at a rate that ramps up over
/// the first second until it sits rigidly there, turned as the humanoid is. With MakeChild it is
/// also re-parented under the humanoid while following.
class TransformPositionLerp final : public TickingBehaviour<TransformPositionLerp> {
public:
    /// Use the player's animator when m_Animator is empty.
    bool IsPlayer = false;
    /// Re-parent this object under the humanoid while following.
    bool MakeChild = false;
    engine::Ref<engine::Animator> m_Animator;
    engine::HumanBodyBones BoneToFollow = engine::HumanBodyBones::Hips;
    /// Offset from the bone, turned by this object's own rotation.
    engine::Vec3 PositionOffset{0.0f};
    /// Euler degrees, applied in the humanoid's frame on top of its rotation.
    engine::Vec3 RotationOffset{0.0f};

    /// Following state: on, seconds since it started, the follow rate now.
    bool LerpPosition = false;
    float PositionLerpTimer = 0.0f;
    float speed = 0.0f;
    /// The parent to go back under when following stops; empty for the scene root.
    engine::Ref<engine::Transform> currentParent;

    /// Starts (true) or stops (false) following.
    void StartLerp(bool value);
    void TickUpdate();

private:
    /// Whether StartLerp(true) moved the object under the humanoid, so that stopping takes it
    /// back (to the scene root when it had no parent).
    bool reparented_ = false;
};

}  // namespace game
