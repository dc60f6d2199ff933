/*
 * Adds or strips the colliders of a whole object tree in one call, then destroys the component
 * that did it. Both operations first gather the components they need by walking the hierarchy and
 * only then change the objects, so the walk never runs over a tree that is being altered.
 */
#include "game/props/GenerateColliders.h"

#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/core/TypeRegistry.h"
#include "engine/core/World.h"
#include "engine/physics/Collider.h"
#include "engine/render/MeshBake.h"
#include "engine/render/MeshRenderer.h"

namespace game {
namespace {

/// The components of type T on `object` and every object below it, inactive ones included,
/// depth first in hierarchy order.
template <class T>
void CollectInTree(const engine::GameObject& object, std::vector<T*>& out) {
    for (T* component : object.GetComponents<T>()) {
        out.push_back(component);
    }
    for (const engine::Transform* child : object.transform().children()) {
        CollectInTree(child->gameObject(), out);
    }
}

}  // namespace

void GenerateColliders::GanerateColliders() {
    std::vector<engine::MeshRenderer*> renderers;
    CollectInTree(gameObject(), renderers);
    for (engine::MeshRenderer* renderer : renderers) {
        engine::GameObject& object = renderer->gameObject();
        // A collider of whatever kind counts, so one placed by hand is kept and gets no mesh
        // collider beside it.
        if (object.GetComponent<engine::Collider>() != nullptr) {
            continue;
        }
        engine::AddMeshCollider(*renderer);
        engine::Log::Info("Add MeshCollider To Object Named " + object.name());
    }
    // Passes the component and not its object, so the object stays with its new colliders.
    gameObject().scene().World().Destroy(*this);
}

// Takes every collider in the tree, including those GanerateColliders did not add, because nothing
// records which ones it made.
void GenerateColliders::RemoveColliders() {
    std::vector<engine::Collider*> colliders;
    CollectInTree(gameObject(), colliders);
    engine::World& world = gameObject().scene().World();
    for (engine::Collider* collider : colliders) {
        world.Destroy(*collider);
    }
    world.Destroy(*this);
}

namespace {
const bool kRegistered = engine::RegisterType<GenerateColliders, engine::Behaviour>(
    "GenerateColliders", [](engine::TypeBuilder<GenerateColliders>& t) {
        t.Method("GanerateColliders", &GenerateColliders::GanerateColliders)
            .Method("RemoveColliders", &GenerateColliders::RemoveColliders);
    });
}  // namespace

}  // namespace game
