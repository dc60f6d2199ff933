/*
 * Ties a collider's enabled time to its registration with the world's PhysicsWorld, and answers
 * queries about its body and bounds from that registration where it can.
 */
#include "engine/physics/Collider.h"

#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/core/TypeRegistry.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/internal/Simulation.h"

namespace engine {

bool Bounds::Contains(Vec3 point) const {
    // Faces count as inside: with center 0 and extents 1, x = 1 passes and x = 1.5 fails. A
    // negative extent contains nothing.
    const Vec3 d = glm::abs(point - center);
    return d.x <= extents.x && d.y <= extents.y && d.z <= extents.z;
}

Rigidbody* Collider::attachedRigidbody() const {
    // A fresh proxy's body is not used; the search up the hierarchy answers instead, as it does
    // without a proxy.
    if (proxy_ != nullptr && !proxy_->fresh) {
        return proxy_->body != nullptr ? proxy_->body->body : nullptr;
    }
    return gameObject().GetComponentInParent<Rigidbody>();
}

Bounds Collider::bounds() const {
    if (proxy_ == nullptr) {
        return {};
    }
    return gameObject().scene().World().System<PhysicsWorld>().BoundsOf(*this);
}

void Collider::OnEnable() {
    gameObject().scene().World().System<PhysicsWorld>().Register(*this);
}

void Collider::OnDisable() {
    // The lookup can give null, and then there is nothing to unregister from.
    if (auto* physics = gameObject().scene().World().FindSystem<PhysicsWorld>()) {
        physics->Unregister(*this);
    }
}

namespace {

const bool kRegistered = RegisterType<Collider, Behaviour>(
    "Collider", [](TypeBuilder<Collider>& t) { t.Field("isTrigger", &Collider::isTrigger); });

}  // namespace

}  // namespace engine
