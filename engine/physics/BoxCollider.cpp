/*
 * Registers BoxCollider as a Collider during static initialisation, exposing its centre and size
 * as named fields.
 */
#include "engine/physics/BoxCollider.h"

#include "engine/core/TypeRegistry.h"

namespace engine {

namespace {

const bool kRegistered =
    RegisterType<BoxCollider, Collider>("BoxCollider", [](TypeBuilder<BoxCollider>& t) {
        t.Field("center", &BoxCollider::center).Field("size", &BoxCollider::size);
    });

}  // namespace

}  // namespace engine
