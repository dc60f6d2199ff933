/*
 * Registers SphereCollider as a Collider, with its two scene fields, during static initialisation
 * through the initialiser of kRegistered.
 */
#include "engine/physics/SphereCollider.h"

#include "engine/core/TypeRegistry.h"

namespace engine {

namespace {

const bool kRegistered =
    RegisterType<SphereCollider, Collider>("SphereCollider", [](TypeBuilder<SphereCollider>& t) {
        t.Field("center", &SphereCollider::center).Field("radius", &SphereCollider::radius);
    });

}  // namespace

}  // namespace engine
