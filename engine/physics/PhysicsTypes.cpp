// Registers the physics components with the type registry, under the names scene files use.
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/MeshCollider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"
#include "engine/scene/TypeRegistry.h"

namespace engine {
namespace {

// Runs once during static initialisation; the bool exists only to give the registrations an
// initialiser to run in. Collider comes before the four shape types that name it as their base.
const bool kPhysicsTypes = [] {
    RegisterType<Rigidbody, Component>("Rigidbody", [](TypeBuilder<Rigidbody>& t) {
        // Each field pairs a string with a member pointer, so renaming the member leaves the
        // registered name as it was, while editing the string changes it.
        t.Field("mass", &Rigidbody::mass)
            .Field("drag", &Rigidbody::drag)
            .Field("angularDrag", &Rigidbody::angularDrag)
            .Field("useGravity", &Rigidbody::useGravity)
            .Field("isKinematic", &Rigidbody::isKinematic)
            .Field("constraints", &Rigidbody::constraints);
    });
    // isTrigger is listed on the base alone; the shapes below name Collider as their base and list
    // just their own fields.
    RegisterType<Collider, Behaviour>(
        "Collider", [](TypeBuilder<Collider>& t) { t.Field("isTrigger", &Collider::isTrigger); });
    RegisterType<BoxCollider, Collider>("BoxCollider", [](TypeBuilder<BoxCollider>& t) {
        t.Field("center", &BoxCollider::center).Field("size", &BoxCollider::size);
    });
    RegisterType<SphereCollider, Collider>("SphereCollider", [](TypeBuilder<SphereCollider>& t) {
        t.Field("center", &SphereCollider::center).Field("radius", &SphereCollider::radius);
    });
    RegisterType<CapsuleCollider, Collider>("CapsuleCollider", [](TypeBuilder<CapsuleCollider>& t) {
        t.Field("center", &CapsuleCollider::center)
            .Field("radius", &CapsuleCollider::radius)
            .Field("height", &CapsuleCollider::height)
            .Field("direction", &CapsuleCollider::direction);
    });
    RegisterType<MeshCollider, Collider>("MeshCollider", [](TypeBuilder<MeshCollider>& t) {
        // The vertices and triangles are not registered as fields: they are private and enter
        // through SetMesh, which checks the indices and raises the revision.
        t.Field("convex", &MeshCollider::convex);
    });
    return true;
}();

}  // namespace
}  // namespace engine
