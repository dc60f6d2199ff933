/*
 * Feeds Target's position to the navigation agent every frame and mirrors the remaining distance
 * into the animator, while the trigger callbacks change only the agent's speed. Start must have
 * found the agent; the animator is optional.
 */
#include "game/character/FollowAi.h"

#include "engine/core/GameObject.h"
#include "engine/core/TypeRegistry.h"
#include "engine/physics/Collider.h"

namespace game {

void FollowAi::Start() {
    agent = GetComponent<engine::NavMeshAgent>();
    anim = GetComponent<engine::Animator>();
}

void FollowAi::Update() {
    if (!Target || !agent) {
        return;
    }
    const engine::Vec3 target = Target->position();
    agent->SetDestination(target);
    if (engine::Animator* animator = anim.Get()) {
        // Straight-line distance, not path length: 2.5 units sets the bool, exactly 2 clears it.
        animator->SetBool("Walk", engine::Distance(transform().position(), target) > kWalkDistance);
    }
}

void FollowAi::OnTriggerEnter(engine::Collider& other) {
    if (other.CompareTag("Player") && agent) {
        // Update keeps renewing the destination, so the halt is made through the speed.
        agent->speed = 0.0f;
    }
}

void FollowAi::OnTriggerExit(engine::Collider& other) {
    if (other.CompareTag("Player") && agent) {
        agent->speed = kFollowSpeed;
    }
}

namespace {
const bool kRegistered = engine::RegisterType<FollowAi, engine::Behaviour>(
    "FollowAi", [](engine::TypeBuilder<FollowAi>& t) {
        t.Field("Target", &FollowAi::Target)
            .Field("agent", &FollowAi::agent)
            .Field("anim", &FollowAi::anim);
    });
}  // namespace

}  // namespace game
