#pragma once

#include "engine/animation/Animator.h"
#include "engine/core/Behaviour.h"
#include "engine/ik/GrounderFBBIK.h"
#include "engine/physics/LayerMask.h"
#include "engine/physics/Rigidbody.h"
#include "game/camera/ICameraTarget.h"
#include "game/character/Grounder.h"
#include "game/character/MinMax.h"

namespace game {

/// Moves one humanoid: a dynamic body with frozen rotations and a capsule, animated by the
/// animator on the same object. Once per frame a caller hands it a world-space move (its length
/// the speed fraction) and a jump request; it probes the ground, turns, tests for an obstacle
/// ahead, drives the animator's locomotion parameters, leans the model, and sets the body's
/// horizontal velocity when the animator reports its root motion.
class CharacterController final : public engine::Behaviour, public ICameraTarget {
public:
    /// Animator on the visible model (a child); leaned into the move, followed by the camera.
    engine::Ref<engine::Animator> m_Character;
    /// Move by the animation's root motion on the ground, or by the fixed speeds below.
    bool UseRootMotion = true;
    float m_WalkMovementSpeed = 2.0f;
    MinMax m_RunMovementSpeed{2.0f, 5.0f};
    /// Degrees per second per radian of turn, at full and at zero forward amount.
    float m_MovingTurnSpeed = 360.0f;
    float m_StationaryTurnSpeed = 180.0f;
    float m_JumpPower = 12.0f;
    float m_AirMovementSpeed = 5.0f;
    /// Damping time of "Run", seconds.
    float m_RunDampThreshold = 0.5f;
    float m_MoveSpeedMultiplier = 1.0f;
    float m_AnimSpeedMultiplier = 1.0f;
    /// Degrees at full input.
    float m_LeanAngle = 10.0f;
    engine::LayerMask ForwardMask;
    float ForwarCastHeight = 0.0f;
    float ForwarCastDistance = 0.0f;
    /// Without it the component does nothing.
    engine::Ref<Grounder> m_Grounder;
    float m_GravityMultiplier = 2.0f;
    float m_GroundCheckDistance = 0.2f;
    float m_GroundCheckDistanceOffset = 0.1f;
    engine::LayerMask GroundMask;

    void Start() override;
    /// The one operation: once per frame (or fixed step, for followers).
    void Move(engine::Vec3 move, bool jump);
    /// While airborne (as the latest Move found), adds the extra gravity that makes the total
    /// m_GravityMultiplier times the world's.
    void FixedUpdate() override;
    /// Sets the body's velocity from the root motion or the fixed speeds.
    void OnAnimatorMove() override;

    bool isGrounded() const { return m_IsGrounded; }
    float forwardAmount() const { return m_ForwardAmount; }
    float turnAmount() const { return m_TurnAmount; }
    bool canMoveForward() const { return CanMoveForward; }

    /// m_Character, which the camera rig follows.
    engine::Animator* VisibleModel() const override { return m_Character.Get(); }

private:
    void HandleGroundedMovement(bool jump);
    void HandleAirborneMovement();
    bool ForwardProbe() const;
    void Leaning(engine::Vec3 move);
    void UpdateAnimator(engine::Vec3 move);

    engine::Ref<engine::Rigidbody> m_Rigidbody;
    engine::Ref<engine::Animator> m_Animator;
    bool m_IsGrounded = false;
    float m_TurnAmount = 0.0f;
    float m_ForwardAmount = 0.0f;
    float m_RunAmount = 0.0f;
    float m_OrigGroundCheckDistance = 0.0f;
    float m_OrigGroundCheckOffsetDistance = 0.0f;
    float m_AngleDiff = 0.0f;
    engine::Ref<engine::Transform> m_Transform;
    engine::Vec3 m_MoveDirection{0.0f};
    engine::Ref<engine::GrounderFBBIK> m_GrounderIK;
    bool m_Jumping = false;
    bool CanMoveForward = true;
    bool Interacting = false;
};

}  // namespace game
