#pragma once

#include "engine/animation/Animator.h"
#include "engine/core/Behaviour.h"
#include "engine/core/Transform.h"
#include "engine/navigation/NavMeshAgent.h"
#include "game/character/CharacterController.h"

namespace game {

/// Walks a humanoid with the player's own locomotion after a target over the navigation mesh.
/// A navigation agent on this object or a child only plans: every physics step it is pinned to
/// the character and its desired velocity goes to CharacterController::Move, so the character
/// walks, turns, animates and keeps to the ground exactly as the player does. The target is the
/// game manager's player as soon as there is one; event lists can change it.
class AIController final : public engine::Behaviour {
public:
    /// What to walk to; empty: stand still.
    engine::Ref<engine::Transform> target;
    /// Distance from the target at which the character counts as arrived.
    float StoppingDistance = 2.0f;

    /// Moved further than this from the character by the physics, the agent is warped back
    /// (its path re-planned); closer, it is only put back.
    static constexpr float kWarpDistance = 0.5f;

    void Start() override;
    /// Pins the agent to the character and hands its desired velocity to the locomotion.
    void FixedUpdate() override;

    void SetTarget(engine::Transform* newTarget);
    /// Targets the game manager's player.
    void SetTargetPlayer();
    /// True when the agent has arrived: no path pending, within its stopping distance, no path
    /// or no desired velocity left, and a complete path.
    bool ReachDestination() const;
    /// The horizontal unit direction of a heading in degrees; without `angleIsGlobal`, the
    /// heading is taken from this object's own.
    engine::Vec3 DirFromAngel(float angleInDegrees, bool angleIsGlobal) const;

    engine::NavMeshAgent* agent() const { return agent_.Get(); }
    CharacterController* character() const { return character_.Get(); }
    engine::Animator* m_Animator() const { return animator_.Get(); }

private:
    engine::Routine FindPlayer();
    void Movement();

    engine::Ref<engine::NavMeshAgent> agent_;
    engine::Ref<CharacterController> character_;
    engine::Ref<engine::Animator> animator_;
};

}  // namespace game
