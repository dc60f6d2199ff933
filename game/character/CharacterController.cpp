/*
 * Turns a world-space move into ground state, turning, animator parameters and body velocity. Move
 * does most of the work in a fixed order: probe the ground, handle jump or fall, derive the
 * forward and turn amounts, rotate, then lean and animate. The results stay in members that
 * FixedUpdate and OnAnimatorMove read later, so both act on the latest Move. The ground probe
 * distances are state too: jumping and rising shrink them so that the character is not caught by
 * the ground it is leaving.
 */
#include "game/character/CharacterController.h"

#include <cmath>

#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/core/TypeRegistry.h"
#include "engine/physics/Physics.h"

namespace game {
namespace {

using engine::RigidbodyConstraints;

constexpr float kDegreesToRadians = 0.017453292f;

// Degrees from +z towards +x, so +x gives 90; a zero vector gives 0.
float Heading(engine::Vec3 v) {
    return std::atan2(v.x, v.z) / kDegreesToRadians;
}

// Brings an angle into -180 up to but not including 180. For 190 the remainder is 10 and the
// result -170; for -190 the remainder is -10, lifted to 350, and the result 170.
float Wrap180(float degrees) {
    degrees = std::fmod(degrees + 180.0f, 360.0f);
    // fmod keeps the sign of its first operand, so negative remainders need one more turn.
    if (degrees < 0.0f) {
        degrees += 360.0f;
    }
    return degrees - 180.0f;
}

}  // namespace

void CharacterController::Start() {
    m_Animator = GetComponent<engine::Animator>();
    m_Rigidbody = GetComponent<engine::Rigidbody>();
    m_GrounderIK = gameObject().GetComponentInChildren<engine::GrounderFBBIK>(true);
    // World gravity supplies the first share of the fall; FixedUpdate adds only what the
    // multiplier asks beyond it.
    m_Rigidbody->useGravity = true;
    m_Rigidbody->constraints = RigidbodyConstraints::FreezeRotation;
    m_Transform = &transform();
    // The probe distances are rewritten during jumps and falls, so the configured values are kept
    // here to be restored.
    m_OrigGroundCheckDistance = m_GroundCheckDistance;
    m_OrigGroundCheckOffsetDistance = m_GroundCheckDistanceOffset;
    if (!m_Grounder) {
        engine::Log::Error("There is No Grounder Assign To this Object");
    }
}

void CharacterController::Move(engine::Vec3 move, bool jump) {
    if (!m_Grounder) {
        return;
    }
    // The flag was read from the animator at the end of the previous Move, so it takes effect one
    // call late.
    if (Interacting) {
        move = engine::Vec3(0.0f);
    }
    m_MoveDirection = move;
    // Without input the wanted direction is the current facing, which makes the angle difference
    // below zero.
    if (engine::Length(move) == 0.0f) {
        m_MoveDirection = m_Transform->forward();
    }
    // Only longer input is shortened, so partial input keeps its partial speed: (1, 0, 1) becomes
    // about (0.71, 0, 0.71), while a length of 0.5 stays.
    if (engine::Length(move) > 1.0f) {
        move = engine::Normalize(move);
    }
    // In the character's own space z is the forward share and x the sideways share, which
    // everything below relies on.
    move = m_Transform->InverseTransformDirection(move);

    m_IsGrounded = m_Grounder->Grounded(*m_Transform, m_GroundCheckDistance,
                                        m_GroundCheckDistanceOffset, GroundMask);
    if (m_IsGrounded) {
        // On the ground the probe reaches its full distances again, however the character came
        // to land: one that never fell (set down level at the start of a level) would otherwise
        // keep the airborne 1 cm probe and could climb no step or slope.
        m_GroundCheckDistance = m_OrigGroundCheckDistance;
        m_GroundCheckDistanceOffset = m_OrigGroundCheckOffsetDistance;
        HandleGroundedMovement(jump);
    } else {
        HandleAirborneMovement();
    }

    CanMoveForward = ForwardProbe();
    // An obstacle ahead removes the forward part only; the turn still follows the input, so the
    // character can turn away from it.
    m_ForwardAmount = CanMoveForward ? move.z : 0.0f;
    m_RunAmount = engine::Lerp(0.0f, 100.0f, m_ForwardAmount);
    m_TurnAmount = std::atan2(move.x, move.z);

    // Extra turn on top of the animation's; backwards input turns at the stationary rate.
    const float dt = engine::Time::deltaTime();
    const float turnSpeed = engine::Lerp(m_StationaryTurnSpeed, m_MovingTurnSpeed, m_ForwardAmount);
    // Input straight to the right has no forward share and a turn of about 1.57 radians; at the
    // default 180 that is some 283 degrees per second.
    m_Transform->Rotate(m_Transform->up(), m_TurnAmount * turnSpeed * dt);

    // Taken after the rotation, so it is the angle still left to turn. The wrap gives the short
    // way round: 170 minus -170 is 340, which becomes -20.
    m_AngleDiff = Wrap180(Heading(m_MoveDirection) - Heading(m_Transform->forward()));

    Leaning(move);
    UpdateAnimator(move);

    if (engine::GrounderFBBIK* feet = m_GrounderIK.Get()) {
        // At 2 per second the weight takes a quarter of a second between 1 and 0.5.
        feet->weight = engine::MoveTowards(feet->weight, m_IsGrounded ? 1.0f : 0.5f, 2.0f * dt);
    }
    if (m_IsGrounded) {
        // Holding the height on the ground stops gravity from pulling the body down; it must be
        // released in the air or the character could not fall.
        m_Rigidbody->constraints =
            RigidbodyConstraints::FreezeRotation | RigidbodyConstraints::FreezePositionY;
    } else {
        m_Rigidbody->constraints =
            m_Rigidbody->constraints & ~RigidbodyConstraints::FreezePositionY;
    }
}

void CharacterController::HandleGroundedMovement(bool jump) {
    if (!jump || !m_IsGrounded) {
        return;
    }
    m_Animator->CrossFadeInFixedTime("Jump", 0.1f);
    // No ground for the next probes: the character is airborne until it falls again.
    m_GroundCheckDistance = 0.0f;
    m_GroundCheckDistanceOffset = 0.0f;
    // The previous grounded Move froze the height, so it is released before the upward speed is
    // set.
    m_Rigidbody->constraints = m_Rigidbody->constraints & ~RigidbodyConstraints::FreezePositionY;
    const engine::Vec3 v = m_Rigidbody->velocity();
    m_Rigidbody->SetVelocity({v.x, m_JumpPower, v.z});
    // The rest of this Move then takes the airborne branches; otherwise its end would freeze the
    // height again.
    m_IsGrounded = false;
    m_Animator->applyRootMotion = false;
}

void CharacterController::FixedUpdate() {
    // The extra gravity of the airborne state is a continuous force, so it goes in at every
    // physics step: added once per Move, it would act in as many steps as there are frames, and
    // the fall would depend on the frame rate. As an acceleration it is the same for any mass.
    if (!m_Grounder || m_IsGrounded) {
        return;
    }
    // Gravity itself is subtracted because the body already receives it once. With -10 and a
    // multiplier of 2 this adds -10, for a total of -20; a multiplier of 1 adds nothing.
    const engine::Vec3 gravity = engine::Physics::gravity();
    m_Rigidbody->AddForce(gravity * m_GravityMultiplier - gravity, engine::ForceMode::Acceleration);
}

// The ground test has already run in this Move, so the distances chosen here count from the next
// one.
void CharacterController::HandleAirborneMovement() {
    // The probe finds ground again only once the character falls.
    if (m_Rigidbody->velocity().y < 0.0f) {
        m_GroundCheckDistance = m_OrigGroundCheckDistance;
        m_GroundCheckDistanceOffset = m_OrigGroundCheckOffsetDistance;
    } else {
        m_GroundCheckDistance = 0.01f;
        m_GroundCheckDistanceOffset = 0.01f;
    }
}

bool CharacterController::ForwardProbe() const {
    if (ForwarCastDistance <= 0.0f) {
        return true;  // a probe of no length meets nothing
    }
    const engine::Vec3 origin = m_Transform->position() + engine::kUp * ForwarCastHeight;
    return !engine::Physics::Raycast(origin, m_Transform->forward(), ForwarCastDistance,
                                     ForwardMask, engine::QueryTriggerInteraction::Ignore);
}

void CharacterController::Leaning(engine::Vec3 move) {
    engine::Animator* model = m_Character.Get();
    if (!m_IsGrounded || model == nullptr) {
        return;
    }
    // Pitch follows forward input and roll leans into the turn. With the default 10 degrees, a
    // local move of (0.6, 0, 0.8) on a free path gives a pitch of 8 and a roll of -6. A blocked
    // path has a run amount of 0 and so no pitch.
    const engine::Quat target = engine::Euler(
        {move.z * m_LeanAngle * engine::Clamp01(m_RunAmount), 0.0f, -move.x * m_LeanAngle});
    engine::Transform& t = model->transform();
    // Each frame closes part of the remaining angle, a tenth at 0.02 s. The clamp keeps a frame
    // longer than 0.2 s from overshooting.
    t.SetLocalRotation(engine::Slerp(t.localRotation(), target,
                                     engine::Clamp01(engine::Time::deltaTime() * 5.0f)));
}

void CharacterController::UpdateAnimator(engine::Vec3 move) {
    engine::Animator& animator = *m_Animator;
    const float dt = engine::Time::deltaTime();
    // Both flags belong to the animator and are only read here; m_Jumping also steers
    // OnAnimatorMove.
    m_Jumping = animator.GetBool("Jumping");
    Interacting = animator.GetBool("Interacting");
    animator.SetFloat("Walk", m_ForwardAmount > 0.1f ? 1.0f : 0.0f);
    animator.SetFloat("Turn", m_TurnAmount, 0.1f, dt);
    animator.SetFloat("Run", m_ForwardAmount > 0.75f ? m_RunAmount : 3.0f, m_RunDampThreshold, dt);
    animator.SetBool("OnGround", m_IsGrounded);
    animator.SetBool("CanMove", CanMoveForward);
    animator.SetFloat("JumpHeight", m_IsGrounded ? 0.0f : m_Rigidbody->velocity().y, 0.1f, dt);
    animator.SetFloat("JumpForward", m_ForwardAmount, 0.1f, dt);
    // The landing clip depends on forward motion, and the state name test keeps the fade from
    // restarting once that clip is the current state.
    if (m_Jumping && m_IsGrounded && m_ForwardAmount <= 0.1f &&
        animator.GetCurrentStateName(0) != "Land") {
        animator.CrossFadeInFixedTime("Land", 0.1f);
    } else if (m_Jumping && m_IsGrounded && m_ForwardAmount > 0.1f &&
               animator.GetCurrentStateName(0) != "RunLand") {
        animator.CrossFadeInFixedTime("RunLand", 0.1f);
    }
    animator.SetFloat("AngleDeltaRad", m_AngleDiff * kDegreesToRadians);
    // The multiplier applies only while moving on the ground, so idle and airborne clips play at
    // normal speed.
    animator.speed = m_IsGrounded && engine::Length(move) > 0.0f ? m_AnimSpeedMultiplier : 1.0f;
}

void CharacterController::OnAnimatorMove() {
    const float dt = engine::Time::deltaTime();
    engine::Vec3 v(0.0f);
    // A frame of no duration is excluded because the root motion is divided by it.
    if (m_IsGrounded && !m_Jumping && dt > 0.0f) {
        if (UseRootMotion) {
            // Turns the distance of this frame into a speed: 0.05 in 0.02 s is 2.5 per second.
            v = m_Animator->deltaPosition() * m_MoveSpeedMultiplier / dt;
        } else {
            const float speed =
                m_ForwardAmount < 0.75f
                    ? m_WalkMovementSpeed
                    : engine::Lerp(m_RunMovementSpeed.Min(), m_RunMovementSpeed.Max(), m_RunAmount);
            v = m_Transform->forward() * m_ForwardAmount * speed;
        }
    } else {
        v = m_Transform->forward() * m_AirMovementSpeed * m_ForwardAmount;
    }
    // The vertical speed is kept, so jumps and gravity are not cancelled.
    m_Rigidbody->SetVelocity({v.x, m_Rigidbody->velocity().y, v.z});
}

namespace {
// Limits for the run speed field registered below, in the same type as the field's own pair of
// speeds.
constexpr MinMaxSliderAttribute kRunSpeedSlider{2.0f, 10.0f};

const bool kRegistered = engine::RegisterType<CharacterController, engine::Behaviour>(
    "CharacterController", [](engine::TypeBuilder<CharacterController>& t) {
        using C = CharacterController;
        t.Field("m_Character", &C::m_Character)
            .Field("UseRootMotion", &C::UseRootMotion)
            .Field("m_WalkMovementSpeed", &C::m_WalkMovementSpeed)
            .Field("m_RunMovementSpeed", &C::m_RunMovementSpeed)
            .Range(kRunSpeedSlider.Min, kRunSpeedSlider.Max)
            .Field("m_MovingTurnSpeed", &C::m_MovingTurnSpeed)
            .Field("m_StationaryTurnSpeed", &C::m_StationaryTurnSpeed)
            .Field("m_JumpPower", &C::m_JumpPower)
            .Field("m_AirMovementSpeed", &C::m_AirMovementSpeed)
            .Field("m_RunDampThreshold", &C::m_RunDampThreshold)
            .Range(0.1f, 2.0f)
            .Field("m_MoveSpeedMultiplier", &C::m_MoveSpeedMultiplier)
            .Field("m_AnimSpeedMultiplier", &C::m_AnimSpeedMultiplier)
            .Field("m_LeanAngle", &C::m_LeanAngle)
            .Range(0.0f, 15.0f)
            .Field("ForwardMask", &C::ForwardMask)
            .Field("ForwarCastHeight", &C::ForwarCastHeight)
            .Field("ForwarCastDistance", &C::ForwarCastDistance)
            .Field("m_Grounder", &C::m_Grounder)
            .Field("m_GravityMultiplier", &C::m_GravityMultiplier)
            .Range(1.0f, 4.0f)
            .Field("m_GroundCheckDistance", &C::m_GroundCheckDistance)
            .Field("m_GroundCheckDistanceOffset", &C::m_GroundCheckDistanceOffset)
            .Field("GroundMask", &C::GroundMask);
    });
}  // namespace

}  // namespace game
