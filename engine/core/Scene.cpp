/*
 * Creates a scene's game objects and looks them up by name or path. Ownership and hierarchy are
 * kept apart: objects_ owns the memory, while roots_ only points at top-level transforms and is
 * also edited by Transform when an object changes parent.
 */
#include "engine/core/Scene.h"

#include "engine/core/World.h"

namespace engine {

Scene::Scene(engine::World& world, std::string name) : name_(std::move(name)), world_(&world) {
}

Scene::~Scene() = default;

GameObject& Scene::CreateObject(std::string name) {
    std::unique_ptr<GameObject> object(new GameObject(*this, std::move(name)));
    // Refers to the heap object, so it stays valid after the pointer is moved and when objects_
    // grows.
    GameObject& ref = *object;
    objects_.push_back(std::move(object));
    roots_.push_back(&ref.transform());
    return ref;
}

std::vector<GameObject*> Scene::Objects() const {
    std::vector<GameObject*> live;
    live.reserve(objects_.size());
    for (const auto& object : objects_) {
        if (!object->destroyed_) {
            live.push_back(object.get());
        }
    }
    return live;
}

GameObject* Scene::FindRoot(std::string_view name) const {
    for (Transform* root : roots_) {
        if (root->gameObject().name() == name) {
            return &root->gameObject();
        }
    }
    return nullptr;
}

GameObject* Scene::FindPath(std::string_view path) const {
    const size_t slash = path.find('/');
    // For "HUD/Panel", slash is 3: "HUD" is sought among the roots, then "Panel" below it. Without
    // a slash the whole path is the root name.
    GameObject* root = FindRoot(path.substr(0, slash));
    if (root == nullptr || slash == std::string_view::npos) {
        return root;
    }
    Transform* found = root->transform().Find(path.substr(slash + 1));
    return found != nullptr ? &found->gameObject() : nullptr;
}

}  // namespace engine
