/*
 * Hands what callers ask of an agent to the NavMeshSystem that keeps its path. Register sets
 * system_ and Unregister clears it, so the pointer doubles as the enabled flag: while it is null,
 * nothing is planned and queries report no path.
 */
#include "engine/navigation/NavMeshAgent.h"

#include "engine/core/TypeRegistry.h"
#include "engine/navigation/NavMeshSystem.h"

namespace engine {

void NavMeshAgent::OnEnable() {
    // Register takes the object's present position as the agent's and tries to place it on the
    // mesh at once.
    gameObject().scene().World().System<NavMeshSystem>().Register(*this);
}

void NavMeshAgent::OnDisable() {
    if (system_ != nullptr) {
        system_->Unregister(*this);
    }
}

bool NavMeshAgent::SetDestination(Vec3 target) {
    // Kept even while disabled, so destination() reports it, but enabling later does not walk
    // there: Register starts from a fresh record that wants no path.
    destination_ = target;
    return system_ != nullptr && system_->SetDestination(*this, target);
}

bool NavMeshAgent::Warp(Vec3 position) {
    // With no mesh to snap to, the object goes to exactly `position`, whatever updatePosition
    // says.
    if (system_ == nullptr) {
        position_ = position;
        transform().SetPosition(position);
        return false;
    }
    return system_->Warp(*this, position);
}

void NavMeshAgent::ResetPath() {
    if (system_ != nullptr) {
        system_->ResetPath(*this);
    }
}

bool NavMeshAgent::pathPending() const {
    return system_ != nullptr && system_->PathPending(*this);
}

bool NavMeshAgent::hasPath() const {
    return system_ != nullptr && system_->HasPath(*this);
}

NavMeshPathStatus NavMeshAgent::pathStatus() const {
    return system_ != nullptr ? system_->PathStatus(*this) : NavMeshPathStatus::PathInvalid;
}

float NavMeshAgent::remainingDistance() const {
    return system_ != nullptr ? system_->RemainingDistance(*this) : 0.0f;
}

bool NavMeshAgent::isOnNavMesh() const {
    return system_ != nullptr && system_->IsOnNavMesh(*this);
}

namespace {
const bool kRegistered =
    RegisterType<NavMeshAgent, Behaviour>("NavMeshAgent", [](TypeBuilder<NavMeshAgent>& t) {
        t.Field("speed", &NavMeshAgent::speed)
            .Field("angularSpeed", &NavMeshAgent::angularSpeed)
            .Field("acceleration", &NavMeshAgent::acceleration)
            .Field("stoppingDistance", &NavMeshAgent::stoppingDistance)
            .Field("radius", &NavMeshAgent::radius)
            .Field("height", &NavMeshAgent::height)
            .Field("isStopped", &NavMeshAgent::isStopped)
            .Field("updatePosition", &NavMeshAgent::updatePosition)
            .Field("updateRotation", &NavMeshAgent::updateRotation)
            .Field("areaMask", &NavMeshAgent::areaMask)
            .Method("ResetPath", &NavMeshAgent::ResetPath);
    });
}  // namespace

}  // namespace engine
