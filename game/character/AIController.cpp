/*
 * Steers a character by feeding a navigation agent's plan into the character's own locomotion.
 * Start collects the parts and launches a coroutine that waits for the player; from then on each
 * physics step first brings the agent back to the character and then asks it for a velocity. The
 * target reference links the two halves: the coroutine and the setters write it, Movement reads
 * it.
 */
#include "game/character/AIController.h"

#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/TypeRegistry.h"
#include "game/core/GameManager.h"

namespace game {

void AIController::Start() {
    agent_ = gameObject().GetComponentInChildren<engine::NavMeshAgent>(true);
    character_ = GetComponent<CharacterController>();
    if (engine::NavMeshAgent* navAgent = agent_.Get()) {
        navAgent->SetEnabled(true);
        navAgent->transform().SetParent(&transform());
        // The agent moves its own object, which is pinned back to the character every step; the
        // character turns by its locomotion alone.
        navAgent->updateRotation = false;
        navAgent->updatePosition = true;
    }
    animator_ = GetComponent<engine::Animator>();
    StartRoutine(FindPlayer());
}

engine::Routine AIController::FindPlayer() {
    // Overrides a target set before a game manager (with its player) exists.
    for (;;) {
        if (const GameManager* manager = GameManager::Instance();
            manager != nullptr && manager->Player) {
            target = &manager->Player->transform();
            // The search ends with the first player found, so a target set later stays in place.
            co_return;
        }
        co_await engine::NextFrame();
    }
}

void AIController::FixedUpdate() {
    engine::NavMeshAgent* navAgent = agent_.Get();
    if (navAgent != nullptr) {
        const engine::Vec3 position = transform().position();
        // Has to come before Movement, so that the agent plans from where the character really
        // stands. A gap of 0.6 warps the agent, one of 0.3 just resets its position.
        if (engine::Distance(position, navAgent->transform().position()) > kWarpDistance) {
            navAgent->Warp(position);
        } else {
            navAgent->transform().SetPosition(position);
        }
    }
    Movement();
}

void AIController::Movement() {
    CharacterController* locomotion = character_.Get();
    if (locomotion == nullptr) {
        return;
    }
    engine::NavMeshAgent* navAgent = agent_.Get();
    if (!target || navAgent == nullptr) {
        // Move is still called with no input, so that ground probing and the animator keep running
        // while the character stands.
        locomotion->Move(engine::Vec3(0.0f), false);
        return;
    }
    navAgent->isStopped = false;
    // Renewed every step because the target may be moving.
    navAgent->SetDestination(target->position());
    // Must be set before ReachDestination below, which compares the remaining distance with it.
    navAgent->stoppingDistance = StoppingDistance;
    // Move caps the length at 1, so a desired velocity of 3.5 counts as full input, while one of
    // 0.5 stays half input.
    locomotion->Move(ReachDestination() ? engine::Vec3(0.0f) : navAgent->desiredVelocity(), false);
}

void AIController::SetTarget(engine::Transform* newTarget) {
    target = newTarget;
}

void AIController::SetTargetPlayer() {
    // Needs a game manager with a player; neither is checked here, unlike in FindPlayer.
    target = &GameManager::Instance()->Player->transform();
}

bool AIController::ReachDestination() const {
    const engine::NavMeshAgent* navAgent = agent_.Get();
    if (navAgent == nullptr) {
        return false;
    }
    // A pending path is ruled out first, as the remaining distance does not yet describe the new
    // destination.
    return !navAgent->pathPending() &&
           navAgent->remainingDistance() <= navAgent->stoppingDistance &&
           (!navAgent->hasPath() || navAgent->desiredVelocity() == engine::Vec3(0.0f)) &&
           navAgent->pathStatus() == engine::NavMeshPathStatus::PathComplete;
}

engine::Vec3 AIController::DirFromAngel(float angleInDegrees, bool angleIsGlobal) const {
    if (!angleIsGlobal) {
        angleInDegrees += transform().eulerAngles().y;
    }
    // Heading 0 points along +z and 90 along +x, hence sine for x and cosine for z. A relative 90
    // on an object facing 30 becomes 120 and gives about (0.87, 0, -0.5).
    const float radians = angleInDegrees * 0.017453292f;
    return {std::sin(radians), 0.0f, std::cos(radians)};
}

namespace {
const bool kRegistered = engine::RegisterType<AIController, engine::Behaviour>(
    "AIController", [](engine::TypeBuilder<AIController>& t) {
        t.Field("target", &AIController::target)
            .Field("StoppingDistance", &AIController::StoppingDistance);
        t.Method("SetTarget", &AIController::SetTarget)
            .Method("SetTargetPlayer", &AIController::SetTargetPlayer);
    });
}  // namespace

}  // namespace game
