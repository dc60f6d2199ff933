/*
 * Ties a body to the physics world while it is enabled and gathers what code asks of it between
 * steps. AddForce only sums into force_ and impulse_, and SetCenterOfMass marks the proxy for a
 * rebuild; neither moves anything itself.
 */
#include "engine/physics/Rigidbody.h"

#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/core/TypeRegistry.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/internal/Simulation.h"

namespace engine {

void Rigidbody::OnEnable() {
    gameObject().scene().World().System<PhysicsWorld>().Register(*this);
}

void Rigidbody::OnDisable() {
    // The physics system may already be gone when the world is ending, so it is looked up and
    // tested for null.
    if (auto* physics = gameObject().scene().World().FindSystem<PhysicsWorld>()) {
        physics->Unregister(*this);
    }
}

void Rigidbody::AddForce(Vec3 force, ForceMode mode) {
    if (proxy_ == nullptr || isKinematic) {
        return;
    }
    switch (mode) {
        case ForceMode::Force:
            force_ += force;
            break;
        case ForceMode::Acceleration:
            // Converted to newtons with the mass at the time of the call: 3 m/s² on 2 kg adds 6.
            force_ += force * mass;
            break;
        case ForceMode::Impulse:
            impulse_ += force;
            break;
        case ForceMode::VelocityChange:
            impulse_ += force * mass;
            break;
    }
}

void Rigidbody::SetCenterOfMass(Vec3 local) {
    centerOfMass_ = local;
    centerOfMassSet_ = true;
    // Without a proxy there is nothing to mark, and a new one starts out dirty.
    if (proxy_ != nullptr) {
        proxy_->dirty = true;
    }
}

Vec3 Rigidbody::worldCenterOfMass() const {
    return transform().TransformPoint(centerOfMass_);
}

namespace {

const bool kRegistered =
    RegisterType<Rigidbody, Component>("Rigidbody", [](TypeBuilder<Rigidbody>& t) {
        t.Field("mass", &Rigidbody::mass)
            .Field("drag", &Rigidbody::drag)
            .Field("angularDrag", &Rigidbody::angularDrag)
            .Field("useGravity", &Rigidbody::useGravity)
            .Field("isKinematic", &Rigidbody::isKinematic)
            .Field("constraints", &Rigidbody::constraints);
    });

}  // namespace

}  // namespace engine
