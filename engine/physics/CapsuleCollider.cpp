/*
 * Registers CapsuleCollider under its base Collider during static initialisation, with the four
 * fields its Shape() copies; isTrigger is left to the base's registration.
 */
#include "engine/physics/CapsuleCollider.h"

#include "engine/core/TypeRegistry.h"

namespace engine {

namespace {

const bool kRegistered =
    RegisterType<CapsuleCollider, Collider>("CapsuleCollider", [](TypeBuilder<CapsuleCollider>& t) {
        t.Field("center", &CapsuleCollider::center)
            .Field("radius", &CapsuleCollider::radius)
            .Field("height", &CapsuleCollider::height)
            .Field("direction", &CapsuleCollider::direction);
    });

}  // namespace

}  // namespace engine
