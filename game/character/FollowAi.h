#pragma once

#include "engine/animation/Animator.h"
#include "engine/core/Behaviour.h"
#include "engine/core/Transform.h"
#include "engine/navigation/NavMeshAgent.h"

namespace game {

/// A light follower (a pet): the navigation agent on its object walks it after Target, the
/// animator's bool "Walk" says whether it is more than 2 units away, and it halts while the
/// player stands inside its trigger volume, going on at 0.75 once the player has left.
class FollowAi final : public engine::Behaviour {
public:
    /// What to follow; without it the follower stands.
    engine::Ref<engine::Transform> Target;
    engine::Ref<engine::NavMeshAgent> agent;
    engine::Ref<engine::Animator> anim;

    /// Distance to Target above which "Walk" is true.
    static constexpr float kWalkDistance = 2.0f;
    /// The agent's speed once the player has left the volume.
    static constexpr float kFollowSpeed = 0.75f;

    void Start() override;
    /// Sends the agent to Target and sets "Walk".
    void Update() override;
    /// A collider tagged "Player" coming in halts the agent.
    void OnTriggerEnter(engine::Collider& other) override;
    /// A collider tagged "Player" leaving sets the agent's speed to kFollowSpeed.
    void OnTriggerExit(engine::Collider& other) override;
};

}  // namespace game
