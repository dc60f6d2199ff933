// Registers the physics components with the type registry.
#include "engine/physics/Rigidbody.h"
#include "engine/scene/TypeRegistry.h"

namespace engine {
namespace {

const bool kPhysicsTypes = [] {
    RegisterType<Rigidbody, Component>("Rigidbody", [](TypeBuilder<Rigidbody>& t) {
        t.Field("mass", &Rigidbody::mass)
            .Field("useGravity", &Rigidbody::useGravity)
            .Field("isKinematic", &Rigidbody::isKinematic);
    });
    return true;
}();

}  // namespace
}  // namespace engine
